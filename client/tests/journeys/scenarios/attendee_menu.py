"""An attendee picks every item of its toolbar menus that a peer can see the effect of, through the menu bar.

The attendee (user1) opens "Functions" on the menu bar and picks "Speak": the chair sees user1 applying to
speak; "Give up speaking" ends that. "Presenter" makes user1 apply for the presenter role, "Give up
presenter" withdraws it. "System/Exit" asks first: Cancel keeps the program, OK ends it and the chair's
list no longer holds user1.
"""
from harness.journey import User
from harness.targets import EXIT_QUESTION

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

STEPS = [
    # who         does                  with                                    expected
    ("chair",    "sees_user",          "user1"),
    ("attendee", "menu",               "Functions/Speak"),
    ("chair",    "sees_user_icon",     "user1", "applying to speak"),
    ("attendee", "sees_user_icon",     "user1", "applying to speak"),
    ("attendee", "menu",               "Functions/Give up speaking"),
    ("chair",    "sees_user_icon_not", "user1", "applying to speak"),
    ("attendee", "menu",               "Functions/Presenter"),
    ("chair",    "sees_user_icon",     "user1", "applying for presenter"),
    ("attendee", "menu",               "Functions/Give up presenter"),
    ("chair",    "sees_user_icon_not", "user1", "applying for presenter"),
    ("attendee", "menu",               "System/Exit"),
    ("attendee", "sees",               EXIT_QUESTION),
    ("attendee", "answer",             2),
    ("attendee", "runs"),
    ("attendee", "menu",               "System/Exit"),
    ("attendee", "sees",               EXIT_QUESTION),
    ("attendee", "answer",             1),
    ("attendee", "ends"),
    ("chair",    "sees_no_user",       "user1"),
]
