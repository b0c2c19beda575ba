"""A client whose connection is cut, and both clients after the servers crash, come back into the room.

user1 takes the chair with the room's chair password, the presenter role and the right to speak. The
servers' console cuts user2's connection ("drop user2"): user1 sees user2 leave and come back, user2 reads
that it is connected again. Then Servers.exe crashes: both clients show the reconnect notice until it runs
again, and user1 comes back as chair, presenter and speaker. After a second crash user2 leaves from the
notice's button: its program ends without the exit question.
"""
from harness.journey import User
from harness.targets import (PASSWORD_FIELD, PASSWORD_OK, PASSWORD_PROMPT, RECONNECT_BUTTON, RECONNECT_NOTICE,
                             RECONNECT_TEXT, SYSTEM_PANE, SYSTEM_TAB)

USERS = {
    "first": User("user1", code_page=936),
    "second": User("user2", code_page=950),
}

STEPS = [
    # who        does                  with                                    expected
    ("first",  "sees_user",          "user2"),
    ("second", "sees_user",          "user1"),
    ("first",  "menu",               "Management/Apply for the chair"),
    ("first",  "sees",               PASSWORD_PROMPT),
    ("first",  "type_into",          PASSWORD_FIELD,                         "chair"),
    ("first",  "click",              PASSWORD_OK),
    ("second", "sees_user_icon",     "user1", "chair"),
    ("first",  "menu",               "Functions/Presenter"),
    ("second", "sees_user_icon",     "user1", "presenter"),
    ("first",  "menu",               "Functions/Speak"),
    ("second", "sees_user_icon",     "user1", "speaking"),
    # user2's connection is cut: user1 reads that user2 left, and sees user2 back.
    ("first",  "click",              SYSTEM_TAB),
    ("second", "click",              SYSTEM_TAB),
    ("first",  "server_command",     "drop user2"),
    ("first",  "sees",               SYSTEM_PANE,                            "离开会议"),
    ("first",  "sees_user",          "user2"),
    ("second", "sees",               SYSTEM_PANE,                            "重新連線伺服器成功"),
    ("second", "sees_user",          "user1"),
    # The servers crash: both clients show the notice, and come back once the servers run again.
    ("first",  "stop_servers"),
    ("second", "sees",               RECONNECT_TEXT,                         "與伺服器斷開連線,正在重連"),
    ("first",  "sees",               RECONNECT_TEXT,                         "与服务器断开连接,正在重连"),
    ("first",  "start_servers"),
    ("first",  "sees_user",          "user2"),
    ("second", "sees_user",          "user1"),
    ("second", "sees_user_icon",     "user1", "chair"),
    ("second", "sees_user_icon",     "user1", "presenter"),
    ("second", "sees_user_icon",     "user1", "speaking"),
    ("second", "sees_not",           RECONNECT_NOTICE),
    # A second crash: user2 leaves from the notice without being asked.
    ("first",  "stop_servers"),
    ("second", "sees",               RECONNECT_NOTICE),
    ("second", "click",              RECONNECT_BUTTON),
    ("second", "ends"),
    ("first",  "start_servers"),
    ("first",  "sees_no_user",       "user2"),
    ("first",  "sees_user_icon",     "user1", "chair"),
]
