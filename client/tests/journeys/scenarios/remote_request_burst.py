"""A burst of remote-control requests leaves the question readable and answerable, a file offered meanwhile too.

The chair (admin) asks user1 for remote control once, and the servers relay that request sixty times over (a
client or a network repeating one message). user1's program asks once: the question shows its text, painted
(not a black box), while the rest of the burst comes in. The chair sends user1 a file meanwhile: the offer
reaches user1's file window and the question stays painted. user1 answers no with the question's button: the chair
reads the refusal, once, and the question does not come back.
"""
from harness.journey import User
from harness.targets import (FILE_RECEIVE_LIST, FILE_SEND, FILE_WINDOW, OPEN_FILE_DIALOG, PROMPT_BOX,
                             RECEIVER_LIST, RECEIVER_OK, RECEIVER_PICKER, REMOTE_QUESTION, SYSTEM_PANE,
                             SYSTEM_TAB)

USERS = {
    "chair": User("admin", code_page=936, file_send=True),
    "helped": User("user1", code_page=950, file_send=True),
}

REQUEST_CONTROL = 4   # "Remote settings", speak, presenter, then "Request remote control"
NO = 2                # the question's second button

STEPS = [
    # who       does              with                                   expected
    ("chair",  "sees_user",      "user1"),
    ("chair",  "click",          SYSTEM_TAB),
    ("chair",  "put_file",       "outbox\\plan.bin",                    20000),
    ("chair",  "server_command", "repeat admin 60"),
    ("chair",  "user_menu",      "user1", REQUEST_CONTROL),
    ("helped", "sees",           REMOTE_QUESTION,                       "admin"),
    ("helped", "sees_drawn",     PROMPT_BOX,                            4),
    ("chair",  "menu",           "Functions/Send a file"),
    ("chair",  "sees",           FILE_WINDOW),
    ("chair",  "click",          FILE_SEND),
    ("chair",  "sees",           RECEIVER_LIST,                         "user1"),
    ("chair",  "click",          RECEIVER_LIST,                         (60, 8)),
    ("chair",  "key",            "space"),
    ("chair",  "click",          RECEIVER_OK),
    ("chair",  "sees",           OPEN_FILE_DIALOG),
    ("chair",  "choose_file",    "outbox\\plan.bin"),
    ("chair",  "sees_not",       RECEIVER_PICKER),
    ("helped", "sees",           FILE_RECEIVE_LIST,                     "plan.bin\tadmin"),
    ("helped", "sees_drawn",     PROMPT_BOX,                            4),
    ("helped", "sees",           REMOTE_QUESTION,                       "請求遠端控制您的桌面"),
    ("helped", "answer",         NO),
    ("chair",  "sees",           SYSTEM_PANE,                           "user1 拒绝了远程控制"),
    ("helped", "sees_not",       REMOTE_QUESTION),
    ("chair",  "sees_lines",     SYSTEM_PANE,                           1, "user1 拒绝了远程控制"),
]
