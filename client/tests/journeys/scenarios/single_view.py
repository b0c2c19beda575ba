"""The whiteboard's single-view button lays the board over the whole screen, and back.

The chair takes the presenter role (who may operate the board) and switches to the data layout: the
whiteboard fills the main area. The tab bar's single-view button puts the main window in one cell over the
whole screen: the toolbar goes and the full-screen bar shows. The same button brings back the data layout
with its toolbar. "Functions/Share a document" then lets the chair pick a picture to share in the open-file
dialog.
"""
from harness.journey import User
from harness.targets import (FULLSCREEN_LEAVE, OPEN_FILE_DIALOG, TOOLBAR_MENUBAR, WHITEBOARD,
                             WHITEBOARD_MAX)

USERS = {
    "chair": User("admin", code_page=936),
}

GREEN = "20c040"   # the shared picture

STEPS = [
    # who       does        with                  expected
    ("chair",  "menu",     "Functions/Presenter"),
    ("chair",  "menu",     "Layout/Data layout"),
    ("chair",  "sees",     WHITEBOARD),
    ("chair",  "click",    WHITEBOARD_MAX),
    ("chair",  "sees",     FULLSCREEN_LEAVE),
    ("chair",  "sees_not", TOOLBAR_MENUBAR),
    ("chair",  "sees_top", WHITEBOARD,           0),
    ("chair",  "click",    WHITEBOARD_MAX),
    ("chair",  "sees",     TOOLBAR_MENUBAR),
    ("chair",  "sees_not", FULLSCREEN_LEAVE),
    ("chair",  "put_picture", "docs\\green.bmp",  320, 240, GREEN),
    ("chair",  "menu",     "Functions/Share a document"),
    ("chair",  "sees",     OPEN_FILE_DIALOG),
    ("chair",  "choose_file", "docs\\green.bmp"),
    ("chair",  "sees_not", OPEN_FILE_DIALOG),
]
