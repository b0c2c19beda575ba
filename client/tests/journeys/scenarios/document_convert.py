"""The presenter shares an Office document from the menu bar: while it is converted, the conversion dialog
reads the language's texts; then both boards show its first page.

user1 (code page 936) and user2 (code page 950) switch to the data layout: the whiteboard fills the main area.
user1 picks "Functions/Share a document" and chooses a Word document of three pages, each with a band of its
own colour across its top (red, green, blue). While the converter turns it into pages, user1 sees the
conversion dialog in the program's language, Simplified Chinese: titled "文件转换" with its "隐藏" (hide) and
"取消" (cancel) buttons, not "Not found". The document then opens as a board: both boards show the first
page, its red band.
"""
from harness.journey import User
from harness.targets import (CONVERT_CANCEL, CONVERT_DIALOG, CONVERT_HIDE, CONVERT_TITLE, OPEN_FILE_DIALOG,
                             WHITEBOARD)

USERS = {
    "presenter": User("user1", code_page=936),
    "viewer": User("user2", code_page=950),
}

RED = "ff0000"   # the band of the document's first page

STEPS = [
    # who           does               with                          expected
    ("presenter",  "sees_user",       "user2"),
    ("viewer",     "sees_user",       "user1"),
    ("presenter",  "menu",            "Layout/Data layout"),
    ("viewer",     "menu",            "Layout/Data layout"),
    ("presenter",  "sees",            WHITEBOARD),
    ("viewer",     "sees",            WHITEBOARD),
    ("presenter",  "put_document",    "docs\\bands.docx",           "Bands.docx"),
    ("presenter",  "menu",            "Functions/Share a document"),
    ("presenter",  "sees",            OPEN_FILE_DIALOG),
    ("presenter",  "choose_file",     "docs\\bands.docx"),
    ("presenter",  "sees",            CONVERT_DIALOG),
    ("presenter",  "sees",            CONVERT_TITLE,                "文件转换"),
    ("presenter",  "sees",            CONVERT_HIDE,                 "隐藏"),
    ("presenter",  "sees",            CONVERT_CANCEL,               "取消"),
    ("presenter",  "sees_colour_in",  WHITEBOARD,                   RED),
    ("viewer",     "sees_colour_in",  WHITEBOARD,                   RED),
]
