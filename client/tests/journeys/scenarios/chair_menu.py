"""The chair picks every item of its toolbar menus that a peer can see the effect of, through the menu bar.

The chair (admin) speaks and gives it up, takes the presenter role and gives it up ("Functions"), locks and
unlocks the conference and gives up the chair ("Management"): the attendee (user1) sees each in its user
list or among its system messages. Last, "System/Exit" with its question ends the chair's program.
"""
from harness.journey import User
from harness.targets import EXIT_QUESTION, SYSTEM_PANE, SYSTEM_TAB

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

STEPS = [
    # who         does                  with                                    expected
    ("attendee", "sees_user",          "admin"),
    ("chair",    "menu",               "Functions/Speak"),
    ("attendee", "sees_user_icon",     "admin", "speaking"),
    ("chair",    "menu",               "Functions/Give up speaking"),
    ("attendee", "sees_user_icon_not", "admin", "speaking"),
    ("chair",    "menu",               "Functions/Presenter"),
    ("attendee", "sees_user_icon",     "admin", "presenter"),
    ("chair",    "menu",               "Functions/Give up presenter"),
    ("attendee", "sees_user_icon_not", "admin", "presenter"),
    ("attendee", "click",              SYSTEM_TAB),
    ("chair",    "menu",               "Management/Lock"),
    ("attendee", "sees",               SYSTEM_PANE,                            "會議已鎖定"),
    ("chair",    "menu",               "Management/Unlock"),
    ("attendee", "sees",               SYSTEM_PANE,                            "會議已解鎖"),
    ("chair",    "menu",               "Management/Give up the chair"),
    ("attendee", "sees_user_icon",     "admin", "attendee"),
    ("chair",    "menu",               "System/Exit"),
    ("chair",    "sees",               EXIT_QUESTION),
    ("chair",    "answer",             1),
    ("chair",    "ends"),
    ("attendee", "sees_no_user",       "admin"),
]
