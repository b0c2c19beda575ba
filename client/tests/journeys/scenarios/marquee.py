"""The chair sets a marquee line through "Management/Marquee"; the attendee sees it run across its window.

The marquee dialog reads no "Not found" on its buttons; the chair types the line and clicks send.
"""
from harness.journey import User
from harness.targets import MARQUEE, MARQUEE_DIALOG, MARQUEE_SEND, MARQUEE_TEXT

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

STEPS = [
    # who         does                      with                     expected
    ("attendee", "sees_user",              "admin"),
    ("chair",    "menu",                   "Management/Marquee"),
    ("chair",    "sees",                   MARQUEE_DIALOG),
    ("chair",    "sees_no_text_anywhere",  "Not found"),
    ("chair",    "type_into",              MARQUEE_TEXT,            "Welcome 欢迎"),
    ("chair",    "click",                  MARQUEE_SEND),
    ("chair",    "sees_not",               MARQUEE_DIALOG),
    ("attendee", "sees",                   MARQUEE),
    ("attendee", "sees_drawn",             MARQUEE),
]
