"""The chair calls the roll, sets the video cycle interval, and keeps a room address book.

Three users enter the room; user2 leaves through "System/Exit". The chair opens "Management/Roll call": the
list shows itself and user1 present, then user2 absent, each with the icon of its role and presence; the chair
exports it into a text file (the save dialog answered with a file of its program folder), whose lines name each
user with role and presence, and hides the list. In "System/Recording path" the chair types the interval 501: a
message refuses it and the settings stay open; 20 is kept, and reopening the settings shows 20, also after the
chair's program is started again.
The chair's client INI holds two rooms in its address book: the book's window (which no menu shows) lists
them.
"""
from harness.journey import User
from harness.targets import (MAIN, INTERVAL_RANGE_MESSAGE, LOCAL_SETTINGS, LOCAL_SETTINGS_CANCEL,
                             LOCAL_SETTINGS_INTERVAL, LOCAL_SETTINGS_OK, ROLL_CALL, ROLL_CALL_EXPORT,
                             ROLL_CALL_HIDE, ROLL_CALL_LIST, ROOM_BOOK_LIST, EXIT_QUESTION)

ROOMS = {
    "RoomCount": 2,
    "RoomName0": "East", "RoomIP0": "10.0.0.1", "RoomID0": 7, "UserName0": "ann", "UserPassw0": "pw",
    "PromptMsg0": "Welcome",
    "RoomName1": "West", "RoomIP1": "10.0.0.2", "RoomID1": 8,
}

USERS = {
    "chair": User("admin", code_page=936, ini={"appinfo": {"usecall": 1}, "RoomConfig": ROOMS}),
    "attendee": User("user1", code_page=950),
    "leaver": User("user2", code_page=936),
}

# The exported lines: name, role, presence (主席用户/普通用户, 出席/缺席), in the chair's code page.
ATTENDANCE = ["admin  主席用户  出席", "user1  普通用户  出席", "user2  普通用户  缺席"]

STEPS = [
    # who         does                      with                                 expected
    ("chair",    "sees_user",              "user1"),
    ("chair",    "sees_user",              "user2"),
    ("leaver",   "menu",                   "System/Exit"),
    ("leaver",   "sees",                   EXIT_QUESTION),
    ("leaver",   "answer",                 1),
    ("leaver",   "ends"),
    ("chair",    "sees_no_user",           "user2"),
    ("chair",    "menu",                   "Management/Roll call"),
    ("chair",    "sees",                   ROLL_CALL),
    ("chair",    "sees_rows",              ROLL_CALL_LIST,                      ["admin", "user1", "user2"], [0, 1, 4]),
    ("chair",    "sees_drawn",             ROLL_CALL_LIST),
    ("chair",    "click",                  ROLL_CALL_EXPORT),
    ("chair",    "choose_file",            "attendance.txt"),
    ("chair",    "sees_file_lines",        "attendance.txt",                    ATTENDANCE),
    ("chair",    "click",                  ROLL_CALL_HIDE),
    ("chair",    "sees_not",               ROLL_CALL),
    ("chair",    "menu",                   "System/Recording path"),
    ("chair",    "sees",                   LOCAL_SETTINGS_INTERVAL,             "6"),
    ("chair",    "type_into",              LOCAL_SETTINGS_INTERVAL,             "501"),
    ("chair",    "click",                  LOCAL_SETTINGS_OK),
    ("chair",    "sees",                   INTERVAL_RANGE_MESSAGE),
    ("chair",    "answer",                 1),
    ("chair",    "sees",                   LOCAL_SETTINGS),
    ("chair",    "type_into",              LOCAL_SETTINGS_INTERVAL,             "20"),
    ("chair",    "click",                  LOCAL_SETTINGS_OK),
    ("chair",    "sees_not",               LOCAL_SETTINGS),
    ("chair",    "menu",                   "System/Recording path"),
    ("chair",    "sees",                   LOCAL_SETTINGS_INTERVAL,             "20"),
    ("chair",    "click",                  LOCAL_SETTINGS_CANCEL),
    ("chair",    "sees_not",               LOCAL_SETTINGS),
    ("chair",    "sees_rows",              ROOM_BOOK_LIST,                      [("East", "10.0.0.1", "7", "ann", "******", "Welcome"),
                                                                                 ("West", "10.0.0.2", "8", "", "", "")]),
    ("chair",    "menu",                   "System/Exit"),
    ("chair",    "sees",                   EXIT_QUESTION),
    ("chair",    "answer",                 1),
    ("chair",    "ends"),
    ("chair",    "start"),
    ("chair",    "sees",                   MAIN),
    ("chair",    "menu",                   "System/Recording path"),
    ("chair",    "sees",                   LOCAL_SETTINGS_INTERVAL,             "20"),
    ("chair",    "click",                  LOCAL_SETTINGS_CANCEL),
]
