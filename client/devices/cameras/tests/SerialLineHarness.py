#!/usr/bin/env python3
# Maps COM1 of the suite's Wine prefix to a pseudo-terminal, runs the camera test that writes to COM1,
# answers each TAC request with a reply, and checks every byte that arrived on the line.
# Usage: SerialLineHarness.py <suite root> <build dir> <test program>
import os
import pty
import select
import subprocess
import sys
import termios
import threading
import tty


def frames(*hex_frames):
    return [bytes.fromhex(f) for f in hex_frames]


def vcc(command):
    return "FF 30 30 00 " + command + " EF"


# What ControllersWriteTheirFramesToCom1 writes: per model PanLeft, PanLeft again, Stop (and for TAC the
# destructor's Stop), written from the models' frame tables.
TAC_PAN_LEFT = "2A 30 30 36 03 30 30 32 00 35 35"
TAC_STOP = "2A 30 30 37 35 30 39 30 30 42 46"
EXPECTED = frames(
    "FF 01 00 04 20 00 25", "FF 01 00 00 00 00 01",                  # PELCO_D, address 0 -> 1
    "A0 01 00 04 10 00 AF 1A", "A0 01 00 00 00 00 AF 0E",            # PELCO_P, address 1
    "81 01 06 01 09 10 01 03 FF", "81 01 06 01 10 10 03 03 FF",      # SONY_EVI
    vcc("90 30"), vcc("A0 31"), vcc("53 32"), vcc("53 30"), vcc("90 31"),  # VC_C50i
    "FA 03 00 00 60 00 5D", "FA 01 00 00 00 00 7B",                  # VIDEOTREC_PWT
    TAC_PAN_LEFT, TAC_PAN_LEFT, TAC_STOP, TAC_STOP,                  # TAC
)
TAC_FRAMES = {bytes.fromhex(TAC_PAN_LEFT), bytes.fromhex(TAC_STOP)}


def main():
    root, build_dir, program = sys.argv[1:4]
    env = dict(os.environ, BUILD_DIR=build_dir)
    prefix = subprocess.run(
        ["bash", "-c", '. "$0/tools/env.sh" && suite_env_start >/dev/null && printf %s "$WINEPREFIX"', root],
        env=env, check=True, stdout=subprocess.PIPE, text=True).stdout
    link = os.path.join(prefix, "dosdevices", "com1")

    master, slave = pty.openpty()
    tty.setraw(slave)
    slave_name = os.ttyname(slave)
    old_target = os.readlink(link) if os.path.islink(link) else None
    tmp = link + ".harness"
    if os.path.lexists(tmp):
        os.remove(tmp)
    os.symlink(slave_name, tmp)
    os.replace(tmp, link)

    received = bytearray()
    done = threading.Event()
    # Byte offsets in the expected stream where a TAC request ends: answer it there with a good reply.
    ends, offset = [], 0
    for f in EXPECTED:
        offset += len(f)
        if f in TAC_FRAMES:
            ends.append((offset, f))

    def pump():
        while not done.is_set():
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                chunk = os.read(master, 4096)
            except OSError:
                return
            received.extend(chunk)
            while ends and len(received) >= ends[0][0]:
                end, request = ends.pop(0)
                if bytes(received[end - len(request):end]) == request:
                    os.write(master, request)  # the request itself carries a good check

    reader = threading.Thread(target=pump, daemon=True)
    reader.start()
    try:
        run_env = dict(env, CAMERA_SERIAL_HARNESS="1")
        result = subprocess.run(
            [os.path.join(root, "tools", "wine-run"), program,
             "--gtest_filter=Win32SerialPort.ControllersWriteTheirFramesToCom1"],
            env=run_env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
        done.wait(0.5)
        # The last port opened was TAC's: 9600 baud, 8 data bits, no parity, 1 stop bit, XON/XOFF.
        iflag, _, cflag, _, ispeed, ospeed, _ = termios.tcgetattr(slave)
        line_settings = {
            "speed 9600": ispeed == termios.B9600 and ospeed == termios.B9600,
            "8 data bits": cflag & termios.CSIZE == termios.CS8,
            "no parity": not cflag & termios.PARENB,
            "1 stop bit": not cflag & termios.CSTOPB,
            "XON/XOFF": bool(iflag & termios.IXON) and bool(iflag & termios.IXOFF),
        }
    finally:
        done.set()
        reader.join(2)
        if old_target is not None:
            os.symlink(old_target, tmp)
            os.replace(tmp, link)
        else:
            os.remove(link)
        os.close(master)
        os.close(slave)

    print(result.stdout)
    expected = b"".join(EXPECTED)
    if result.returncode != 0 or "[  PASSED  ] 1 test" not in result.stdout:
        print("the test program failed (exit code %d)" % result.returncode)
        return 1
    if bytes(received) != expected:
        print("bytes on the line differ")
        print("expected: " + expected.hex(" ").upper())
        print("received: " + bytes(received).hex(" ").upper())
        return 1
    wrong = [name for name, ok in line_settings.items() if not ok]
    if wrong:
        print("line settings not as opened: " + ", ".join(wrong))
        return 1
    print("COM1 carried the %d expected bytes at 9600,n,8,1 with XON/XOFF" % len(expected))
    return 0


if __name__ == "__main__":
    sys.exit(main())
