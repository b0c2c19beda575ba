"""The chair goes full screen from the menu bar and back through the full-screen bar.

"Layout/Full screen" lays the main window over the whole screen and hides the toolbar; the full-screen bar
shows at the top centre and slides up out of sight a second later, leaving its lower edge. Pointing at that
edge brings it back down; its leave button brings the toolbar back and the bar goes.
"""
from harness.journey import User
from harness.targets import FULLSCREEN_BAR, FULLSCREEN_LEAVE, TOOLBAR_MENUBAR

USERS = {
    "chair": User("admin", code_page=936),
}

STEPS = [
    # who       does                        with                         expected
    ("chair",  "sees",                     TOOLBAR_MENUBAR),
    ("chair",  "menu",                     "Layout/Full screen"),
    ("chair",  "sees",                     FULLSCREEN_LEAVE,            "退出全屏"),
    ("chair",  "sees_not",                 TOOLBAR_MENUBAR),
    ("chair",  "pause",                    2),
    ("chair",  "point_at",                 FULLSCREEN_BAR,              (140, 28)),
    ("chair",  "sees_colour",              FULLSCREEN_BAR,              (100, 15), "e4f2f5"),
    ("chair",  "click",                    FULLSCREEN_LEAVE),
    ("chair",  "sees",                     TOOLBAR_MENUBAR),
    ("chair",  "sees_not",                 FULLSCREEN_LEAVE),
]
