"""The chair steers a camera from a video window's camera bar: its own, then the attendee's.

Both users' first camera is an SU_320 at address 5 on a serial port, steered through the maker's library
(CDll.dll beside the program). The chair (admin) right-clicks its own video and picks "Camera control": the
camera bar appears at the foot of the window; holding its pan-left button sends the command at once and
every 100 ms: the chair's maker library logs the repeats. The bar's close button takes it away. Then the
chair receives the attendee's (user1) video, opens that window's camera bar and holds pan-left: the
attendee's maker library logs the repeats. Last, the chair opens the attendee's settings from the same
video window ("Remote settings"): they show the attendee's camera (SU_320 at address 5); the chair turns
TCP on and applies, and the attendee's program saves it in its INI.
"""
from harness.journey import User
from harness.targets import (CAMERA_BAR, CAMERA_CLOSE, CAMERA_PAN_LEFT, DEVICE_APPLY, DEVICE_CAMERA_ADDRESS,
                             DEVICE_CAMERA_MODEL, DEVICE_SETTINGS, DEVICE_USE_TCP)

SU_320 = {"VideoConfig-1": {"CameraType": 2, "CommPort": 1, "CommAddr": 5}}

USERS = {
    "chair": User("admin", code_page=936, ini=SU_320),
    "attendee": User("user1", code_page=936, ini=SU_320),
}

REMOTE_SETTINGS = 2  # the video window's menu: close, remote settings
CAMERA_CONTROL = 4   # the video window's menu: close, remote settings, name, camera control
RECEIVE_VIDEO = 5    # the user list's menu on a user's row: ..., receive video
PAN_LEFT = r"^ZX_Control 2 5$"

STEPS = [
    # who          does                      with                          expected
    ("chair",     "installs_maker_library", "CDll.dll"),
    ("attendee",  "installs_maker_library", "CDll.dll"),
    ("chair",     "sees_video_in",          1),
    ("chair",     "video_menu",             1, CAMERA_CONTROL),
    ("chair",     "sees",                   CAMERA_BAR),
    ("chair",     "hold",                   CAMERA_PAN_LEFT),
    ("chair",     "logs",                   "CameraMaker.log", PAN_LEFT, 3),
    ("chair",     "click",                  CAMERA_CLOSE),
    ("chair",     "sees_not",               CAMERA_BAR),
    ("chair",     "user_menu",              "user1", RECEIVE_VIDEO),
    ("chair",     "sees_video_in",          2),
    ("chair",     "video_menu",             2, CAMERA_CONTROL),
    ("chair",     "sees",                   CAMERA_BAR),
    ("chair",     "hold",                   CAMERA_PAN_LEFT),
    ("attendee",  "logs",                   "CameraMaker.log", PAN_LEFT, 3),
    ("chair",     "video_menu",             2, REMOTE_SETTINGS),
    ("chair",     "sees",                   DEVICE_CAMERA_MODEL,          "SU_320"),
    ("chair",     "sees",                   DEVICE_CAMERA_ADDRESS,        "5"),
    ("chair",     "click",                  DEVICE_USE_TCP),
    ("chair",     "click",                  DEVICE_APPLY),
    ("chair",     "sees_not",               DEVICE_SETTINGS),
    ("attendee",  "sees_ini",               "VideoParam", "UseTCP",       1),
]
