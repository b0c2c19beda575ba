# The verbs of a journey's rows: (who, verb, arguments...). Actions do what a user does with the mouse and
# keyboard; expectations (named "sees_...", "ends", ...) wait up to WAIT seconds for what a user or a peer
# would see, and fail the journey when it does not come.
import os
import struct
import time

from . import pictures, targets, wine
from .journey import WAIT, StepFailed, point_in, wait_until
from .pilot import WindowGone


# Actions --------------------------------------------------------------------------------------------------
def start(client, how="command"):
    """Starts Quenlori.exe: logged in from the command line ("command"), or bare (it shows the login dialog)."""
    client.start_program(client.login_args() if how == "command" else "")


def click(client, target, at=None):
    client.click(target, at=at)


def right_click(client, target, at=None):
    client.click(target, "right", at=at)


def double_click(client, target, at=None):
    client.click(target, "double", at=at)


def type(client, text):
    client.type(text)


def type_into(client, target, text):
    """Clicks a text field, selects what it holds and types over it (Wine's one-line fields take no Ctrl+A:
    there the line is selected from its end to its start)."""
    client.click(target)
    client.key("ctrl+a")
    client.key("delete")
    client.key("end")
    client.key("shift+home")
    client.key("delete")
    client.type(text)


def key(client, keys):
    client.key(keys)


def menu(client, path):
    """Picks a toolbar menu item through the menu bar: "Functions/Speak"."""
    client.pick_menu(path)


def answer(client, button):
    """Clicks a button of the prompt on screen (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, or its text)."""
    client.answer(button)


def user_menu(client, user, item_row):
    """Right-clicks a user's row in the user list and picks the context menu's item at the row given
    (counting from 1, separators not counted; -1 is the last item) with the arrow keys and Enter."""
    row = _wait_user_row(client, user)
    _pick_from_popup(client, row["rect"], item_row)


def _pick_from_popup(client, rect, item_row):
    """Right-clicks a row (a screen rectangle) and picks its context menu's item at the row given."""
    left, top, right, bottom = rect
    client.click_at(left + min(20, (right - left) // 2), (top + bottom) // 2, "right")
    client.wait_for(targets.POPUP_MENU, seconds=30)
    client.meeting.shot(client, "context-menu")
    for _ in range(abs(item_row)):
        client.key("down" if item_row > 0 else "up")
        time.sleep(0.15)
    client.key("enter")


def shows_colour_window(client, target, rgb):
    """Another program's window of one colour ("rrggbb") appears on the client's desktop over the window
    named (a hidden one too, such as the presenter's share area)."""
    w = client.wait_for(target)
    left, top, right, bottom = w["rect"]
    client.pilot.call("colour", rgb, left, top, right - left, bottom - top)


def shows_note_window(client, x, y, cx, cy):
    """Another program's window with a text field appears at (x, y) on the client's desktop, in front with the
    keyboard focus in the field (what is typed on that desktop lands there)."""
    client.note = client.pilot.call("note", x, y, cx, cy)["h"]


def _content(size):
    """The bytes of a journey's file: a pattern that no shift or cut reproduces."""
    return bytes((i * 7 + (i >> 8) * 13 + (i >> 16)) & 0xFF for i in range(size))


def put_file(client, relative, size):
    """A file of the client's own, in its program folder (as a user's document would be)."""
    path = os.path.join(client.folder, *relative.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(_content(size))


def choose_file(client, relative):
    """In the open- or save-file dialog on screen: types the full path of a file of the client's program folder
    into the file name box and presses Enter."""
    client.wait_for(targets.OPEN_FILE_DIALOG, seconds=30)
    path = os.path.join(client.folder, *relative.split("\\"))
    type_into(client, targets.OPEN_FILE_NAME, wine.windows_path(path))
    client.key("enter")


def makes_folder(client, relative):
    """A folder of the client's own in its program folder (as a user's folder for recordings would be)."""
    os.makedirs(os.path.join(client.folder, *relative.split("\\")), exist_ok=True)


def pick_folder(client, relative):
    """In the shell's folder picker on screen: opens the folders from the tree's "/" down to a folder of the
    client's program folder as a user does with the keyboard (a typed name selects the next item it begins,
    the right arrow opens it) and clicks OK."""
    client.wait_for(targets.FOLDER_PICKER_TREE, seconds=30)
    root = wait_until(lambda: next((i for i in client.tree(targets.FOLDER_PICKER_TREE)
                                    if i["text"] == "/" and i["shown"]), None))
    if root is None:
        raise StepFailed("%s's folder picker shows no \"/\"" % client.role)
    left, top, right, bottom = root["rect"]
    client.click_at(left + 20, (top + bottom) // 2)
    path = os.path.join(client.folder, *relative.split("\\"))
    names = [n for n in os.path.abspath(path).split(os.sep) if n]
    def selected():
        return [i["text"] for i in client.tree(targets.FOLDER_PICKER_TREE) if i["state"] & TVIS_SELECTED]

    for name in names:
        client.key("right")
        # A slow machine may list the opened folder's children only after the name was typed: the user
        # then types it again (the tree's typed search starts afresh after a short pause).
        for _ in range(3):
            client.type(name)
            time.sleep(0.6)
            if wait_until(lambda: selected() == [name], seconds=4):
                break
    if selected() != [names[-1]]:
        raise StepFailed("%s's folder picker selects %s, not %s" % (client.role, selected(), names[-1]))
    client.click(targets.FOLDER_PICKER_OK)


def writes_wav(client, name, seconds):
    """A WAV file of that many seconds of silence (8 kHz, 8-bit mono) in the client's program folder."""
    import struct
    data = b"\x80" * (8000 * seconds)
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(os.path.join(client.folder, name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def make_recording(client, relative):
    """Writes the sample conference recording into the client's program folder (ReplaySample.exe, through the
    writer library, as a recorded meeting is written) and waits until it is done."""
    path = wine.windows_path(os.path.join(client.folder, *relative.split("\\")))
    exe = wine.windows_path(os.path.join(client.folder, "ReplaySample.exe"))
    pid = client.pilot.start(wine.windows_path(client.folder), exe, '"%s"' % path)["pid"]
    result = wait_until(lambda: (lambda a: not a["alive"] and a)(client.pilot.call("alive", pid)))
    if not result or result["code"] != 0:
        raise StepFailed("%s could not write the recording %s" % (client.role, relative))


def start_player(client, relative=""):
    """Starts the recording player Rewindo.exe, opening a recording of the program folder when one is named
    (as a double click on the file does)."""
    path = wine.windows_path(os.path.join(client.folder, *relative.split("\\"))) if relative else ""
    exe = wine.windows_path(os.path.join(client.folder, "Rewindo.exe"))
    client.pid = client.pilot.start(wine.windows_path(client.folder), exe,
                                   '"%s"' % path if path else "")["pid"]


def sees_top(client, target, top):
    """The window's top edge is at the screen row given (a bar slid partly off the screen's top)."""
    got = wait_until(lambda: (lambda w: w is not None and w["rect"][1] == top)(client.find(target)))
    if not got:
        w = client.find(target)
        raise StepFailed("%s shows %s at %s, not at row %d" % (client.role, target, w and w["rect"], top))


def drag(client, target, start, end):
    """Presses the left button at (x, y) of the window, moves to the second point and lets go."""
    w = client.wait_for(target, enabled=True)
    left, top = w["rect"][0], w["rect"][1]
    client.drag_at(left + start[0], top + start[1], left + end[0], top + end[1])


def put_picture(client, relative, width, height, rgb):
    """A 24-bit BMP picture of one colour ("rrggbb") in the client's program folder."""
    path = os.path.join(client.folder, *relative.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    stride = (width * 3 + 3) & ~3
    pixel = bytes((int(rgb[4:6], 16), int(rgb[2:4], 16), int(rgb[0:2], 16)))
    row = pixel * width + b"\0" * (stride - width * 3)
    body = row * height
    head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + body)


def pause(client, seconds):
    time.sleep(seconds)


# The stand-in servers (whoever the row names, the servers are the journey's) ---------------------------------
def server_command(client, line):
    """Types a line into the console of Servers.exe, e.g. "drop user2" (cuts that client's connection)."""
    client.meeting.server_command(line)


def stop_servers(client):
    """Servers.exe ends as in a crash: every client's connection breaks."""
    client.meeting.stop_servers()


def start_servers(client):
    """Servers.exe starts again on the same ports."""
    client.meeting.start_servers()


# Expectations ---------------------------------------------------------------------------------------------
def sees(client, target, text=None):
    """The window is shown and (when given) its text holds the text."""
    if text is None:
        client.wait_for(target)
        return
    got = wait_until(lambda: _text_has(client, target, text))
    if not got:
        raise StepFailed("%s reads %s in %s, not %r" % (client.role, _shown(_text_or_none(client, target)),
                                                         target, text))


def sees_program(client, target, text=None):
    """A window of another program on the client's desktop (one the client started) is shown and (when
    given) its text holds the text."""
    def probe():
        w = targets.find(client.pilot.call("windows", 0)["windows"], target)
        if w is None:
            return None
        return w if text is None or text in (_read_text(client, w["h"]) or "") else None
    if not wait_until(probe):
        raise StepFailed("%s does not show %s%s" % (client.role, target, "" if text is None else " with %r" % text))


def turns_to_program(client, target):
    """The client's next rows act on another program the client started (the player, say), whose window is
    shown: its windows are the ones found, clicked and read."""
    w = wait_until(lambda: targets.find(client.pilot.call("windows", 0)["windows"], target))
    if not w:
        raise StepFailed("%s does not show %s" % (client.role, target))
    client.pid = w["pid"]


def sees_logged(client, relative, text):
    """A log file of the client's program folder holds the text (what a stand-in was asked to do)."""
    path = os.path.join(client.folder, *relative.split("\\"))

    def probe():
        try:
            with open(path, encoding="latin-1") as f:
                return text in f.read()
        except OSError:
            return False
    if not wait_until(probe):
        shown = open(path, encoding="latin-1").read()[-600:] if os.path.exists(path) else "nothing"
        raise StepFailed("%s's %s holds %r, not %r" % (client.role, relative, shown, text))


def sees_lines(client, target, count, text):
    """The window's text has exactly `count` lines holding the text (a list box's items, one a line)."""
    def lines():
        return [l for l in (_text_or_none(client, target) or "").split("\n") if text in l]
    if not wait_until(lambda: len(lines()) == count):
        raise StepFailed("%s reads %d lines with %r in %s, not %d: %r" % (client.role, len(lines()), text, target,
                                                                           count, lines()))


def sees_not(client, target, text=None, seconds=3):
    """After a short wait the window is not shown (or, with a text, does not hold it); a window that is still
    going away (a busy program) is waited for."""
    time.sleep(seconds)
    if text is None:
        if not wait_until(lambda: client.find(target) is None):
            raise StepFailed("%s still shows %s" % (client.role, target))
    elif not wait_until(lambda: text not in (_text_or_none(client, target) or "")):
        raise StepFailed("%s reads %r in %s" % (client.role, text, target))


def sees_enabled(client, target, enabled=True):
    """The window is shown and can be used (enabled) or is greyed out (enabled=False)."""
    def probe():
        w = client.find(target)
        return w is not None and w["visible"] and bool(w["enabled"]) == enabled
    if not wait_until(probe):
        raise StepFailed("%s does not show %s %s" % (client.role, target, "enabled" if enabled else "disabled"))


def sees_disabled(client, target):
    sees_enabled(client, target, False)


def sees_user(client, user):
    _wait_user_row(client, user)


def sees_no_user(client, user):
    if not wait_until(lambda: _user_row(client, user) is None):
        raise StepFailed("%s still lists %s" % (client.role, user))


# The user list's row icons a journey names, by the skin bitmaps that draw them (each has a second form,
# number + 1, for a user whose video this client receives).
ROW_ICONS = {"chair": 327, "attendee": 317, "speaking": 335, "applying to speak": 337, "presenter": 331,
             "applying for presenter": 333}
SKINS = ("Blue", "Jade")


def _row_shows(client, user, icon):
    w = client.find(targets.USER_LIST)
    row = _user_row(client, user)
    if w is None or row is None:
        return False
    bmp = os.path.join(client.meeting.out_dir, "%s-tree.bmp" % client.role)
    left, top = client.pilot.call("capture", w["h"], wine.windows_path(bmp))["rect"][:2]
    picture = pictures.read_bmp(bmp)
    os.remove(bmp)
    rl, rt, rr, rb = row["rect"]
    region = (rl - left, rt - top - 2, rr - left, rb - top + 2)
    number = ROW_ICONS[icon]
    for skin in SKINS:
        for n in (number, number + 1):
            bitmap = pictures.skin_bitmap(client.meeting.build_dir, skin, n)
            if pictures.find_bitmap(picture, (region[0], region[1], region[2], region[3] - bitmap.height + 1),
                                    bitmap):
                return True
    return False


def sees_user_icon(client, user, icon):
    """The user's row in the user list shows the icon ("chair", "attendee", "speaking", "applying to speak",
    "presenter", "applying for presenter")."""
    _wait_user_row(client, user)
    if not wait_until(lambda: _row_shows(client, user, icon), interval=0.5):
        raise StepFailed("%s does not show the %s icon in %s's row" % (client.role, icon, user))


def sees_user_icon_not(client, user, icon):
    _wait_user_row(client, user)
    if not wait_until(lambda: _row_exists_without(client, user, icon), interval=0.5):
        raise StepFailed("%s still shows the %s icon in %s's row" % (client.role, icon, user))


def _row_exists_without(client, user, icon):
    return _user_row(client, user) is not None and not _row_shows(client, user, icon)


def sees_colour(client, target, at, rgb, tolerance=24):
    """The pixel at (x, y) inside the window (pixels, or fractions of its size) has the colour "rrggbb" (each
    channel within the tolerance)."""
    def probe():
        w = client.find(target)
        if w is None:
            return False
        got = client.pilot.call("pixel", *point_in(w["rect"], at))["rgb"]
        probe.got = got
        return all(abs(int(got[i:i + 2], 16) - int(rgb[i:i + 2], 16)) <= tolerance for i in (0, 2, 4))
    probe.got = None
    if not wait_until(probe):
        raise StepFailed("%s shows %s at %s of %s, not %s" % (client.role, probe.got, at, target, rgb))


# How long a window that shows may take to show painted on the display: later, a user sees it unpainted.
PAINT_SECONDS = 5


def sees_colour_on_display(client, target, at, rgb, tolerance=24):
    """As sees_colour, but the pixel is read from the client's X display by tools/screenshot, outside Wine:
    the picture a user of that display sees and the suite's screenshots hold. The window may take up to WAIT
    seconds to show; once shown (visible in the harness's first window list that had it so) the pixel has
    PAINT_SECONDS to take the colour: a window that stays unpainted longer fails."""
    out = os.path.join(client.meeting.out_dir, "%s-display.png" % client.role)
    shown = client.wait_for(target)
    deadline = client.shown_at(shown["h"]) + PAINT_SECONDS

    def probe():
        w = client.find(target)
        if w is None:
            return False
        x, y = point_in(w["rect"], at)
        got = pictures.png_pixel(wine.display_screenshot(client.display.name, out), x, y)
        probe.got = got
        return all(abs(int(got[i:i + 2], 16) - int(rgb[i:i + 2], 16)) <= tolerance for i in (0, 2, 4))
    probe.got = None
    if not wait_until(probe, seconds=max(0.0, deadline - time.time()), interval=0.5):
        raise StepFailed("%s's display shows %s at %s of %s, not %s, %.1f s after the window showed"
                         % (client.role, probe.got, at, target, rgb, time.time() - deadline + PAINT_SECONDS))


def sees_colour_near(client, target, at, rgb, reach=8, tolerance=40):
    """A pixel of the colour "rrggbb" on the cross of +-reach pixels around (x, y) inside the window: a thin
    stroke drawn through that point, wherever the board's zoom put it exactly."""
    if not wait_until(lambda: colour_near(client, target, at, rgb, reach, tolerance)):
        raise StepFailed("%s shows no %s near %s of %s" % (client.role, rgb, at, target))


def colour_near(client, target, at, rgb, reach=8, tolerance=40):
    """Whether the shown window has a pixel of the colour on the cross around the point (sees_colour_near)."""
    w = client.find(target)
    if w is None:
        return False
    for dx, dy in [(d, 0) for d in range(-reach, reach + 1)] + [(0, d) for d in range(-reach, reach + 1) if d]:
        got = client.pilot.call("pixel", w["rect"][0] + at[0] + dx, w["rect"][1] + at[1] + dy)["rgb"]
        if all(abs(int(got[i:i + 2], 16) - int(rgb[i:i + 2], 16)) <= tolerance for i in (0, 2, 4)):
            return True
    return False


def sees_note(client, text):
    """The text field of the note window (shows_note_window) holds the text."""
    got = wait_until(lambda: text in (_read_text(client, client.note) or ""))
    if not got:
        raise StepFailed("%s's note reads %s, not %r" % (client.role, _shown(_read_text(client, client.note)),
                                                         text))


def sees_colour_where(client, other, target, rgb, tolerance=24):
    """The client's screen shows the colour ("rrggbb") at the centre of the window named on the other client's
    screen: another user's desktop shown full screen (both displays are of one size)."""
    w = client.meeting.clients[other].wait_for(target)
    x, y = (w["rect"][0] + w["rect"][2]) // 2, (w["rect"][1] + w["rect"][3]) // 2

    def probe():
        probe.got = client.pilot.call("pixel", x, y)["rgb"]
        return all(abs(int(probe.got[i:i + 2], 16) - int(rgb[i:i + 2], 16)) <= tolerance for i in (0, 2, 4))
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s at %d,%d, not %s" % (client.role, probe.got, x, y, rgb))


def _pixel(client, target, at):
    w = client.find(target)
    if w is None:
        return None
    return client.pilot.call("pixel", w["rect"][0] + at[0], w["rect"][1] + at[1])["rgb"]


def _picture_check(client, target, at, moving):
    """Two reads of the pixel at (x, y) two seconds apart: not black, and different (moving) or equal."""
    def probe():
        first = _pixel(client, target, at)
        time.sleep(2)
        second = _pixel(client, target, at)
        probe.got = (first, second)
        lit = first not in (None, "000000") and second not in (None, "000000")
        return lit and (first != second) == moving
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s at %s of %s: the picture is not %s" % (
            client.role, probe.got, at, target, "moving" if moving else "still"))


def sees_moving(client, target, at):
    """The pixel at (x, y) inside the window is not black and changes within two seconds (a playing
    picture)."""
    _picture_check(client, target, at, True)


def sees_still(client, target, at):
    """The pixel at (x, y) inside the window is not black and stays the same for two seconds (a paused
    picture)."""
    _picture_check(client, target, at, False)


def sees_count(client, target, count):
    """That many windows of the kind are shown (the video windows of a layout, for example)."""
    def probe():
        probe.found = targets.find_all(client.windows(), target)
        probe.got = len(probe.found)
        return probe.got == count
    probe.got = None
    probe.found = []
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s of %s, not %d (at %s)" % (client.role, probe.got, target, count,
                                                                ", ".join(str(w["rect"]) for w in probe.found)))


def sees_in_order(client, target, texts):
    """The windows of the kind, top to bottom and left to right, begin with windows of these texts (the
    player's video windows by their captions, say)."""
    def probe():
        found = sorted(targets.find_all(client.windows(), target), key=lambda w: (w["rect"][1], w["rect"][0]))
        probe.got = [w["text"] for w in found]
        return probe.got[:len(texts)] == list(texts)
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s in the order %s, not %s first" % (client.role, target, probe.got, texts))


# The layout's video windows, counted from 1 in reading order ----------------------------------------------
def _video_cells(client):
    """The shown video windows, top to bottom and left to right; "showing" is whether the window holds a
    picture window (a video is shown in it) rather than nothing (an empty place)."""
    windows = client.windows()
    holders = {w["parent"] for w in windows if w["visible"]}
    cells = sorted(targets.find_all(windows, targets.VIDEO_WINDOWS), key=lambda w: (w["rect"][1], w["rect"][0]))
    return [dict(w, showing=w["h"] in holders) for w in cells]


def _video_cell(client, cell):
    cells = _video_cells(client)
    if not 1 <= cell <= len(cells):
        raise StepFailed("%s shows %d video windows, not a window %d" % (client.role, len(cells), cell))
    return cells[cell - 1]


def _centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def drag_video(client, from_cell, to_cell):
    """Drags the video of one window of the layout onto another with the left button."""
    a, b = _video_cell(client, from_cell), _video_cell(client, to_cell)
    client.drag_at(*(_centre(a["rect"]) + _centre(b["rect"])))


def notes_chat_top(client):
    """Remembers where the chat panel's top edge is on the client's screen (for sees_chat_moved)."""
    client.chat_top = client.wait_for(targets.CHAT_PANEL)["rect"][1]


def drag_splitter(client, dy):
    """Drags the chat panel's top edge (the splitter just above it) dy pixels down (up when negative)."""
    left, top = client.wait_for(targets.CHAT_PANEL)["rect"][:2]
    client.drag_at(left + 60, top - 1, left + 60, top - 1 + dy)


def sees_chat_moved(client, dy):
    """The chat panel's top edge is dy pixels below where notes_chat_top saw it."""
    want = client.chat_top + dy
    if not wait_until(lambda: client.wait_for(targets.CHAT_PANEL)["rect"][1] == want, interval=0.5):
        raise StepFailed("%s shows the chat panel's top at %d, not %d" % (
            client.role, client.wait_for(targets.CHAT_PANEL)["rect"][1], want))


def _cell_picture(client, cell):
    """The colour near the top-left corner of the video shown in the window, or None when it shows none."""
    w = _video_cell(client, cell)
    if not w["showing"]:
        return None
    return client.pilot.call("pixel", w["rect"][0] + 12, w["rect"][1] + 12)["rgb"]


def sees_video_in(client, cell):
    """The layout's window at that place shows a video."""
    if not wait_until(lambda: _cell_picture(client, cell) is not None, interval=0.5):
        raise StepFailed("%s shows no video in window %d" % (client.role, cell))


def sees_no_video_in(client, cell):
    """The layout's window at that place is empty."""
    if not wait_until(lambda: not _video_cell(client, cell)["showing"], interval=0.5):
        raise StepFailed("%s still shows a video in window %d" % (client.role, cell))


def sees_same_video(client, other, cell, tolerance=8):
    """The window at that place shows the same user's video as the other client's window there: the
    stand-in cameras paint each user's picture in a colour of its own."""
    def probe():
        probe.got = (_cell_picture(client, cell), _cell_picture(client.meeting.clients[other], cell))
        mine, theirs = probe.got
        return mine is not None and theirs is not None and all(
            abs(int(mine[i:i + 2], 16) - int(theirs[i:i + 2], 16)) <= tolerance for i in (0, 2, 4))
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s in video window %d, %s shows %s" % (client.role, probe.got[0], cell,
                                                                       other, probe.got[1]))


def sees_file(client, relative, other, other_relative):
    """A file arrives in the client's program folder holding exactly the bytes of the other client's file."""
    path = os.path.join(client.folder, *relative.split("\\"))
    source = os.path.join(client.meeting.clients[other].folder, *other_relative.split("\\"))
    with open(source, "rb") as f:
        wanted = f.read()

    def probe():
        try:
            with open(path, "rb") as f:
                return f.read() == wanted
        except OSError:
            return False
    if not wait_until(probe):
        got = os.path.getsize(path) if os.path.exists(path) else None
        raise StepFailed("%s has %s (%s bytes), not the %d bytes of %s's %s" % (
            client.role, relative, got, len(wanted), other, other_relative))


def sees_file_lines(client, relative, lines):
    """A file in the client's program folder, read in the client's code page, holds each text as a whole line
    (the lines of a result or attendance file, an INI's "key=value")."""
    path = os.path.join(client.folder, *relative.split("\\"))
    encoding = {936: "gbk", 950: "big5"}[client.user.code_page]

    def probe():
        try:
            with open(path, "rb") as f:
                probe.got = f.read().decode(encoding, "replace").splitlines()
        except OSError:
            return False
        return all(line in probe.got for line in lines)
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s's %s holds %s, not all of %s" % (
            client.role, relative, "nothing" if probe.got is None else probe.got, list(lines)))


def _recording_records(path):
    """The data records of a finished recording: (stream id, flags, payload), index blocks left out."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    at = struct.unpack_from("<I", data, 0)[0]
    records = []
    while at + 12 <= len(data):
        stream, length = struct.unpack_from("<HH", data, at)
        if stream == 1:
            at += 24000
            continue
        if length < 12:
            break
        flags = struct.unpack_from("<I", data, at + 4)[0]
        records.append((stream, flags, data[at + 12:at + length]))
        at += length
    return records


def sees_recording(client, relative_folder, users, chat_text, layouts):
    """The newest ".vrf" file of the client's folder holds video records of each named user's media id (the
    caption the engine gives it), a chat line with the text (kinds 1 to 4), and at least that many layout
    records; its first record is a layout record."""
    folder = os.path.join(client.folder, *relative_folder.split("\\"))
    names = sorted((n for n in os.listdir(folder) if n.endswith(".vrf")),
                   key=lambda n: os.path.getmtime(os.path.join(folder, n)))
    if not names:
        raise StepFailed("%s has no recording in %s" % (client.role, relative_folder))
    records = _recording_records(os.path.join(folder, names[-1]))
    captions = {r[2][12:76].split(b"\0")[0].decode("latin-1") for r in records if r[0] == 3 and len(r[2]) == 76}
    chat = [r for r in records if r[0] == 8]
    problems = []
    if not records or records[0][0] != 6 or len(records[0][2]) != 2688:
        problems.append("the first record is not a layout record")
    for user in users:
        if not any(c.startswith(user) for c in captions):
            problems.append("no video of %s (captions %s)" % (user, sorted(captions)))
    kinds = [r[1] for r in chat]
    if not any(r[1] == 4 and chat_text.encode() in r[2] for r in chat) or kinds[:4] != [1, 2, 3, 4]:
        problems.append("no chat line %r (kinds %s)" % (chat_text, kinds))
    count = sum(1 for r in records if r[0] == 6)
    if count < layouts:
        problems.append("%d layout records, not at least %d" % (count, layouts))
    if problems:
        raise StepFailed("%s's %s: %s" % (client.role, names[-1], "; ".join(problems)))


def sees_no_text_anywhere(client, text):
    """No window of the client (captions, labels, buttons, fields) reads the text."""
    found = [w for w in client.windows() if text in w["text"] and w["visible"]]
    if found:
        raise StepFailed("%s reads %r in %s" % (client.role, text, ", ".join(
            "%s id %d" % (w["cls"], w["id"]) for w in found[:8])))


def sees_rows(client, target, rows, icons=None):
    """The list view shows these rows in this order: each a first-column text, or a tuple of the first
    columns' texts; with icons, each row's image index too. Rows given as a set may stand in any order (users
    listed in the order they happened to log in)."""
    any_order = isinstance(rows, (set, frozenset))
    wanted = [r if isinstance(r, tuple) else (r,) for r in rows]
    if any_order:
        wanted.sort()

    def probe():
        got = client.rows(target)
        if any_order:
            width = max((len(w) for w in wanted), default=1)
            probe.got = sorted(tuple(r["texts"][:width]) for r in got)
        else:
            probe.got = [tuple(r["texts"][:len(w)]) for r, w in zip(got, wanted)] + \
                [tuple(r["texts"]) for r in got[len(wanted):]]
        probe.icons = [r["image"] for r in got]
        return probe.got == wanted and (icons is None or probe.icons == list(icons))
    probe.got, probe.icons = None, None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows the rows %s (icons %s) in %s, not %s (icons %s)" % (
            client.role, probe.got, probe.icons, target, wanted, icons))


def sees_filled(client, target):
    """The field holds something (a password field shows it as dots)."""
    if not wait_until(lambda: bool(_text_or_none(client, target))):
        raise StepFailed("%s shows %s empty" % (client.role, target))


def _captured(client, target):
    """The window's pixels as on screen (pictures.Picture), or None while it is not shown with a size."""
    w = client.find(target)
    if w is None or w["rect"][2] <= w["rect"][0] or w["rect"][3] <= w["rect"][1]:
        return None
    bmp = os.path.join(client.meeting.out_dir, "%s-captured.bmp" % client.role)
    client.pilot.call("capture", w["h"], wine.windows_path(bmp))
    picture = pictures.read_bmp(bmp)
    os.remove(bmp)
    return picture


def sees_drawn(client, target, colours=2):
    """The window shows something drawn on it: at least that many colours (a text on its background)."""
    def probe():
        picture = _captured(client, target)
        if picture is None:
            return False
        seen = set()
        for row in picture.rows:
            seen.update(row[i:i + 3] for i in range(0, len(row), 3))
            if len(seen) >= colours:
                return True
        return False
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows %s blank" % (client.role, target))


def notes_gui_objects(client):
    """Remembers how many GDI and USER objects the client's program holds, for sees_gui_objects_flat."""
    client.gui_objects = client.pilot.call("gdi", client.pid)


def sees_gui_objects_flat(client, slack=30):
    """The client's program holds no more GDI or USER objects than notes_gui_objects saw, give or take the
    slack (what a program makes and frees as it goes): what it drew since then took nothing for good."""
    before = client.gui_objects
    now = client.pilot.call("gdi", client.pid)
    for kind in ("gdi", "user"):
        if now[kind] > before[kind] + slack:
            raise StepFailed("%s's program went from %d to %d %s objects" % (client.role, before[kind], now[kind],
                                                                            kind.upper()))


def put_document(client, relative, fixture):
    """A copy of one of the converter's test documents (converter/tests/fixtures) in the client's program
    folder, as a user's Office document."""
    source = os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", "converter", "tests", "fixtures",
                          fixture)
    path = os.path.join(client.folder, *relative.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(source, "rb") as f, open(path, "wb") as out:
        out.write(f.read())


def sees_colour_in(client, target, rgb, tolerance=40, count=20):
    """At least so many pixels of the window have the colour "rrggbb": a page picture's band, wherever the
    board's zoom put it."""
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))

    def probe():
        picture = _captured(client, target)
        if picture is None:
            return False
        seen = 0
        for row in picture.rows:
            for i in range(0, len(row) - 2, 3):
                if all(abs(row[i + k] - want[k]) <= tolerance for k in range(3)):
                    seen += 1
                    if seen >= count:
                        return True
        return False
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s shows no %s in %s" % (client.role, rgb, target))


def ends(client, code=None):
    """The program ends (with the exit code, when given)."""
    def probe():
        a = client.alive()
        return not a["alive"] and a
    result = wait_until(probe)
    if not result:
        raise StepFailed("%s is still running" % client.role)
    if code is not None and result["code"] != code:
        raise StepFailed("%s ended with %d, not %d" % (client.role, result["code"], code))


def runs(client, seconds=2):
    time.sleep(seconds)
    if not client.alive()["alive"]:
        raise StepFailed("%s has ended" % client.role)


# Helpers --------------------------------------------------------------------------------------------------
def _read(client, order, h, key):
    """What the pilot reads of a window (its "text", "tree" items...), or None when the window has gone
    (closed between being found and being read): a probe then waits on, as for a window not yet shown."""
    try:
        return client.pilot.call(order, h)[key]
    except WindowGone:
        return None


def _read_text(client, h):
    return _read(client, "text", h, "text")


def _text_or_none(client, target):
    w = client.find(target)
    return _read_text(client, w["h"]) if w is not None else None


def _shown(text):
    """What a failed step read, for its message: the end of a text, or that there was no window to read."""
    return "nothing (the window is not on screen)" if text is None else repr(text[-400:])


def _text_has(client, target, text):
    got = _text_or_none(client, target)
    return got is not None and text in got


def _tree_items(client):
    w = client.find(targets.USER_LIST)
    return (_read(client, "tree", w["h"], "items") or []) if w is not None else []


def _is_user(item, user):
    return item["text"] == user or item["text"].startswith((user + " ", user + "("))


def _user_row(client, user):
    """The user's row in the user list (a shown one first: a user may stand in several groups)."""
    rows = [i for i in _tree_items(client) if _is_user(i, user)]
    shown = [i for i in rows if i["shown"]]
    return (shown or rows or [None])[0]


TVIS_SELECTED = 0x2
TVIS_EXPANDED = 0x20


def _reveal_user_row(client, user):
    """Opens the groups above the user's row, as a user does with a double click on a group, until the row
    is shown; the row."""
    for _ in range(6):
        items = _tree_items(client)
        rows = [n for n, i in enumerate(items) if _is_user(i, user)]
        if not rows:
            return None
        if any(items[n]["shown"] for n in rows):
            return _user_row(client, user)
        # The closed groups above the first of the user's rows, outermost first.
        n = rows[0]
        above = []
        depth = items[n]["depth"]
        for m in range(n - 1, -1, -1):
            if items[m]["depth"] < depth:
                above.insert(0, items[m])
                depth = items[m]["depth"]
        closed = [i for i in above if i["shown"] and not i["state"] & TVIS_EXPANDED]
        if not closed:
            return None
        left, top, right, bottom = closed[0]["rect"]
        client.click_at(left + 40, (top + bottom) // 2, "double")
        time.sleep(0.5)
    return _user_row(client, user)


def _wait_user_row(client, user):
    """The user's row, shown (its groups opened)."""
    row = wait_until(lambda: _user_row(client, user))
    if row and not row["shown"]:
        row = _reveal_user_row(client, user)
    if not row or not row["shown"]:
        raise StepFailed("%s does not show %s (rows: %s)" % (client.role, user,
                                                            [i["text"] for i in _tree_items(client)]))
    return row


# The TV-wall terminal stand-in ----------------------------------------------------------------------------
def start_terminal(client, screens):
    """Starts TVTerminal.exe in the client's prefix (a user with login="none"): it logs in as the client's
    user and reports these screens, each a dict of its INI keys (Layout, Full, Cycle, Media, Cycling)."""
    ini = os.path.join(client.folder, "TVTerminal.ini")
    wine.set_ini(ini, "Screens", "Count", len(screens))
    for n, screen in enumerate(screens, 1):
        for key, value in screen.items():
            wine.set_ini(ini, "Screen%d" % n, key, value)
    exe = wine.windows_path(os.path.join(client.folder, "TVTerminal.exe"))
    args = "%s %s %d 127.0.0.1:%d" % (client.user.name, client.user.password, client.user.room,
                                     client.meeting.conf_port)
    client.pid = client.pilot.start(wine.windows_path(client.folder), exe, args)["pid"]


def terminal_logs(client, text):
    """The terminal's log (TVTerminal.log beside it) holds the text."""
    sees_logged(client, "TVTerminal.log", text)


def screen_object_logs(client, text, count=1):
    """The client's screen objects (their library's log, log\\Glasscast.log in its program folder) logged
    exactly `count` lines holding the text: what the peer's screen stand-in was told to do."""
    path = os.path.join(client.folder, "log", "Glasscast.log")

    def lines():
        try:
            with open(path, encoding="latin-1") as f:
                return [line for line in f.read().splitlines() if text in line]
        except OSError:
            return []
    if not wait_until(lambda: len(lines()) == count):
        raise StepFailed("%s's screen objects logged %r %d times, not %d" % (client.role, text, len(lines()), count))


# The whiteboard and its document tree ---------------------------------------------------------------------
def _tree_item(client, target, text):
    """The shown item of the tree whose text is the text (None: the tree's first item), or None."""
    w = client.find(target)
    items = (_read(client, "tree", w["h"], "items") or []) if w is not None else []
    return next((i for i in items if (text is None or i["text"] == text) and i["shown"]), None)


def tree_menu(client, target, text, item_row):
    """Right-clicks the tree's item of that text (None: its first item, the root) and picks the context menu's item at the row given (counting
    from 1, separators not counted; -1 is the last item) with the arrow keys and Enter."""
    item = wait_until(lambda: _tree_item(client, target, text))
    if not item:
        raise StepFailed("%s shows no item %r in %s" % (client.role, text, target))
    _pick_from_popup(client, item["rect"], item_row)


def sees_tree_item(client, target, text):
    """The tree shows an item whose text is the text."""
    if not wait_until(lambda: _tree_item(client, target, text)):
        w = client.find(target)
        items = _read(client, "tree", w["h"], "items") if w is not None else None
        shown = [i["text"] for i in items] if items is not None else "nothing (the tree is not on screen)"
        raise StepFailed("%s shows the items %s in %s, not %r" % (client.role, shown, target, text))


def sees_colour_centre(client, target, rgb):
    """The pixel at the centre of the window has the colour "rrggbb" (a picture shown in the middle of a board)."""
    w = client.wait_for(target)
    left, top, right, bottom = w["rect"]
    sees_colour(client, target, ((right - left) // 2, (bottom - top) // 2), rgb)


def start_host(client):
    """Starts the whiteboard host SlatemillHost.exe in the client's prefix (a user with login="none"), logged in
    to the journey's whiteboard server in meeting 1 as the user's number (user1 is 1), with its file server."""
    exe = wine.windows_path(os.path.join(client.folder, "SlatemillHost.exe"))
    number = int("".join(ch for ch in client.user.name if ch.isdigit()) or "1")
    args = "%d 1 %d %d" % (client.meeting.wb_port, number, client.meeting.file_port)
    client.pid = client.pilot.start(wine.windows_path(client.folder), exe, args)["pid"]


# The video windows' own menu, the media engine's devices, local recordings and the media libraries' logs.
from .media_steps import *  # noqa: E402,F401,F403
# A menu item's tick and a skinned button's picture, read from the screen.
from .menu_steps import *  # noqa: E402,F401,F403
# The handles and GDI objects a client's program holds, counted once a repetition.
from .holding_steps import *  # noqa: E402,F401,F403
