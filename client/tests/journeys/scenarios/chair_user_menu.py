"""The chair grants and takes the right to speak from the user list's context menu, then removes the user.

The chair (admin) right-clicks user1's row in the user list: the menu's second item gives the right to
speak, and both clients show user1 speaking; the same item again takes it back. The last item, confirmed in
its question, removes user1, whose program tells the user so and ends; the chair's list no longer holds user1.
"""
from harness.journey import User
from harness.targets import PROMPT

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

GIVE_OR_TAKE_SPEECH = 2   # "Remote settings", then the speak item
REMOVE = -1               # the last item

STEPS = [
    # who         does                 with                         expected
    ("chair",    "sees_user",         "user1"),
    ("chair",    "user_menu",         "user1", GIVE_OR_TAKE_SPEECH),
    ("chair",    "sees_user_icon",    "user1", "speaking"),
    ("attendee", "sees_user_icon",    "user1", "speaking"),
    ("chair",    "user_menu",         "user1", GIVE_OR_TAKE_SPEECH),
    ("chair",    "sees_user_icon_not", "user1", "speaking"),
    ("attendee", "sees_user_icon_not", "user1", "speaking"),
    ("chair",    "user_menu",         "user1", REMOVE),
    ("chair",    "sees",              PROMPT),
    ("chair",    "answer",            1),
    ("attendee", "sees",              PROMPT),
    ("attendee", "answer",            1),
    ("attendee", "ends"),
    ("chair",    "sees_no_user",      "user1"),
]
