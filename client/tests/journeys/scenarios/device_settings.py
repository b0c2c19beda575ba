"""The chair reads and changes another participant's device settings; the participant sees them applied.

user1's media engine has two cameras, the chair's one. user1 opens "System/Audio and video settings": the
network setting of the first camera reads "No loss" and its bitrate the first level, "128"; Cancel closes it. The chair picks "Remote settings"
from user1's row in the user list: the settings dialog shows user1's devices (the camera list holds user1's
"Document camera", and the first camera's bitrate reads "128" there too), the chair sets the first camera's network to "Heavy loss" and applies. user1 opens the
own settings again and finds "Heavy loss".
"""
from harness.journey import User
from harness.targets import DEVICE_APPLY, DEVICE_BITRATE, DEVICE_CAMERA, DEVICE_CANCEL, DEVICE_NETWORK, DEVICE_SETTINGS

USERS = {
    "chair": User("admin", code_page=936, language="English"),
    "owner": User("user1", code_page=936, language="English",
                  engine={"Devices": {"VideoDevices": "Stand-in camera;Document camera"}}),
}

REMOTE_SETTINGS = 1  # the first item of a user's row menu

STEPS = [
    # who         does              with                          expected
    ("chair",    "sees_user",      "user1"),
    ("owner",    "menu",           "System/Audio and video settings"),
    ("owner",    "sees",           DEVICE_SETTINGS),
    ("owner",    "sees",           DEVICE_NETWORK,               "No loss"),
    ("owner",    "sees",           DEVICE_BITRATE,               "128"),
    ("owner",    "click",          DEVICE_CANCEL),
    ("owner",    "sees_not",       DEVICE_SETTINGS),
    ("chair",    "user_menu",      "user1",                      REMOTE_SETTINGS),
    ("chair",    "sees",           DEVICE_SETTINGS),
    ("chair",    "sees",           DEVICE_CAMERA,                "Stand-in camera"),
    ("chair",    "sees",           DEVICE_BITRATE,               "128"),
    ("chair",    "click",          DEVICE_CAMERA),
    ("chair",    "key",            "down"),
    ("chair",    "key",            "enter"),
    ("chair",    "sees",           DEVICE_CAMERA,                "Document camera"),
    ("chair",    "click",          DEVICE_CAMERA),
    ("chair",    "key",            "up"),
    ("chair",    "key",            "enter"),
    ("chair",    "sees",           DEVICE_CAMERA,                "Stand-in camera"),
    ("chair",    "click",          DEVICE_NETWORK),
    ("chair",    "key",            "down"),
    ("chair",    "key",            "down"),
    ("chair",    "key",            "down"),
    ("chair",    "key",            "enter"),
    ("chair",    "sees",           DEVICE_NETWORK,               "Heavy loss"),
    ("chair",    "click",          DEVICE_APPLY),
    ("chair",    "sees_not",       DEVICE_SETTINGS),
    ("owner",    "menu",           "System/Audio and video settings"),
    ("owner",    "sees",           DEVICE_NETWORK,               "Heavy loss"),
    ("owner",    "click",          DEVICE_CANCEL),
]
