"""The media page's full-screen button lays the shared media over the whole screen; left with Escape, the page
comes back with its button up.

The chair, whose client offers media sharing, takes the presenter role and shares a sound file: the media page
shows its pictures. The page's full-screen button puts the page alone over the whole screen (one cell): the
toolbar goes, the full-screen bar shows, and the button stays down. Escape leaves full screen another way than
the page's own button: the toolbar comes back, and the page's button is up again.
"""
from harness.journey import User
from scenarios._media import START_MEDIA_SHARE
from harness.targets import FULLSCREEN_LEAVE, MEDIA_FULLSCREEN, MEDIA_PAGE, MEDIA_PICTURE, TOOLBAR_MENUBAR

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"usemp": 1}}),
}

# The full-screen button's skin pictures: up, down (latched).
UP, DOWN = 181, 184

STEPS = START_MEDIA_SHARE + [
    # who       does                with                  expected
    ("chair",  "sees_button_face", MEDIA_FULLSCREEN,     UP, DOWN),
    ("chair",  "click",            MEDIA_FULLSCREEN),
    ("chair",  "sees",             FULLSCREEN_LEAVE),
    ("chair",  "sees_not",         TOOLBAR_MENUBAR),
    ("chair",  "sees_top",         MEDIA_PAGE,           0),
    ("chair",  "hover",            MEDIA_PICTURE),
    ("chair",  "sees_button_face", MEDIA_FULLSCREEN,     DOWN, UP),
    ("chair",  "key",              "escape"),
    ("chair",  "sees",             TOOLBAR_MENUBAR),
    ("chair",  "sees_not",         FULLSCREEN_LEAVE),
    ("chair",  "hover",            MEDIA_PICTURE),
    ("chair",  "sees_button_face", MEDIA_FULLSCREEN,     UP, DOWN),
    ("chair",  "sees_moving",      MEDIA_PAGE, (60, 60)),
]
