"""A file offered to a client in a prefix as tools/run makes it comes up on the display, painted.

user1 runs in a plain prefix (booted with "wineboot -i", Wine's stand-alone tray window holding the program's
tray icon), user2 in a journey's own prefix (no tray window); neither does anything after logging in. The
chair sends both a file: each one's file window comes up with the offer in its receive list, and its blue
title bar is read from the X display outside Wine (the picture tools/screenshot takes), where the window
had shown as a black rectangle.
"""
from harness.journey import User
from harness.targets import (FILE_RECEIVE_LIST, FILE_SEND, FILE_WINDOW, OPEN_FILE_DIALOG, RECEIVER_LIST,
                             RECEIVER_OK, RECEIVER_PICKER, RECEIVER_SELECT_ALL)

USERS = {
    "chair": User("admin", code_page=936, file_send=True),
    "plain": User("user1", code_page=936, file_send=True, plain_prefix=True),
    "lean": User("user2", code_page=936, file_send=True),
}

TITLE_BLUE = "3c75c0"   # the file window's title bar, 10 pixels below its top edge

STEPS = [
    # who       does                      with                         expected
    ("chair",  "sees_user",              "user1"),
    ("chair",  "sees_user",              "user2"),
    ("chair",  "put_file",               "outbox\\plan.bin",           20000),
    ("chair",  "menu",                   "Functions/Send a file"),
    ("chair",  "sees",                   FILE_WINDOW),
    ("chair",  "click",                  FILE_SEND),
    ("chair",  "sees",                   RECEIVER_LIST,               "user2"),
    ("chair",  "click",                  RECEIVER_SELECT_ALL),
    ("chair",  "click",                  RECEIVER_OK),
    ("chair",  "sees",                   OPEN_FILE_DIALOG),
    ("chair",  "choose_file",            "outbox\\plan.bin"),
    ("chair",  "sees_not",               RECEIVER_PICKER),
    ("plain",  "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin"),
    ("plain",  "sees_colour_on_display", FILE_WINDOW,                 (0.5, 10),  TITLE_BLUE),
    ("lean",   "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin"),
    ("lean",   "sees_colour_on_display", FILE_WINDOW,                 (0.5, 10),  TITLE_BLUE),
]
