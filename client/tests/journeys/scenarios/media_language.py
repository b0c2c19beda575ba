"""A language switch while the media page is shown reaches the media page.

The chair, whose client offers media sharing, takes the presenter role and shares a sound file: the media page
shows its pictures under its control bar. "System/Language/English" relabels the window, and the media page
re-reads its button tips: the program's trace log says so (a tip only shows where Wine lets the pointer rest,
which a journey cannot arrange). The pictures go on playing.
"""
from harness.journey import User
from scenarios._media import START_MEDIA_SHARE
from harness.targets import MEDIA_PAGE, USER_LIST_TAB

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"usemp": 1}}),
}

TRACE = "log\\Quenlori.log"

STEPS = START_MEDIA_SHARE + [
    # who       does             with                               expected
    ("chair",  "menu",          "System/Language/English"),
    ("chair",  "sees",          USER_LIST_TAB,                     "Users"),
    ("chair",  "sees_logged",   TRACE,                             "CDlgMediaPlayer(353) UpdateTexts"),
    ("chair",  "sees_moving",   MEDIA_PAGE, (60, 60)),
]
