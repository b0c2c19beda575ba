"""The chair records the conference while the attendee chats and the layout changes, then deletes one
recording and plays the other.

The chair (admin) picks "Functions/Record": the toolbar's record button now offers to stop. The attendee
(user1) says a line in the chat; the chair takes the presenter role and switches to sixteen windows. "Functions/
Stop recording" ends the file; a second, short recording follows. "System/Open the player" opens the
recordings list with both ".vrf" files: the chair deletes the first (one is left), then opens the list again,
picks the other and presses OK: the player program comes up.
"""
from harness.journey import User
from harness.targets import (CHAT_INPUT, CHAT_PANE, PLAYER, RECORD_BUTTON, RECORDING_LIST, RECORDING_LIST_BOX,
                             RECORDING_LIST_DELETE, RECORDING_LIST_OK, VIDEO_WINDOWS)

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=936),
}

# The room's name goes into the file's name; under Wine here (no Chinese locale on the host) a file name
# beyond ASCII cannot be made, so the room gets an ASCII name.
SERVERS_INI = {"Room1": {"Name": "Board"}}

FIRST_RECORDING = (60, 8)
LINE = "recorded hello"
RECORD_TEXT = "会议录制"      # the record button's text in the chair's language: "Record"
STOP_TEXT = "停止录制"        # "Stop recording"

STEPS = [
    # who         does            with                   expected
    ("chair",    "sees_user",    "user1"),
    ("attendee", "sees_user",    "admin"),
    ("chair",    "menu",         "Functions/Record"),
    ("chair",    "sees",         RECORD_BUTTON,         STOP_TEXT),
    ("attendee", "type_into",    CHAT_INPUT,            LINE),
    ("attendee", "key",          "enter"),
    ("chair",    "sees",         CHAT_PANE,             LINE),
    ("chair",    "menu",         "Functions/Presenter"),
    ("chair",    "menu",         "Layout/Even/16 windows"),
    ("chair",    "sees_count",   VIDEO_WINDOWS,         16),
    ("chair",    "pause",        3),
    ("chair",    "menu",         "Functions/Stop recording"),
    ("chair",    "sees",         RECORD_BUTTON,         RECORD_TEXT),
    ("chair",    "menu",         "Functions/Record"),
    ("chair",    "sees",         RECORD_BUTTON,         STOP_TEXT),
    ("chair",    "menu",         "Functions/Stop recording"),
    ("chair",    "sees",         RECORD_BUTTON,         RECORD_TEXT),
    ("chair",    "menu",         "System/Open the player"),
    ("chair",    "sees_lines",   RECORDING_LIST_BOX,    2, ".vrf"),
    ("chair",    "click",        RECORDING_LIST_BOX,    FIRST_RECORDING),
    ("chair",    "click",        RECORDING_LIST_DELETE),
    ("chair",    "sees_lines",   RECORDING_LIST_BOX,    1, ".vrf"),
    ("chair",    "click",        RECORDING_LIST_BOX,    FIRST_RECORDING),
    ("chair",    "click",        RECORDING_LIST_OK),
    ("chair",    "sees_not",     RECORDING_LIST),
    ("chair",    "sees_program", PLAYER),
]
