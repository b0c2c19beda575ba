"""The chair asks a participant for remote assistance: refused, then accepted, seen and typed into, ended by either side.

The chair (admin) picks "Request remote control" in user1's context menu; user1's program asks whether to
allow it and user1 says no: the chair reads the refusal and no viewer opens. Asked again, user1 says yes: the
chair's viewer opens full screen with user1's desktop in it (a green window over user1's user list shows in
the chair's viewer at the same place), and the keys the chair presses in the viewer land in a text field on
user1's desktop. The chair ends it
with the control bar's close button: user1's float button goes. Asked a third time and accepted, user1 ends it
with the float button: the chair reads that user1 stopped it and the viewer closes.
"""
from harness.journey import User
from harness.targets import (FLOAT_BUTTON, FLOAT_BUTTON_END, REMOTE_BAR_CLOSE, REMOTE_QUESTION, REMOTE_VIEWER,
                             SYSTEM_PANE, SYSTEM_TAB, USER_LIST)

USERS = {
    "chair": User("admin", code_page=936),
    "helped": User("user1", code_page=950),
}

REQUEST_CONTROL = 4   # "Remote settings", speak, presenter, then "Request remote control"
YES, NO = 1, 2        # the question's buttons
GREEN = "20c040"

STEPS = [
    # who       does                  with                                    expected
    ("chair",  "sees_user",          "user1"),
    ("chair",  "click",              SYSTEM_TAB),
    ("chair",  "user_menu",          "user1", REQUEST_CONTROL),
    ("helped", "sees",               REMOTE_QUESTION),
    ("helped", "answer",             NO),
    ("chair",  "sees",               SYSTEM_PANE,                            "user1 拒绝了远程控制"),
    ("chair",  "sees_not",           REMOTE_VIEWER),
    ("chair",  "user_menu",          "user1", REQUEST_CONTROL),
    ("helped", "sees",               REMOTE_QUESTION),
    ("helped", "answer",             YES),
    ("helped", "sees",               FLOAT_BUTTON),
    ("helped", "shows_colour_window", USER_LIST,                             GREEN),
    ("helped", "shows_note_window",  900, 940, 320, 40),
    ("chair",  "sees",               SYSTEM_PANE,                            "user1 接受了远程控制"),
    ("chair",  "sees",               REMOTE_VIEWER),
    ("chair",  "sees_colour_where",  "helped", USER_LIST,                    GREEN),
    ("chair",  "click",              REMOTE_VIEWER),
    ("chair",  "key",                "q"),
    ("chair",  "key",                "l"),
    ("chair",  "key",                "r"),
    ("helped", "sees_note",          "qlr"),
    ("chair",  "click",              REMOTE_BAR_CLOSE),
    ("chair",  "sees_not",           REMOTE_VIEWER),
    ("helped", "sees_not",           FLOAT_BUTTON),
    ("chair",  "user_menu",          "user1", REQUEST_CONTROL),
    ("helped", "sees",               REMOTE_QUESTION),
    ("helped", "answer",             YES),
    ("chair",  "sees",               REMOTE_VIEWER),
    ("helped", "click",              FLOAT_BUTTON_END),
    ("chair",  "sees",               SYSTEM_PANE,                            "user1 停止了远程控制"),
    ("chair",  "sees_not",           REMOTE_VIEWER),
    ("helped", "sees_not",           FLOAT_BUTTON),
]
