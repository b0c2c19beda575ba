"""Two clients log in from the command line and chat both ways, each in its own code page.

The chair (admin) runs in code page 936, the attendee (user1) in 950. Each types a line into the chat input
line and sends it with Enter; the other reads it in its chat pane, under a header naming the sender.
"""
from harness.journey import User
from harness.targets import CHAT_INPUT, CHAT_PANE

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

HELLO = "Hello 你好，世界"
ANSWER = "早安 from user1"

STEPS = [
    # who         does           with                  expected
    ("chair",    "sees_user",   "user1"),
    ("attendee", "sees_user",   "admin"),
    ("chair",    "type_into",   CHAT_INPUT,           HELLO),
    ("chair",    "key",         "enter"),
    ("chair",    "sees",        CHAT_PANE,            HELLO),
    ("attendee", "sees",        CHAT_PANE,            HELLO),
    ("attendee", "sees",        CHAT_PANE,            "admin"),
    ("attendee", "type_into",   CHAT_INPUT,           ANSWER),
    ("attendee", "key",         "enter"),
    ("chair",    "sees",        CHAT_PANE,            ANSWER),
    ("chair",    "sees",        CHAT_PANE,            "user1"),
]
