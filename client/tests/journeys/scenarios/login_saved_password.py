"""An attendee logs in through the login dialog with "remember password", leaves, and logs in again with
the saved password.

The chair (admin) is logged in from the command line and watches the user list. The attendee (user1)
starts the program without arguments, fills the login dialog, ticks the remember-password box and logs in;
then closes the program with the toolbar's close button, confirming the exit question. Started again, the
dialog shows the name and a filled password field: the login button and the room page bring the attendee
back.
"""
from harness.journey import User
from harness.targets import (EXIT_QUESTION, LOGIN, LOGIN_BUTTON, LOGIN_PASSWORD, LOGIN_REMEMBER, LOGIN_USER,
                             MAIN, ROOM_LIST, ROOM_NEXT, ROOM_PAGE, TOOLBAR_CLOSE)

FIRST_ROOM = (40, 32)  # a point in the room list's first row

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950, login="none"),
}

STEPS = [
    # who         does             with                    expected
    ("attendee", "start",         "bare"),
    ("attendee", "sees",          LOGIN),
    ("attendee", "type_into",     LOGIN_USER,             "user1"),
    ("attendee", "type_into",     LOGIN_PASSWORD,         "user1"),
    ("attendee", "click",         LOGIN_REMEMBER),
    ("attendee", "click",         LOGIN_BUTTON),
    ("attendee", "sees",          ROOM_PAGE),
    ("attendee", "click",         ROOM_LIST,              FIRST_ROOM),
    ("attendee", "click",         ROOM_NEXT),
    ("attendee", "sees",          MAIN),
    ("chair",    "sees_user",     "user1"),
    ("attendee", "click",         TOOLBAR_CLOSE),
    ("attendee", "sees",          EXIT_QUESTION),
    ("attendee", "answer",        1),
    ("attendee", "ends"),
    ("chair",    "sees_no_user",  "user1"),
    # Again: the dialog remembers the name and the password.
    ("attendee", "start",         "bare"),
    ("attendee", "sees",          LOGIN_USER,             "user1"),
    ("attendee", "sees_filled",   LOGIN_PASSWORD),
    ("attendee", "click",         LOGIN_BUTTON),
    ("attendee", "sees",          ROOM_PAGE),
    ("attendee", "click",         ROOM_LIST,              FIRST_ROOM),
    ("attendee", "click",         ROOM_NEXT),
    ("attendee", "sees",          MAIN),
    ("chair",    "sees_user",     "user1"),
]
