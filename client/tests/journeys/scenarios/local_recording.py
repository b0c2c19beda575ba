"""The chair records its own video window into the recordings folder, and the camera's picture size changes
on the way.

The chair (admin) has a recordings folder of its own (vRec in its program folder). It right-clicks its own
video (window 1) and picks "Local recording" from the window's menu; two seconds later the camera starts
giving larger pictures (352 x 288 instead of 320 x 240); two seconds after that the chair picks the menu
item again to stop. The folder then holds two recordings under the chair's name, each named by its picture
size: each reads back as whole pictures of that size beside the conference audio.
"""
from harness.journey import User

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"recordpath": "{program}\\vRec"}},
                  engine={"Video": {"PictureSize": "320x240"}}),
}

LOCAL_RECORDING = 6   # the video window's menu: close, remote settings, name, camera control, cycle, record

STEPS = [
    # who       does                   with                          expected
    ("chair",  "sees_video_in",       1),
    ("chair",  "video_menu",          1, LOCAL_RECORDING),
    ("chair",  "pause",               2),
    ("chair",  "sets_engine",         "Video", "PictureSize", "352x288"),
    ("chair",  "pause",               2),
    ("chair",  "video_menu",          1, LOCAL_RECORDING),
    ("chair",  "sees_local_recording", "vRec",                       [(320, 240), (352, 288)]),
]
