"""A file offered to a client in a prefix as tools/run makes it comes up on the display, painted; an offer
waiting when a connection breaks ends on both sides.

user1 runs in a plain prefix (booted with "wineboot -i", Wine's stand-alone tray window holding the program's
tray icon), user2 in a journey's own prefix (no tray window); neither does anything after logging in. The
chair sends both a file: each one's file window comes up with the offer in its receive list, and its blue
title bar is read from the X display outside Wine (the picture tools/screenshot takes), where the window
had shown as a black rectangle.

Then the servers' console cuts user1's connection while the offer waits: the chair sees user1 leave and its
send row says that the receiver left; user1, back in the room, has the offer ended, not waiting for an answer
nobody takes. user2's offer still waits. The chair's connection is cut next: user2 sees the sender leave and its
offer ends; the chair, back in the room, has its row for user2 ended as the receiver's leave ends it.
"""
from harness.journey import User
from harness.targets import (FILE_ACCEPT, FILE_RECEIVE_LIST, FILE_SEND, FILE_SEND_LIST, FILE_WINDOW,
                             OPEN_FILE_DIALOG, RECEIVER_LIST, RECEIVER_OK, RECEIVER_PICKER, RECEIVER_SELECT_ALL,
                             SYSTEM_PANE, SYSTEM_TAB)

USERS = {
    "chair": User("admin", code_page=936, file_send=True),
    "plain": User("user1", code_page=936, file_send=True, plain_prefix=True),
    "lean": User("user2", code_page=936, file_send=True),
}

TITLE_BLUE = "3c75c0"   # the file window's title bar, 10 pixels below its top edge

STEPS = [
    # who       does                      with                         expected
    ("chair",  "sees_user",              "user1"),
    ("chair",  "sees_user",              "user2"),
    # The system messages, where each reads that it is connected again, before the file windows cover them.
    ("chair",  "click",                  SYSTEM_TAB),
    ("plain",  "click",                  SYSTEM_TAB),
    ("chair",  "put_file",               "outbox\\plan.bin",           20000),
    ("chair",  "menu",                   "Functions/Send a file"),
    ("chair",  "sees",                   FILE_WINDOW),
    ("chair",  "click",                  FILE_SEND),
    ("chair",  "sees",                   RECEIVER_LIST,               "user2"),
    ("chair",  "click",                  RECEIVER_SELECT_ALL),
    ("chair",  "click",                  RECEIVER_OK),
    ("chair",  "sees",                   OPEN_FILE_DIALOG),
    ("chair",  "choose_file",            "outbox\\plan.bin"),
    ("chair",  "sees_not",               RECEIVER_PICKER),
    ("plain",  "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin"),
    ("plain",  "sees_colour_on_display", FILE_WINDOW,                 (0.5, 10),  TITLE_BLUE),
    ("lean",   "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin"),
    ("lean",   "sees_colour_on_display", FILE_WINDOW,                 (0.5, 10),  TITLE_BLUE),
    # user1's connection is cut while the offer waits.
    ("chair",  "server_command",         "drop user1"),
    ("chair",  "sees",                   FILE_SEND_LIST,              "plan.bin\tuser1\t20 k\t接收者已离开"),
    ("plain",  "sees",                   SYSTEM_PANE,                 "重新连接服务器成功"),
    ("plain",  "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin\t20 k\t发送者已取消"),
    ("plain",  "sees_disabled",          FILE_ACCEPT),
    ("lean",   "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin\t20 k\t等待您接收"),
    # The chair's connection is cut while its offer to user2 waits.
    ("chair",  "server_command",         "drop admin"),
    ("lean",   "sees",                   FILE_RECEIVE_LIST,           "plan.bin\tadmin\t20 k\t发送者已取消"),
    ("lean",   "sees_disabled",          FILE_ACCEPT),
    ("chair",  "sees",                   SYSTEM_PANE,                 "重新连接服务器成功"),
    ("chair",  "sees",                   FILE_SEND_LIST,              "plan.bin\tuser2\t20 k\t接收者已离开"),
]
