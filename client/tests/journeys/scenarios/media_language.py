"""A language switch while the media page is shown reaches the media page.

The chair, whose client offers media sharing, takes the presenter role and shares a sound file: the media page
shows its pictures under its control bar. "System/Language/English" relabels the window, and the media page
re-reads its button tips: the program's trace log says so (a tip only shows where Wine lets the pointer rest,
which a journey cannot arrange). The pictures go on playing.
"""
from harness.journey import User
from harness.targets import MEDIA_PAGE, USER_LIST_TAB

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"usemp": 1}}),
}

TRACE = "log\\Quenlori.log"

STEPS = [
    # who       does             with                               expected
    ("chair",  "menu",          "Functions/Presenter"),
    ("chair",  "writes_wav",    "song.wav", 600),
    ("chair",  "menu",          "Functions/Start media sharing"),
    ("chair",  "choose_file",   "song.wav"),
    ("chair",  "sees_moving",   MEDIA_PAGE, (60, 60)),
    ("chair",  "menu",          "System/Language/English"),
    ("chair",  "sees",          USER_LIST_TAB,                     "Users"),
    ("chair",  "sees_logged",   TRACE,                             "CDlgMediaPlayer(353) UpdateTexts"),
    ("chair",  "sees_moving",   MEDIA_PAGE, (60, 60)),
]
