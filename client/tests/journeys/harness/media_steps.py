# Verbs of the video windows' own menu, the media engine stand-in's devices and the files and logs the media
# libraries leave in a client's program folder (steps.py takes them all in).
import os
import re
import struct
import time

from . import pictures, targets, wine
from .journey import StepFailed, wait_until


def _steps():
    from . import steps
    return steps


# Actions --------------------------------------------------------------------------------------------------
def video_menu(client, cell, item_row):
    """Right-clicks the layout's video window at that place (counted from 1 in reading order) and picks its
    menu's item at the row given (from 1, separators not counted) with the arrow keys and Enter."""
    w = _steps()._video_cell(client, cell)
    client.click_at(*(_steps()._centre(w["rect"]) + ("right",)))
    client.wait_for(targets.POPUP_MENU, seconds=30)
    client.meeting.shot(client, "video-menu")
    for _ in range(item_row):
        client.key("down")
        time.sleep(0.15)
    client.key("enter")


def hold(client, target, at=None):
    """Presses the left button on the window (at its centre, or at (x, y) inside it), holds it about half a
    second and lets go there."""
    w = client.wait_for(target, enabled=True)
    left, top, right, bottom = w["rect"]
    x, y = at if at is not None else ((right - left) // 2, (bottom - top) // 2)
    client.drag_at(left + x, top + y, left + x + 1, top + y)


def sets_engine(client, section, key, value):
    """The media engine stand-in's devices change while the program runs (its Sonoveil.ini in the client's
    program folder): a camera's picture size, the microphone's signal level."""
    wine.set_ini(os.path.join(client.folder, "Sonoveil.ini"), section, key, value)


def installs_maker_library(client, name):
    """The camera maker's library (a stand-in of build/bin/cameramakers) is put beside the program, where the
    camera models look for it."""
    source = os.path.join(client.folder, "cameramakers", name)
    if not os.path.exists(source):
        raise StepFailed("no maker library %s in %s" % (name, os.path.dirname(source)))
    os.symlink(os.path.realpath(source), os.path.join(client.folder, name))


def notes_picture(client, target):
    """Remembers the window's pixels (for sees_changed and sees_unchanged) once two captures in a row agree:
    a window still being painted is not noted half done."""
    client.noted = getattr(client, "noted", {})
    seen = [_capture(client, target)]

    def settled():
        seen.append(_capture(client, target))
        return _changed_share(seen[-2], seen[-1]) == 0
    if not wait_until(settled, interval=0.5):
        raise StepFailed("%s's %s kept changing" % (client.role, target))
    client.noted[target.name] = seen[-1]


# Expectations ---------------------------------------------------------------------------------------------
def _capture(client, target):
    w = client.wait_for(target)
    bmp = os.path.join(client.meeting.out_dir, "%s-noted.bmp" % client.role)
    client.pilot.call("capture", w["h"], wine.windows_path(bmp))
    picture = pictures.read_bmp(bmp)
    os.remove(bmp)
    return picture


def _changed_share(before, after):
    """The share of the middle row's pixels that differ between two pictures of one window."""
    if (before.width, before.height) != (after.width, after.height) or not before.width:
        return 1.0
    y = before.height // 2
    a, b = before.rows[y], after.rows[y]
    return sum(1 for x in range(before.width) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]) / float(before.width)


def sees_changed(client, target, share):
    """At least that share (0-1) of the window's middle row differs from what notes_picture saw: a level bar
    that filled."""
    before = client.noted[target.name]
    probe = lambda: (lambda got: setattr(probe, "got", got) or got >= share)(
        _changed_share(before, _capture(client, target)))
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s %.0f%% changed, not %.0f%%" % (client.role, target, 100 * (probe.got or 0),
                                                                     100 * share))


def sees_unchanged(client, target):
    """The window's middle row shows as notes_picture saw it. The capture reads the screen: what passes over
    the window for a moment (a tool tip) or a paint still due is waited out; a window that keeps showing
    otherwise (a level bar that filled) fails."""
    probe = lambda: (lambda got: setattr(probe, "got", got) or got == 0)(
        _changed_share(client.noted[target.name], _capture(client, target)))
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s %.0f%% changed" % (client.role, target, 100 * (probe.got or 0)))


def sees_cycle(client, cell, others):
    """The layout's video window at that place shows, in turn, each other client's own camera (the picture
    in that client's first window: the stand-in cameras paint each media id in a colour of its own), and
    changes from one to the next while the client watches."""
    steps = _steps()
    wanted = {}
    for other in others:
        colour = wait_until(lambda: steps._cell_picture(client.meeting.clients[other], 1), interval=0.5)
        if colour is None:
            raise StepFailed("%s shows no own video" % other)
        wanted[other] = colour

    def near(a, b):
        return a is not None and all(abs(int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) <= 8 for i in (0, 2, 4))

    seen = []

    def probe():
        got = steps._cell_picture(client, cell)
        who = next((o for o, c in wanted.items() if near(got, c)), got)
        if not seen or seen[-1] != who:
            seen.append(who)
            client.meeting.shot(client, "cycle-%s" % who)
        return all(o in seen for o in others)
    if not wait_until(probe, seconds=90, interval=0.5):
        raise StepFailed("%s's video window %d showed %s, not each of %s in turn" % (client.role, cell, seen,
                                                                                     others))


def _wmv_files(folder):
    found = []
    for root, _, names in os.walk(folder):
        found += [os.path.join(root, n) for n in names if re.match(r"Rec\d+x\d+_.*\.wmv$", n)]
    return sorted(found)


def _read_wmv(path):
    """A local recording as the writer wrote it: ("CVNL", the 312-byte block, then samples of type, length,
    bytes): the block's width and height and the samples' (type, length)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"CVNL" or len(data) < 4 + 312:
        raise StepFailed("%s is no recording (%d bytes)" % (path, len(data)))
    width, height = struct.unpack_from("<HH", data, 4 + 24)
    samples, at = [], 4 + 312
    while at + 8 <= len(data):
        kind, length = struct.unpack_from("<iI", data, at)
        if at + 8 + length > len(data):
            raise StepFailed("%s ends inside a sample at %d" % (path, at))
        samples.append((kind, length))
        at += 8 + length
    return width, height, samples


def sees_local_recording(client, relative_folder, sizes):
    """The client's folder holds one local recording per picture size given ((width, height), in order):
    each named by its size, its block of that size, with video samples of whole pictures of that size
    (24-bit rows padded to four bytes) and audio samples."""
    folder = os.path.join(client.folder, *relative_folder.split("\\"))

    def problems():
        files = _wmv_files(folder)
        if len(files) != len(sizes):
            return "files %s" % [os.path.basename(f) for f in files]
        found = []
        for (width, height), path in zip(sorted(sizes), sorted(files, key=lambda f: int(
                re.search(r"Rec(\d+)x", f).group(1)))):
            name = os.path.basename(path)
            w, h, samples = _read_wmv(path)
            picture = ((width * 3 + 3) & ~3) * height
            video = [s for s in samples if s[0] == 27]
            audio = [s for s in samples if s[0] == 26]
            if not name.startswith("Rec%dx%d_" % (width, height)) or (w, h) != (width, height):
                found.append("%s holds %dx%d" % (name, w, h))
            elif not video or any(length != picture for _, length in video) or not audio:
                found.append("%s: %d pictures (lengths %s), %d audio samples" % (
                    name, len(video), sorted({l for _, l in video}), len(audio)))
        return "; ".join(found)
    probe = lambda: (lambda p: setattr(probe, "got", p) or not p)(problems())
    probe.got = None
    if not wait_until(probe, interval=1):
        raise StepFailed("%s's %s: %s" % (client.role, relative_folder, probe.got))


def sees_ini(client, section, key, value):
    """The client's own INI (Quenlori.ini in its program folder) holds the key with that value: settings the
    program saved."""
    path = os.path.join(client.folder, "Quenlori.ini")

    def read():
        import configparser
        ini = configparser.ConfigParser(strict=False, interpolation=None)
        try:
            with open(path, encoding="latin-1") as f:
                ini.read_string(f.read())
            return ini.get(section, key, fallback=None)
        except (OSError, configparser.Error):
            return None
    if not wait_until(lambda: read() == str(value), interval=0.5):
        raise StepFailed("%s's INI holds [%s] %s=%r, not %r" % (client.role, section, key, read(), str(value)))


def logs(client, name, pattern, count=1):
    """The log file of the client's program folder (CameraMaker.log: the camera makers' libraries,
    Sonoveil.log: the media engine's audio settings) holds at least `count` lines matching the pattern."""
    path = os.path.join(client.folder, name)

    def lines():
        try:
            with open(path, encoding="latin-1") as f:
                return [l.rstrip("\r\n") for l in f if re.search(pattern, l)]
        except OSError:
            return []
    if not wait_until(lambda: len(lines()) >= count, interval=0.5):
        shown = open(path, encoding="latin-1").read()[-400:] if os.path.exists(path) else "nothing"
        raise StepFailed("%s's %s holds %d lines like %r, not %d: %r" % (client.role, name, len(lines()), pattern,
                                                                        count, shown))
