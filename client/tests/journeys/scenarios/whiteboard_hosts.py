"""Two whiteboard hosts (SlatemillHost.exe, the whiteboard library in a window of its own, each in a Wine prefix
of its own) draw on one board through the whiteboard server of Servers.exe.

user1 (code page 936) starts a host, logged in from the command line: its caption comes to read "logged in";
user2 (code page 950) starts one after it. user1 starts a new board with the whiteboard's toolbar and both
hosts show it. user2 draws a stroke down the board with the default pencil and both hosts show it; user1
draws one across the board and both show that one too. user3 (code page 936) starts a host late: it shows the
board as it stands, both strokes. user1 opens a green picture with the whiteboard's open button: it comes to
the others through the file server as a board of its own, and user2's and user3's hosts show it. Then all
three draw ten strokes each on that board: no host's program holds more GDI or USER objects than before.
"""
from harness.journey import User
from harness.targets import WHITEBOARD_HOST, WHITEBOARD_HOST_NEW, WHITEBOARD_HOST_OPEN

USERS = {
    "left": User("user1", code_page=936, login="none"),
    "right": User("user2", code_page=950, login="none"),
    "late": User("user3", code_page=936, login="none"),
}

BLUE = "0000ff"    # the default pencil
GREEN = "20c040"   # the shared picture

STEPS = [
    # who       does                with                              expected
    ("left",   "start_host"),
    ("left",   "sees",             WHITEBOARD_HOST,                  "logged in"),
    ("left",   "pause",            2),
    ("right",  "start_host"),
    ("right",  "sees",             WHITEBOARD_HOST,                  "logged in"),
    ("right",  "pause",            2),
    ("left",   "click",            WHITEBOARD_HOST_NEW),
    ("left",   "pause",            3),
    ("right",  "drag",             WHITEBOARD_HOST,                  (350, 180), (350, 420)),
    ("right",  "sees_colour_near", WHITEBOARD_HOST,                  (350, 380), BLUE),
    ("left",   "sees_colour_near", WHITEBOARD_HOST,                  (350, 380), BLUE),
    ("left",   "drag",             WHITEBOARD_HOST,                  (150, 250), (450, 250)),
    ("left",   "sees_colour_near", WHITEBOARD_HOST,                  (250, 250), BLUE),
    ("right",  "sees_colour_near", WHITEBOARD_HOST,                  (250, 250), BLUE),
    ("late",   "start_host"),
    ("late",   "sees",             WHITEBOARD_HOST,                  "logged in"),
    ("late",   "sees_colour_near", WHITEBOARD_HOST,                  (350, 380), BLUE),
    ("late",   "sees_colour_near", WHITEBOARD_HOST,                  (250, 250), BLUE),
    ("left",   "put_picture",      "docs\\green.bmp",                 320, 240, GREEN),
    ("left",   "click",            WHITEBOARD_HOST_OPEN),
    ("left",   "choose_file",      "docs\\green.bmp"),
    ("left",   "sees_colour_centre", WHITEBOARD_HOST,                GREEN),
    ("right",  "sees_colour_centre", WHITEBOARD_HOST,                GREEN),
    ("late",   "sees_colour_centre", WHITEBOARD_HOST,                GREEN),
    ("left",   "notes_gui_objects"),
    ("right",  "notes_gui_objects"),
    ("late",   "notes_gui_objects"),
] + [
    (who, "drag", WHITEBOARD_HOST, (120 + 30 * i, 200 + 10 * n), (200 + 30 * i, 260 + 10 * n))
    for i in range(10) for n, who in enumerate(("left", "right", "late"))
] + [
    ("left",   "sees_gui_objects_flat"),
    ("right",  "sees_gui_objects_flat"),
    ("late",   "sees_gui_objects_flat"),
]
