# Verbs that read what the menus and the skinned buttons show: a menu item's tick and a button's picture, from
# screen captures (the owner-drawn menus of another process cannot be asked for their items' states).
import os

from . import pictures, targets, wine
from .journey import StepFailed, point_in, wait_until

# The owner-drawn menus' look: the left column's width, the chosen item's background and border, the tick.
MENU_GUTTER = 24
MENU_CHOSEN = ((196, 220, 246), (80, 130, 200))
MENU_TICK = (30, 60, 120)
SKINS = ("Blue", "Jade")


def _near(rgb, want, tolerance):
    return all(abs(rgb[i] - want[i]) <= tolerance for i in range(3))


def _capture(client, h, name):
    bmp = os.path.join(client.meeting.out_dir, "%s-%s.bmp" % (client.role, name))
    rect = client.pilot.call("capture", h, wine.windows_path(bmp))["rect"]
    picture = pictures.read_bmp(bmp)
    os.remove(bmp)
    return rect, picture


def _chosen_item_ticked(client):
    """Whether the chosen item of the open popup shows the tick: the rows whose left column has the chosen
    item's colours are that item; the tick is drawn in the middle of the column."""
    popup = client.wait_for(targets.POPUP_MENU, seconds=30)
    _, picture = _capture(client, popup["h"], "popup")
    rows = [y for y in range(picture.height)
            if any(_near(picture.pixel(x, y), c, 8) for x in range(1, 6) for c in MENU_CHOSEN)]
    if not rows:
        raise StepFailed("%s's open menu shows no chosen item" % client.role)
    return any(_near(picture.pixel(x, y), MENU_TICK, 40)
               for y in range(rows[0], rows[-1] + 1) for x in range(2, min(MENU_GUTTER + 2, picture.width)))


def sees_menu_tick(client, path, ticked=True):
    """The menu item ("Functions/Mute microphone") shows a tick (or none): the menu-bar entry is opened, the
    item reached with the arrow keys and read from the screen, and the menu closed with Escape."""
    def probe():
        client.reach_menu_item(path)
        try:
            probe.got = _chosen_item_ticked(client)
        finally:
            client.key("escape")
        return probe.got == ticked
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s's menu item %s is %s" % (client.role, path, "ticked" if probe.got else "not ticked"))


def hover(client, target, at=None):
    """Moves the mouse onto the window (its middle, or the point given) without pressing a button: its tool
    tip shows."""
    w = client.wait_for(target)
    client.pilot.call("move", *point_in(w["rect"], at if at is not None else (0.5, 0.5)))


def _likeness(picture, bitmap):
    """The share of the bitmap's pixels that the picture shows at the same place."""
    width, height = min(picture.width, bitmap.width), min(picture.height, bitmap.height)
    same = sum(1 for y in range(height) for x in range(width) if picture.pixel(x, y) == bitmap.pixel(x, y))
    return same / float(max(1, width * height))


def sees_button_face(client, target, face, other_face):
    """The skinned button shows the skin's picture `face` rather than `other_face` (a mute button's muted
    and sounding pictures, say)."""
    def probe():
        w = client.wait_for(target)
        _, picture = _capture(client, w["h"], "button")
        scores = [(_likeness(picture, pictures.skin_bitmap(client.meeting.build_dir, skin, face)),
                   _likeness(picture, pictures.skin_bitmap(client.meeting.build_dir, skin, other_face)))
                  for skin in SKINS]
        probe.got = max(scores)
        return probe.got[0] > probe.got[1]
    probe.got = None
    if not wait_until(probe, interval=0.5):
        raise StepFailed("%s's %s looks like picture %d, not %d (%s)" % (client.role, target, other_face, face,
                                                                          probe.got))


# How often a panel that hid itself before its first key is opened again.
PANEL_OPENINGS = 5


def panel_keys(client, opener, panel, keys, mark=None, say=print):
    """Opens a panel that hides itself a few seconds after it opened or after its last key (the command
    panel) with a click on its opener, sees its mark when given (sees_colour_near's target, point, colour,
    reach, tolerance) and presses the keys into it, each only while it is still shown. A panel that hid
    itself before the first key (a loaded machine was slower than its time) is opened again, and the output
    says so: without a key its time-out only chooses again what was chosen. One that hides between the keys
    fails the step, since its time-out may have chosen what the keys moved to."""
    from .steps import colour_near
    for opening in range(1, PANEL_OPENINGS + 1):
        client.click(opener)
        client.wait_for(panel)
        if mark is not None:
            if not wait_until(lambda: colour_near(client, *mark) or client.find(panel) is None):
                raise StepFailed("%s shows no %s near %s of %s" % (client.role, mark[2], mark[1], mark[0]))
        if client.find(panel) is not None:
            client.key(keys[0])
            break
        say("%s: %s hid itself before its first key; opened again (%d of %d)"
            % (client.role, panel, opening + 1, PANEL_OPENINGS))
    else:
        raise StepFailed("%s: %s hid itself before its first key at each of %d openings"
                         % (client.role, panel, PANEL_OPENINGS))
    for k in keys[1:]:
        if client.find(panel) is None:
            raise StepFailed("%s: %s hid itself before the key %r" % (client.role, panel, k))
        client.key(k)
