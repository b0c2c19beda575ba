"""A language switch while the media page is shown changes the page's button tips too.

The chair, whose client offers media sharing, takes the presenter role and shares a sound file: the media page
shows its pictures under its control bar. Resting the mouse on the pause button shows its tip in Simplified
Chinese. After "System/Language/English" the same button's tip reads in English: it is drawn differently.
"""
from harness.journey import User
from harness.targets import MEDIA_PAGE, MEDIA_PAUSE, MEDIA_PICTURE, TOOL_TIP, USER_LIST_TAB

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"usemp": 1}}),
}

STEPS = [
    # who       does             with                               expected
    ("chair",  "menu",          "Functions/Presenter"),
    ("chair",  "writes_wav",    "song.wav", 600),
    ("chair",  "menu",          "Functions/Start media sharing"),
    ("chair",  "choose_file",   "song.wav"),
    ("chair",  "sees_moving",   MEDIA_PAGE, (60, 60)),
    ("chair",  "hover",         MEDIA_PAUSE),
    ("chair",  "sees",          TOOL_TIP),
    ("chair",  "notes_picture", TOOL_TIP),
    ("chair",  "hover",         MEDIA_PICTURE),
    ("chair",  "menu",          "System/Language/English"),
    ("chair",  "sees",          USER_LIST_TAB,                     "Users"),
    ("chair",  "hover",         MEDIA_PICTURE),
    ("chair",  "hover",         MEDIA_PAUSE),
    ("chair",  "sees",          TOOL_TIP),
    ("chair",  "sees_changed",  TOOL_TIP,                          0.5),
]
