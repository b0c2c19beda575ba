"""The chair lets an empty video window cycle through the room's cameras.

Three users are in the room; the chair (admin) shows only its own video (window 1) and cycles every five
seconds (its local settings). It right-clicks the empty window 2 and picks "Video cycling" from the
window's menu: the window shows user1's camera, then user2's, in turn (the cameras the chair does not show
elsewhere). Picking the item again stops the cycling.
"""
from harness.journey import User

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"cycleinterval": 5}}),
    "first": User("user1", code_page=936),
    "second": User("user2", code_page=936),
}

VIDEO_CYCLING = 5   # the video window's menu: close, remote settings, name, camera control, cycle

STEPS = [
    # who       does             with                      expected
    ("chair",  "sees_user",     "user1"),
    ("chair",  "sees_user",     "user2"),
    ("chair",  "sees_video_in", 1),
    ("chair",  "sees_no_video_in", 2),
    ("chair",  "video_menu",    2, VIDEO_CYCLING),
    ("chair",  "sees_cycle",    2,                        ["first", "second"]),
    ("chair",  "video_menu",    2, VIDEO_CYCLING),
    ("chair",  "sees_video_in", 2),
]
