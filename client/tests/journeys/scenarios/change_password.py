"""user1 changes its password through "System/Change password"; the new password then logs in.

The dialog refuses empty fields and two new passwords that differ (in letter case only, too) with their
messages; a repeated password with a trailing space is taken, the server's answer says the password was
changed, and a second start of the program logs user1 in with the new password.
"""
from harness.journey import User
from harness.targets import (CHANGE_PASSWORD, CHANGE_PASSWORD_OK, MAIN, NEW_PASSWORD, OLD_PASSWORD, PROMPT,
                             REPEAT_PASSWORD)

USERS = {
    "user": User("user1", code_page=936),
    "again": User("user1", password="newpass1", code_page=936, login="none"),
}


def message(text):
    return PROMPT.child("the message %r" % text, contains=text)


STEPS = [
    # who       does          with                          expected
    ("user",  "menu",       "System/Change password"),
    ("user",  "sees",       CHANGE_PASSWORD),
    ("user",  "click",      CHANGE_PASSWORD_OK),
    ("user",  "sees",       message("请输入旧密码")),
    ("user",  "answer",     1),
    ("user",  "type_into",  OLD_PASSWORD,                 "user1"),
    ("user",  "type_into",  NEW_PASSWORD,                 "newpass1"),
    ("user",  "type_into",  REPEAT_PASSWORD,              "NewPass1"),
    ("user",  "click",      CHANGE_PASSWORD_OK),
    ("user",  "sees",       message("两次输入的新密码不一致")),
    ("user",  "answer",     1),
    ("user",  "type_into",  REPEAT_PASSWORD,              "newpass1 "),
    ("user",  "click",      CHANGE_PASSWORD_OK),
    ("user",  "sees",       message("密码已修改")),
    ("user",  "answer",     1),
    ("user",  "sees_not",   CHANGE_PASSWORD),
    ("again", "start"),
    ("again", "sees",       MAIN),
]
