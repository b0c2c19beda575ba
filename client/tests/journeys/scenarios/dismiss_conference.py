"""The chair dismisses the conference through the menu bar and closes the room; every client ends.

The chair (admin) picks "Management/Dismiss": the question asks whether to dismiss and offers a box to close
the conference room too. The chair ticks the box and answers OK: the attendee (user1) sees the dismissal
notice, which closes by itself, and its program ends; the chair is told that the room is closed, answers,
and its program ends as well.
"""
from harness.journey import User
from harness.targets import PROMPT

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

DISMISS_QUESTION = PROMPT.child("the dismissal question", contains=("确定要解散会议吗", "確定要解散會議嗎",
                                                                  "Dismiss the conference?"))
CLOSE_ROOM_BOX = PROMPT.child("the close-the-room box", id=1107)
DISMISS_NOTICE = PROMPT.child("the dismissal notice", contains=("主席解散了会议", "主席解散了會議",
                                                              "The chair dismissed the conference"))
ROOM_CLOSED = PROMPT.child("the room-closed prompt", contains=("会议室已经解散",))

STEPS = [
    # who         does          with                       expected
    ("attendee", "sees_user",  "admin"),
    ("chair",    "sees_user",  "user1"),
    ("chair",    "menu",       "Management/Dismiss"),
    ("chair",    "sees",       DISMISS_QUESTION),
    ("chair",    "click",      CLOSE_ROOM_BOX),
    ("chair",    "answer",     1),
    ("attendee", "sees",       DISMISS_NOTICE),
    ("attendee", "ends"),
    ("chair",    "sees",       ROOM_CLOSED),
    ("chair",    "answer",     1),
    ("chair",    "ends"),
]
