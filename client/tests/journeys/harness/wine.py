# Wine for the journeys: an Xvfb display, a Wine prefix (copied from one template per build folder) and a
# wineserver per client, and the program folder each client runs from.
import fcntl
import os
import shutil
import subprocess
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
LOCALES = {936: "zh_CN.UTF-8", 950: "zh_TW.UTF-8"}


def windows_path(path):
    """A Unix path as the Windows programs see it (drive Z: is the Unix root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


ENV_SH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "env.sh")


def wm_state_helper():
    """tools/wm-state built for the host in the build folder by tools/env.sh, or None."""
    if not os.environ.get("BUILD_DIR"):
        return None
    result = subprocess.run(["bash", "-c", 'source "$1" && suite_wm_state_helper', "bash", ENV_SH],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    path = result.stdout.strip()
    return path if result.returncode == 0 and path else None


SCREENSHOT = os.path.join(os.path.dirname(ENV_SH), "screenshot")


def display_screenshot(display, path):
    """The display's picture as tools/screenshot takes it, read from the X server, into a PNG file."""
    subprocess.run([SCREENSHOT, path], env=dict(os.environ, DISPLAY=display), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=True)
    return path


class Display:
    """An Xvfb display of its own: Xvfb picks a free number and reports it once it accepts connections."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-ac"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        # The display has no window manager: tools/wm-state sets WM_STATE on its windows as one would, so
        # that Wine does not wait 2 s for it each time it hides a window (built by tools/env.sh).
        self.wm_state = None
        helper = wm_state_helper()
        if helper:
            self.wm_state = subprocess.Popen(
                [helper], env=dict(os.environ, DISPLAY=self.name), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.wm_state is not None and self.wm_state.poll() is None:
            self.wm_state.kill()
            self.wm_state.wait()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


def wine_env(prefix, code_page, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "WINEARCH": "win64",
        # JOURNEY_WINEDEBUG=+server (say) traces the clients' Wine calls into each pilot's log.
        "WINEDEBUG": os.environ.get("JOURNEY_WINEDEBUG", "-all"),
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",  # as tools/env.sh
        "WINESERVER": WINESERVER,
        "LC_ALL": LOCALES[code_page],
        "DISPLAY": display,
    })
    return env


def template_prefix(journeys_dir, code_page, plain=False):
    """One booted prefix per code page and build folder, made once (under a lock: journeys may start at
    the same time). Booting fixes the locale's system fonts in the registry, so a prefix is booted in the
    code page its clients run in. A plain one is booted as tools/run boots its prefix, with nothing turned
    off after the boot."""
    template = os.path.join(journeys_dir, "wine-template-%d%s" % (code_page, "-plain" if plain else ""))
    mark = ".journey-ready-plain" if plain else ".journey-ready-lean"
    os.makedirs(journeys_dir, exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(template, mark)):
            shutil.rmtree(template, ignore_errors=True)
            os.makedirs(template)
            display = Display(640, 480)
            try:
                env = wine_env(template, code_page, display.name)
                subprocess.run([WINE, "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
                # Services no program here uses do not start with each session.
                if not plain:
                    subprocess.run(["bash", "-c", 'source "$1" && suite_disable_unused_services "$2"', "bash",
                                    ENV_SH, template], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
                # Waits until the wineserver has ended and written the registry.
                subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
            finally:
                display.stop()
            open(os.path.join(template, mark), "w").close()
    return template


# Files of a prefix that Wine only reads: hard links to the template's. Everything else (registry, INI and
# data files, which Wine may rewrite in place) is copied.
_PREFIX_BINARIES = (".dll", ".exe", ".sys", ".drv", ".ocx", ".acm", ".tlb", ".cpl", ".ax", ".ds", ".vxd",
                    ".mod", ".com", ".msstyles")


def copy_prefix(template, prefix):
    """A prefix of its own, cloned from the template (mostly hard links: a prefix is some 700 MB)."""
    shutil.rmtree(prefix, ignore_errors=True)
    for folder, dirs, files in os.walk(template):
        target = os.path.join(prefix, os.path.relpath(folder, template))
        os.makedirs(target, exist_ok=True)
        for name in dirs + files:
            source = os.path.join(folder, name)
            if os.path.islink(source):
                os.symlink(os.readlink(source), os.path.join(target, name))
        for name in files:
            source = os.path.join(folder, name)
            if os.path.islink(source):
                continue
            if name.lower().endswith(_PREFIX_BINARIES):
                os.link(source, os.path.join(target, name))
            else:
                shutil.copy2(source, os.path.join(target, name))


STANDALONE_TRAY_CLASS = "__winex11_standalone_tray"


def hide_standalone_tray(prefix):
    """Wine shows a tray icon, with no tray on the X display, in a little window of its own at the screen's
    top-left corner, over the program's window; a real desktop has its taskbar instead. The prefix's user
    registry turns that window off (read when the prefix's wineserver starts)."""
    with open(os.path.join(prefix, "user.reg"), "a", encoding="ascii") as reg:
        reg.write('\n[Software\\\\Wine\\\\X11 Driver] 0\n"ShowSystray"="n"\n')


# Files of the program folder a client never needs (the tests and their leftovers).
def _skipped(name):
    return (name.endswith("_tests.exe") or name.endswith(".pdb") or name.startswith("wineprefix")
            or name in ("FileStore", "Temp", "log"))


def program_folder(bin_dir, folder):
    """A program folder of its own for one client (its INIs, logs and files apart from the others'): the
    programs and libraries are links to build/bin, everything else a copy."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in os.listdir(bin_dir):
        if _skipped(name):
            continue
        source = os.path.join(bin_dir, name)
        target = os.path.join(folder, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=False,
                            copy_function=_link_or_copy)
        else:
            _link_or_copy(source, target)
    for name in ("log", "Temp"):
        os.makedirs(os.path.join(folder, name), exist_ok=True)


def _link_or_copy(source, target):
    if source.lower().endswith((".exe", ".dll")):
        os.symlink(os.path.abspath(source), target)
    else:
        shutil.copy2(source, target)


def set_ini(path, section, key, value):
    """Writes one key of an INI file, kept in its own byte encoding (sections and keys are ASCII here)."""
    data = open(path, "rb").read() if os.path.exists(path) else b""
    eol = b"\r\n" if b"\r\n" in data or not data else b"\n"
    lines = data.split(eol) if data else []
    entry = ("%s=%s" % (key, value)).encode("ascii")
    header = ("[%s]" % section).lower().encode("ascii")
    start = next((i for i, line in enumerate(lines) if line.strip().lower() == header), None)
    if start is None:
        lines += [b"[" + section.encode("ascii") + b"]", entry]
    else:
        end = next((i for i in range(start + 1, len(lines)) if lines[i].strip().startswith(b"[")), len(lines))
        match = [i for i in range(start + 1, end)
                 if lines[i].split(b"=", 1)[0].strip().lower() == key.lower().encode("ascii")]
        if match:
            lines[match[0]] = entry
        else:
            last = max([i for i in range(start, end) if lines[i].strip()] or [start])
            lines.insert(last + 1, entry)
    with open(path, "wb") as f:
        f.write(eol.join(lines) + (eol if not data.endswith(eol) and data else b""))


def end_wineserver(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINESERVER=WINESERVER)
    subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def port_listens(port):
    import socket
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(("127.0.0.1", port)) == 0


def wait_port(port, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if port_listens(port):
            return True
        time.sleep(0.1)
    return False


_given_ports = set()


def free_port():
    """A free port not handed out before in this run: the system may give a port just closed again, and two
    servers of one journey then got the same one."""
    import socket
    for _ in range(100):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if port not in _given_ports and port + 2 not in _given_ports and port - 2 not in _given_ports:
            _given_ports.add(port)
            return port
    raise RuntimeError("no free port")


def free_port_pair():
    """A free port p whose p + 2 is free too (the screen server listens on both)."""
    import socket
    for _ in range(50):
        p = free_port()
        if p + 2 > 65535:
            continue
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", p + 2))
            except OSError:
                continue
        _given_ports.add(p + 2)
        return p
    raise RuntimeError("no free pair of ports")
