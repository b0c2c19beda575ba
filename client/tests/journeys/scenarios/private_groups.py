"""The chair puts two attendees into a private chat group, breaks it up, then dismisses the conference.

The chair (admin) opens "Management/Create a chat group", ticks user1 and user2 in the list of users with the
keyboard (Space on the focused row) and presses OK: each attendee is told it entered the private talk. In
"Management/Manage chat groups" the chair sees the group with its two members and dismisses it: each
attendee is told it left the private talk. Last the chair dismisses the conference without closing the room:
every program ends.
"""
from harness.journey import User
from harness.targets import PROMPT, SYSTEM_PANE, SYSTEM_TAB, Win

USERS = {
    "chair": User("admin", code_page=936),
    "user1": User("user1", code_page=936),
    "user2": User("user2", code_page=950),
}

CREATE = Win("the create-chat-group dialog", {"cls": "#32770", "has": [1184, 1187]})
CREATE_USERS = CREATE.child("the list of free users", id=1184)
CREATE_OK = CREATE.child("the create button", id=1185)
MANAGE = Win("the chat-group manager", {"cls": "#32770", "has": [1204, 1206, 1207]})
MANAGE_GROUPS = MANAGE.child("the group list", id=1204)
MANAGE_MEMBERS = MANAGE.child("the member list", id=1206)
MANAGE_DISMISS = MANAGE.child("the dismiss-group button", id=1214)
MANAGE_OK = MANAGE.child("the manager's OK button", id=1185)
DISMISS_GROUP_QUESTION = PROMPT.child("the dismiss-group question", contains=("确定解散当前私聊组吗",))
DISMISS_QUESTION = PROMPT.child("the dismissal question", contains=("确定要解散会议吗",))
DISMISS_NOTICE = PROMPT.child("the dismissal notice", contains=("主席解散了会议", "主席解散了會議"))

STEPS = [
    # who      does          with                      expected
    ("chair", "sees_user",  "user1"),
    ("chair", "sees_user",  "user2"),
    ("user1", "click",      SYSTEM_TAB),
    ("user2", "click",      SYSTEM_TAB),
    ("chair", "menu",       "Management/Create a chat group"),
    ("chair", "sees_rows",  CREATE_USERS,             {"admin", "user1", "user2"}),
    ("chair", "click",      CREATE_USERS),
    ("chair", "key",        "home"),
    ("chair", "key",        "down"),
    ("chair", "key",        "space"),
    ("chair", "key",        "down"),
    ("chair", "key",        "space"),
    ("chair", "click",      CREATE_OK),
    ("user1", "sees",       SYSTEM_PANE,              "您进入了私聊"),
    ("user2", "sees",       SYSTEM_PANE,              "您進入了私聊"),
    ("chair", "menu",       "Management/Manage chat groups"),
    ("chair", "sees",       MANAGE_GROUPS,            "私聊组1"),
    ("chair", "sees_rows",  MANAGE_MEMBERS,           {"user1", "user2"}),
    ("chair", "click",      MANAGE_DISMISS),
    ("chair", "sees",       DISMISS_GROUP_QUESTION),
    ("chair", "answer",     1),
    ("user1", "sees",       SYSTEM_PANE,              "您退出了私聊"),
    ("user2", "sees",       SYSTEM_PANE,              "您退出了私聊"),
    ("chair", "sees_rows",  MANAGE_MEMBERS,           []),
    ("chair", "click",      MANAGE_OK),
    ("chair", "menu",       "Management/Dismiss"),
    ("chair", "sees",       DISMISS_QUESTION),
    ("chair", "answer",     1),
    ("user1", "sees",       DISMISS_NOTICE),
    ("user1", "ends"),
    ("user2", "ends"),
    ("chair", "ends"),
]
