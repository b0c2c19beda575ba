"""A board closed while its document uploads does not keep the whiteboard busy: another document can be
shared at once.

user1 switches to the data layout. The file server is told to hold every upload's data, so uploads do not
end. user1 shares a green picture through the toolbar's share-document button, opened on the whiteboard: a new
board opens and its upload window shows (a local picture shows on its board once its upload has ended, so the
board stays white while the server holds it). user1 hides the upload window, closes the board with the
tab bar's close button and confirms. The file server writes again. user1 clicks the share-document button
once more: the document open dialog comes (it did not while the closed board's upload still counted as
running); a blue picture shared the same way fills the new board.
"""
from harness.journey import User
from harness.targets import (DOC_OPEN, DOC_OPEN_BROWSE, DOC_OPEN_OK, OPEN_FILE_DIALOG, PROMPT, SHARE_DOC_BUTTON,
                             UPLOAD_HIDE, UPLOAD_WINDOW, WHITEBOARD, WHITEBOARD_CLOSE)

USERS = {
    "sharer": User("user1", code_page=936),
}

GREEN = "20c040"
BLUE = "2040e0"

STEPS = [
    # who         does             with                          expected
    ("sharer",   "menu",          "Layout/Data layout"),
    ("sharer",   "sees",          WHITEBOARD),
    ("sharer",   "put_picture",   "docs\\green.bmp",            320, 240, GREEN),
    ("sharer",   "put_picture",   "docs\\blue.bmp",             320, 240, BLUE),
    ("sharer",   "server_command", "hold files"),
    ("sharer",   "click",         SHARE_DOC_BUTTON),
    ("sharer",   "sees",          DOC_OPEN),
    ("sharer",   "click",         DOC_OPEN_BROWSE),
    ("sharer",   "sees",          OPEN_FILE_DIALOG),
    ("sharer",   "choose_file",   "docs\\green.bmp"),
    ("sharer",   "click",         DOC_OPEN_OK),
    ("sharer",   "sees_not",      DOC_OPEN),
    ("sharer",   "sees",          UPLOAD_WINDOW),
    ("sharer",   "click",         UPLOAD_HIDE),
    ("sharer",   "sees_not",      UPLOAD_WINDOW),
    ("sharer",   "click",         WHITEBOARD_CLOSE),
    ("sharer",   "sees",          PROMPT),
    ("sharer",   "answer",        1),
    ("sharer",   "sees_not",      PROMPT),
    ("sharer",   "server_command", "release files"),
    ("sharer",   "click",         SHARE_DOC_BUTTON),
    ("sharer",   "sees",          DOC_OPEN),
    ("sharer",   "click",         DOC_OPEN_BROWSE),
    ("sharer",   "sees",          OPEN_FILE_DIALOG),
    ("sharer",   "choose_file",   "docs\\blue.bmp"),
    ("sharer",   "click",         DOC_OPEN_OK),
    ("sharer",   "sees_not",      DOC_OPEN),
    ("sharer",   "sees_colour_centre", WHITEBOARD,              BLUE),
]
