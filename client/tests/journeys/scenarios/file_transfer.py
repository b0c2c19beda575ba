"""One participant sends a file to another through the file window; the other accepts it and it arrives whole.

user1 (code page 936) opens "Functions/Send a file", clicks send, ticks user2 in the receiver picker, presses
OK and picks a file of 200,000 bytes in the system's open-file dialog. user2 (code page 950) sees the file
window come up with the offer, clicks accept; the file arrives byte for byte in user2's received-files folder,
user2's receive list ends with "received" and user1's send list with "uploaded".

Then user1 sends a second file with "select all" ticked and admin unticked again by hand: user2 is offered it
and receives it, admin is offered nothing (no file window comes up), and user1's send list has a row for user2
only.
"""
from harness.journey import User
from harness.targets import (FILE_ACCEPT, FILE_RECEIVE_LIST, FILE_SEND, FILE_SEND_LIST, FILE_WINDOW,
                             OPEN_FILE_DIALOG, RECEIVER_LIST, RECEIVER_OK, RECEIVER_PICKER, RECEIVER_SELECT_ALL)

USERS = {
    "sender": User("user1", code_page=936, file_send=True),
    "receiver": User("user2", code_page=950, file_send=True),
    "left_out": User("admin", code_page=936, file_send=True),
}

STEPS = [
    # who         does             with                         expected
    ("sender",   "sees_user",     "user2"),
    ("sender",   "sees_user",     "admin"),
    ("receiver", "sees_user",     "user1"),
    ("sender",   "put_file",      "outbox\\plan.bin",           200000),
    ("sender",   "menu",          "Functions/Send a file"),
    ("sender",   "sees",          FILE_WINDOW),
    ("sender",   "click",         FILE_SEND),
    ("sender",   "sees",          RECEIVER_LIST,               "user2"),
    ("sender",   "click",         RECEIVER_LIST,               (60, 8)),
    ("sender",   "key",           "space"),
    ("sender",   "click",         RECEIVER_OK),
    ("sender",   "sees",          OPEN_FILE_DIALOG),
    ("sender",   "choose_file",   "outbox\\plan.bin"),
    ("sender",   "sees_not",      RECEIVER_PICKER),
    ("sender",   "sees",          FILE_SEND_LIST,              "plan.bin\tuser2\t200 k\t等待对方接收"),
    ("receiver", "sees",          FILE_RECEIVE_LIST,           "plan.bin\tuser1\t200 k\t等待您接收"),
    ("receiver", "click",         FILE_ACCEPT),
    ("receiver", "sees_file",     "receivefile\\plan.bin",     "sender", "outbox\\plan.bin"),
    ("receiver", "sees",          FILE_RECEIVE_LIST,           "接收完成"),
    ("sender",   "sees",          FILE_SEND_LIST,              "上传完成"),
    # Select all, then admin (the second row: names descending) unticked by hand.
    ("sender",   "put_file",      "outbox\\notes.bin",          30000),
    ("sender",   "click",         FILE_SEND),
    ("sender",   "sees",          RECEIVER_LIST,               "admin"),
    ("sender",   "click",         RECEIVER_SELECT_ALL),
    ("sender",   "click",         RECEIVER_LIST,               (60, 8)),
    ("sender",   "key",           "down"),
    ("sender",   "key",           "space"),
    ("sender",   "click",         RECEIVER_OK),
    ("sender",   "sees",          OPEN_FILE_DIALOG),
    ("sender",   "choose_file",   "outbox\\notes.bin"),
    ("sender",   "sees_not",      RECEIVER_PICKER),
    ("receiver", "sees",          FILE_RECEIVE_LIST,           "notes.bin\tuser1\t30 k\t等待您接收"),
    ("receiver", "click",         FILE_ACCEPT),
    ("receiver", "sees_file",     "receivefile\\notes.bin",    "sender", "outbox\\notes.bin"),
    ("sender",   "sees_rows",     FILE_SEND_LIST,              [("plan.bin", "user2"), ("notes.bin", "user2")]),
    ("left_out", "sees_not",      FILE_WINDOW),
]
