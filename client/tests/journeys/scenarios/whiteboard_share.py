"""Two participants draw together on the whiteboard of the main window; one shares a picture through the
toolbar's share-document button.

user1 (code page 936) and user2 (code page 950) switch to the data layout: the whiteboard fills the main area.
user1 starts a new board with the whiteboard's toolbar; each draws a stroke with the default pencil; both boards show both strokes. user1 clicks the toolbar's
share-document button, browses to a green picture, ticks "store on the server" beside "open on the
whiteboard" and presses OK: the dialog goes, the picture fills the middle of both boards and its name
("green") shows in user1's document tree. user2 opens the file-list tab, picks "Refresh" from the tree's
context menu and finds "green" in the tree too.
"""
from harness.journey import User
from harness.targets import (DOC_OPEN, DOC_OPEN_BROWSE, DOC_OPEN_OK, DOC_OPEN_STORE, DOC_TREE, FILE_LIST_TAB,
                             OPEN_FILE_DIALOG, SHARE_DOC_BUTTON, WHITEBOARD, WHITEBOARD_NEW)

USERS = {
    "drawer": User("user1", code_page=936),
    "viewer": User("user2", code_page=950),
}

BLUE = "0000ff"    # the default pencil
GREEN = "20c040"   # the shared picture

STEPS = [
    # who         does             with                          expected
    ("drawer",   "sees_user",     "user2"),
    ("viewer",   "sees_user",     "user1"),
    ("drawer",   "menu",          "Layout/Data layout"),
    ("viewer",   "menu",          "Layout/Data layout"),
    ("drawer",   "sees",          WHITEBOARD),
    ("viewer",   "sees",          WHITEBOARD),
    ("drawer",   "click",         WHITEBOARD_NEW),
    ("drawer",   "pause",         3),
    ("drawer",   "drag",          WHITEBOARD,                   (150, 200), (450, 200)),
    ("drawer",   "sees_colour_near", WHITEBOARD,              (300, 200), BLUE),
    ("viewer",   "sees_colour_near", WHITEBOARD,              (300, 200), BLUE),
    ("viewer",   "drag",          WHITEBOARD,                   (300, 150), (300, 350)),
    ("viewer",   "sees_colour_near", WHITEBOARD,              (300, 300), BLUE),
    ("drawer",   "sees_colour_near", WHITEBOARD,              (300, 300), BLUE),
    ("drawer",   "put_picture",   "docs\\green.bmp",            320, 240, GREEN),
    ("drawer",   "click",         SHARE_DOC_BUTTON),
    ("drawer",   "sees",          DOC_OPEN),
    ("drawer",   "click",         DOC_OPEN_BROWSE),
    ("drawer",   "sees",          OPEN_FILE_DIALOG),
    ("drawer",   "choose_file",   "docs\\green.bmp"),
    ("drawer",   "click",         DOC_OPEN_STORE),
    ("drawer",   "click",         DOC_OPEN_OK),
    ("drawer",   "sees_not",      DOC_OPEN),
    ("drawer",   "sees_colour_centre", WHITEBOARD,               GREEN),
    ("viewer",   "sees_colour_centre", WHITEBOARD,               GREEN),
    ("drawer",   "sees_tree_item", DOC_TREE,                    "green"),
    ("viewer",   "click",         FILE_LIST_TAB),
    ("viewer",   "tree_menu",     DOC_TREE,                     None,     -1),  # the last item: refresh
    ("viewer",   "sees_tree_item", DOC_TREE,                    "green"),
]
