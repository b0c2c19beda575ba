# The connection to one JourneyPilot.exe: orders as tab-separated lines, answers as JSON lines.
import json
import os
import socket
import struct
import subprocess
import time
import zlib

from . import wine


class PilotError(RuntimeError):
    def __init__(self, message, code=None):
        super().__init__(message)
        # The system's error code of an order that answers one (a failed start).
        self.code = code


# How often a start that never ran is tried, and the pause between the tries (seconds).
START_ATTEMPTS = 3
START_PAUSE = 1.0

# The errors of a start that ended before the new program ran a line of its own, with why (Wine's process
# start: the parent forks a child that forks and executes the new process's loader, which reports to the
# wineserver before the program's code runs; CreateProcess waits for that report).
NEVER_RAN = {
    1359: "the new process ended before it reported to the wineserver (ERROR_INTERNAL_ERROR: its fork or "
          "exec failed, or its loader died, e.g. out of processes or memory under load)",
    8: "the process for it could not be forked (ERROR_NOT_ENOUGH_MEMORY)",
    4: "no file descriptors for its connection to the wineserver (ERROR_TOO_MANY_OPEN_FILES)",
}


def start_never_ran(code):
    """Why a start that failed with that system error code never ran the program, or None: a start that
    may have run it (or cannot run at all, a missing file) is not tried again."""
    return NEVER_RAN.get(code)


class WindowGone(PilotError):
    """The window an order named no longer exists: it closed between being found and being read."""
    pass


class Pilot:
    def __init__(self, pilot_exe, env, log_path):
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen([wine.WINE, pilot_exe], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=self.log)
        port = None
        for _ in range(50):
            line = self.process.stdout.readline()
            if not line:
                break
            if line.startswith(b"port "):
                port = int(line.split()[1])
                break
        if port is None:
            raise PilotError("the pilot did not start (see %s)" % log_path)
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.reader = self.sock.makefile("rb")
        # Each order with the time its answer took, beside the pilot's log: where a slow journey waits.
        self.calls = open(os.path.splitext(log_path)[0] + "-calls.log", "w")

    def call(self, *fields):
        line = "\t".join(str(f) for f in fields) + "\n"
        began = time.monotonic()
        self.sock.sendall(line.encode("utf-8"))
        answer = self.reader.readline()
        self.calls.write("%8.3f %6.0f ms  %s\n" % (began, (time.monotonic() - began) * 1000, line[:80].rstrip()))
        if not answer:
            raise PilotError("the pilot went away during %r" % (fields[0],))
        result = json.loads(answer.decode("utf-8", "replace"))
        if not result.get("ok"):
            if result.get("error") == "no such window":
                raise WindowGone("%s: the window went away before it could be read" % (fields[0],))
            raise PilotError("%s: %s" % (fields[0], result.get("error")), result.get("code"))
        return result

    def start(self, folder, program, args="", log=None, say=print):
        """Starts a program in the pilot's prefix ({"pid": N}). A start that failed before the program ran
        (start_never_ran) is tried again, a few times, and `say` tells which and why, with what Wine wrote
        to the pilot's log meanwhile; any other failure is raised at once."""
        fields = ("start", folder, program, args) + ((log,) if log is not None else ())
        for attempt in range(1, START_ATTEMPTS + 1):
            logged = self._log_size()
            try:
                return self.call(*fields)
            except PilotError as e:
                reason = start_never_ran(e.code)
                if reason is None or attempt == START_ATTEMPTS:
                    raise
                wine_said = self._log_since(logged)
                say("start of %s tried again (%d of %d): %s, %s%s" % (
                    program, attempt + 1, START_ATTEMPTS, e, reason,
                    "; Wine wrote: " + " | ".join(wine_said) if wine_said else ""))
                time.sleep(START_PAUSE)

    def _log_size(self):
        try:
            return os.path.getsize(self.log.name)
        except (OSError, AttributeError):
            return 0

    def _log_since(self, offset):
        """The lines the pilot's log (its standard error, which the programs it starts share) got after offset."""
        try:
            with open(self.log.name, "rb") as f:
                f.seek(offset)
                return [line.strip() for line in f.read().decode("utf-8", "replace").splitlines() if line.strip()][-5:]
        except (OSError, AttributeError):
            return []

    def close(self):
        try:
            self.call("quit")
        except (OSError, PilotError):
            pass
        self.sock.close()
        self.calls.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def bmp_to_png(bmp_path, png_path):
    """Converts the pilot's 24-bit bottom-up BMP into a PNG (no outside modules)."""
    data = open(bmp_path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    raw = bytearray()
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rgb = bytearray(len(row))
        rgb[0::3] = row[2::3]
        rgb[1::3] = row[1::3]
        rgb[2::3] = row[0::3]
        raw += b"\x00" + rgb

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(raw), 3)) + chunk(b"IEND", b""))
    with open(png_path, "wb") as f:
        f.write(png)
    os.remove(bmp_path)
