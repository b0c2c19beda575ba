# The toolbar's four menus as a user reads them, top to bottom ("-" is a separator), for a client whose
# folder the harness prepared: no skin submenu, no media-sharing or file-sending items, no version lock
# (unless the user's settings turn them on).
# An item written "<setting>:<name>" is there only for a user whose client INI turns that setting on
# ("usemp": [appinfo] usemp=1, the media-sharing item; "usefilesend": file sending, a user's file_send;
# "multiskin": the skin submenu, Config.ini [MultiSkins] bMultiSkin=1).
# An item that swaps with its opposite (speak / give up speaking, lock / unlock, ...) keeps its place, so
# both names stand at the same row. A journey picks an item by "<entry>/<item>" (submenus: "<entry>/<sub>/
# <item>"); the harness clicks the entry on the menu bar and moves to the item with the arrow keys, which
# skip separators only.

MENU_BAR = {
    "System": (0, [
        "Audio and video settings", "Recording path", "-", "Open the player", "Open recordings folder",
        "Open snapshots folder", "Open received files folder", "-",
        ("Language", ["English", "Simplified Chinese", "Traditional Chinese"]),
        ("multiskin:Skin", ["Blue", "Green", "Purple", "Black"]),
        "-", "Change password", "-", "About", "Exit",
    ]),
    "Functions": (1, [
        "Speak|Give up speaking", "Presenter|Give up presenter", "-", "Share a document",
        "Screen broadcast|Stop screen broadcast", "usemp:Start media sharing|Stop media sharing", "Co-browsing|Stop co-browsing",
        "usefilesend:Send a file", "-", "Record|Stop recording", "-", "Mute microphone", "Mute speaker", "Silence",
    ]),
    "Management": (2, [
        "Apply for the chair|Give up the chair", "-", "Roll call", "Marquee", "Vote tools", "-", "Create a chat group",
        "Manage chat groups", "-", "Lock|Unlock", "-", "Attendees may record", "Chat permission",
        "Public chat permission", "-", "TV-wall terminals", "-", "Dismiss",
    ]),
    "Layout": (3, [
        "Manual video sync", "Automatic video sync", "-", "Standard layout", "Video layout",
        "Training layout", "Data layout", "-", "Full screen", "One window",
        ("Even", ["2 windows", "4 windows", "9 windows", "16 windows"]),
        ("Emphasis", ["6 windows", "8 windows", "10 windows", "13 windows"]),
        "-", "Do not follow", "Chat area", "-", "Second display: one video", "Second display: auto video",
        "Second display: whiteboard", "Second display: screen", "Second display: media",
    ]),
}


def _names(entry):
    return entry[0] if isinstance(entry, tuple) else entry


def _present(item, options):
    name = _names(item)
    return ":" not in name or name.split(":", 1)[0] in options


def _names_of(item):
    name = _names(item)
    return name.split(":", 1)[1] if ":" in name else name


def keys_for(path, options=()):
    """The menu-bar entry index and the keys that reach and choose the item: "Management/Lock" ->
    (2, ["down"] * 7 + ["enter"])."""
    parts = path.split("/")
    if parts[0] not in MENU_BAR:
        raise KeyError("no menu-bar entry %r" % parts[0])
    index, items = MENU_BAR[parts[0]]
    keys = []
    for depth, part in enumerate(parts[1:]):
        rows = [i for i in items if i != "-" and _present(i, options)]
        names = [_names_of(i).split("|") for i in rows]
        row = next((n for n, alternatives in enumerate(names) if part in alternatives), None)
        if row is None:
            raise KeyError("no item %r in %s" % (part, "/".join(parts[:depth + 1])))
        # A popup opened by the mouse has no item chosen: the first Down chooses the first item. A submenu
        # opened with Right has its first item chosen.
        keys += ["down"] * (row + (1 if depth == 0 else 0))
        if isinstance(rows[row], tuple):
            keys.append("right")
            items = rows[row][1]
        else:
            keys.append("enter")
            return index, keys
    raise KeyError("%s names a submenu, not an item" % path)
