"""The presenter changes the layout through "Layout" on the menu bar and moves a video; the follower's window
follows.

The chair (admin) takes the presenter role ("Functions/Presenter") and picks "Layout/Even/16 windows": its
window shows sixteen video windows, and so does the attendee's (user1), which follows the presenter's
layout. The chair broadcasts its camera first (the user list's menu on its own row), since in a room the
chair leads an attendee may receive only broadcast videos. Only the presenter may hide the chat area
(the attendee's hide-chat button is greyed out). The chair drags its own video from the first window to the sixth: the attendee shows the chair's
video in its sixth window too. "Layout/Even/4 windows" brings both back to four. Then "Layout/Standard
layout" (one large window above the chat) and the presenter drags the chat panel's top edge 60 pixels up:
its chat panel grows, and so does the attendee's.
"""
from harness.journey import User
from harness.targets import CHAT_HIDE, VIDEO_WINDOWS

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

BROADCAST_OWN_VIDEO = 5   # remote settings, speak, presenter, receive video, then broadcast video

STEPS = [
    # who         does               with                          expected
    ("chair",    "sees_count",      VIDEO_WINDOWS,                4),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                4),
    ("chair",    "sees_video_in",   1),
    ("chair",    "menu",            "Functions/Presenter"),
    ("attendee", "sees_user_icon",  "admin", "presenter"),
    ("chair",    "sees_enabled",    CHAT_HIDE),
    ("attendee", "sees_disabled",   CHAT_HIDE),
    ("chair",    "user_menu",       "admin", BROADCAST_OWN_VIDEO),
    ("chair",    "menu",            "Layout/Even/16 windows"),
    ("chair",    "sees_count",      VIDEO_WINDOWS,                16),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                16),
    ("chair",    "drag_video",      1, 6),
    ("chair",    "sees_video_in",   6),
    ("chair",    "sees_no_video_in", 1),
    ("attendee", "sees_same_video", "chair", 6),
    ("chair",    "menu",            "Layout/Even/4 windows"),
    ("chair",    "sees_count",      VIDEO_WINDOWS,                4),
    ("attendee", "sees_count",      VIDEO_WINDOWS,                4),
    ("chair",    "menu",            "Layout/Standard layout"),
    ("chair",    "notes_chat_top"),
    ("attendee", "notes_chat_top"),
    ("chair",    "drag_splitter",   -60),
    ("chair",    "sees_chat_moved", -60),
    ("attendee", "sees_chat_moved", -60),
]
