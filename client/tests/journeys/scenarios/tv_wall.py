"""The chair configures a TV-wall terminal: the terminal's screens come up, the chair fills the first screen
with the free videos, changes the cycle time and applies; the terminal's log shows the screens it was sent.

A TV-wall terminal (the stand-in TVTerminal.exe, logged in as user1 in a Wine prefix of its own) reports two
screens: four windows and nine windows. The chair opens "Management/TV-wall terminals": the dialog shows the
terminal and two screen buttons. The chair shows the second screen, goes back to the first, connects all
videos (confirming the question): the terminal gets both screens, 404 bytes. A click on the second cell opens
the video picker, which lists the chair's placed camera; the chair makes the cell cycle. A cycle time of 4 seconds is
refused with the range message; 30 is applied and the terminal logs it for each screen. OK closes the dialog.
"""
from harness.journey import User
from harness.targets import (INTERVAL_RANGE_MESSAGE, PROMPT, TV_WALL, TV_WALL_APPLY, TV_WALL_CONNECT_ALL,
                             TV_WALL_CYCLE_TIME, TV_WALL_OK, TV_WALL_SCREEN_2, TV_WALL_SCREEN_3,
                             TV_WALL_TERMINAL, TV_VIDEO, TV_VIDEO_CYCLE, TV_VIDEO_LIST, TV_VIDEO_OK)

USERS = {
    "chair": User("admin", code_page=936),
    "wall": User("user1", code_page=936, login="none"),
}

# The second cell of the first screen's four, inside the preview (25, 85, 750 x 480 in the dialog).
SECOND_CELL = (25 + 375 + 100, 85 + 100)
TV_WALL_SCREEN_1 = TV_WALL.child("the first screen's button", id=2050)
CONNECT_QUESTION = PROMPT.child("the connect-all question", contains=("连接所有视频",))

STEPS = [
    # who      does              with                          expected
    ("wall",  "start_terminal", [{"Layout": 4, "Cycle": 20}, {"Layout": 9, "Cycling": "1,0,1"}]),
    ("wall",  "terminal_logs",  "announced to everyone"),
    ("chair", "menu",           "Management/TV-wall terminals"),
    ("wall",  "terminal_logs",  "report of 2 screens"),
    ("chair", "sees",           TV_WALL),
    ("chair", "sees",           TV_WALL_TERMINAL,             "user1"),
    ("chair", "sees",           TV_WALL_CYCLE_TIME,           "20"),
    ("chair", "sees_not",       TV_WALL_SCREEN_3),
    ("chair", "click",          TV_WALL_SCREEN_2),
    ("chair", "click",          TV_WALL_SCREEN_1),
    ("chair", "click",          TV_WALL_CONNECT_ALL),
    ("chair", "sees",           CONNECT_QUESTION),
    ("chair", "answer",         1),
    ("wall",  "terminal_logs",  ": 404 bytes, 2 screens"),
    ("wall",  "terminal_logs",  "screen 1: layout 4 full -1 cycle 20 cells 1="),
    ("chair", "click",          TV_WALL,                      SECOND_CELL),
    ("chair", "sees",           TV_VIDEO),
    ("chair", "sees_rows",      TV_VIDEO_LIST,                ["admin" + " " * 15 + "(屏幕1，窗口1)"]),
    ("chair", "click",          TV_VIDEO_CYCLE),
    ("chair", "click",          TV_VIDEO_OK),
    ("chair", "sees_not",       TV_VIDEO),
    ("chair", "type_into",      TV_WALL_CYCLE_TIME,           "4"),
    ("chair", "click",          TV_WALL_APPLY),
    ("chair", "sees",           INTERVAL_RANGE_MESSAGE),
    ("chair", "answer",         1),
    ("chair", "type_into",      TV_WALL_CYCLE_TIME,           "30"),
    ("chair", "click",          TV_WALL_APPLY),
    ("wall",  "terminal_logs",  "screen 2: layout 9 full -1 cycle 30 cells 1=0* 3=0*"),
    ("wall",  "terminal_logs",  "screen 1: layout 4 full -1 cycle 30 cells 1=8 2=0*"),
    ("chair", "click",          TV_WALL_OK),
    ("chair", "sees_not",       TV_WALL),
]
