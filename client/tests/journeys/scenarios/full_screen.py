"""The chair goes full screen from the menu bar and back.

"Layout/Full screen" lays the main window over the whole screen and hides the toolbar; the full-screen bar
shows at the top centre with its leave button, and slides up out of sight a second later. Escape, which a
chair may use, leaves full screen: the toolbar comes back and the bar goes.

Under Wine a window that covers the screen holds the pointer and puts it back in the middle of the screen,
so a journey cannot rest the mouse on the retracted bar's edge; the bar's own mouse handling and its leave
button are tested with real input in windowpanels_gui_tests and the frame's tests.
"""
from harness.journey import User
from harness.targets import FULLSCREEN_LEAVE, TOOLBAR_MENUBAR

USERS = {
    "chair": User("admin", code_page=936),
}

STEPS = [
    # who       does        with                  expected
    ("chair",  "sees",     TOOLBAR_MENUBAR),
    ("chair",  "menu",     "Layout/Full screen"),
    ("chair",  "sees",     FULLSCREEN_LEAVE,     "退出全屏"),
    ("chair",  "sees_not", TOOLBAR_MENUBAR),
    ("chair",  "key",      "escape"),
    ("chair",  "sees",     TOOLBAR_MENUBAR),
    ("chair",  "sees_not", FULLSCREEN_LEAVE),
]
