"""The presenter changes the layout through "Layout" on the menu bar; the follower's window follows.

The chair (admin) takes the presenter role ("Functions/Presenter") and picks "Layout/Even/16 windows": its
window shows sixteen video windows, and so does the attendee's (user1), which follows the presenter's
layout. "Layout/Even/4 windows" brings both back to four.
"""
from harness.journey import User
from harness.targets import VIDEO_WINDOWS

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

STEPS = [
    # who         does               with                          expected
    ("chair",    "sees_count",      VIDEO_WINDOWS,                4),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                4),
    ("chair",    "menu",            "Functions/Presenter"),
    ("attendee", "sees_user_icon",  "admin", "presenter"),
    ("chair",    "menu",            "Layout/Even/16 windows"),
    ("chair",    "sees_count",      VIDEO_WINDOWS,                16),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                16),
    ("chair",    "menu",            "Layout/Even/4 windows"),
    ("chair",    "sees_count",      VIDEO_WINDOWS,                4),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                4),
]
