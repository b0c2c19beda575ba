"""The chair picks a layout from the command panel with the keyboard, and opens the panel's second page.

The toolbar's window-layout button opens the command panel over the middle of the screen for five seconds:
the layouts as big buttons, the current one ("four windows") marked with a green frame. The right arrow
moves the mark to "nine windows" and leaves two more seconds; Enter picks it: the panel goes and the main
window shows nine video windows. The switch-display button opens the second page, what the main area
shows (the down arrow moves the mark and keeps it open two more seconds); Escape closes it and nothing
changes.
"""
from harness.journey import User
from harness.targets import (CMD_FOUR_WINDOWS, CMD_PANEL, LEFT_OF_BUTTON, TOOLBAR_SWITCH_DISPLAY,
                             TOOLBAR_WINDOW_LAYOUT, VIDEO_WINDOWS)

GREEN = "00ff00"

USERS = {
    "chair": User("admin", code_page=936),
}

STEPS = [
    # who       does          with                     expected
    ("chair",  "sees_count", VIDEO_WINDOWS,           4),
    # Opened, the current layout marked, then right and Enter: each key while the panel is still shown.
    ("chair",  "panel_keys", TOOLBAR_WINDOW_LAYOUT,   CMD_PANEL, ("right", "enter"),
     (CMD_FOUR_WINDOWS, LEFT_OF_BUTTON, GREEN, 2, 30)),
    ("chair",  "sees_not",   CMD_PANEL),
    ("chair",  "sees_count", VIDEO_WINDOWS,           9),
    ("chair",  "panel_keys", TOOLBAR_SWITCH_DISPLAY,  CMD_PANEL, ("down", "escape")),
    ("chair",  "sees_not",   CMD_PANEL),
    ("chair",  "sees_count", VIDEO_WINDOWS,           9),
]
