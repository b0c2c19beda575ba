"""An attendee votes while the servers are down: the ballot says that nothing was sent and stays open with the
choice; once the program has reconnected, the same ballot goes to the chair.

The chair starts a vote from the sample template (as in the vote journey). The attendee's ballot opens; the
servers crash and the attendee's reconnect notice shows. The attendee ticks the first option and clicks
"vote": a note says, in the attendee's language, that nothing was sent. It stands beside the reconnect notice,
which stays above every window: a click on its OK button answers it, the notice stays, and the ballot is still
open. The servers run again; both clients come back into the room, and the attendee clicks "vote" once more:
the ballot closes and the chair's result file holds it by name.
"""
from harness.journey import User
from harness.targets import (NOT_SENT_NOTE, PROMPT_BOX_OK, RECONNECT_NOTICE, RECONNECT_TEXT, VOTE_BALLOT,
                             VOTE_BALLOT_OPTIONS, VOTE_BALLOT_VOTE)
from scenarios._vote import FIRST_CHECK_BOX, RESULT_FILE, START_SAMPLE_VOTE

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=936),
}

STEPS = [
    # who         does              with                   expected
    ("attendee", "sees_user",      "admin"),
    ("chair",    "sees_user",      "user1"),
] + START_SAMPLE_VOTE + [
    ("attendee", "sees",           VOTE_BALLOT),
    # The servers crash while the ballot is open: the vote is not sent and the ballot keeps the choice.
    ("chair",    "stop_servers"),
    ("attendee", "sees",           RECONNECT_TEXT,        "与服务器断开连接,正在重连"),
    ("attendee", "click",          VOTE_BALLOT_OPTIONS,   FIRST_CHECK_BOX),
    ("attendee", "click",          VOTE_BALLOT_VOTE),
    ("attendee", "sees",           NOT_SENT_NOTE,         "未发送:与服务器的连接已断开,正在重连。请在重连成功后再试。"),
    ("attendee", "click",          PROMPT_BOX_OK),
    ("attendee", "sees_not",       NOT_SENT_NOTE),
    ("attendee", "sees",           RECONNECT_TEXT,        "与服务器断开连接,正在重连"),
    ("attendee", "sees",           VOTE_BALLOT),
    # Back in the room, the same ballot is sent.
    ("chair",    "start_servers"),
    ("chair",    "sees_user",      "user1"),
    ("attendee", "sees_user",      "admin"),
    ("attendee", "sees_not",       RECONNECT_NOTICE),
    ("attendee", "click",          VOTE_BALLOT_VOTE),
    ("attendee", "sees_not",       VOTE_BALLOT),
    ("chair",    "sees_file_lines", RESULT_FILE,          ["[Vote]", "name1=user1", "result1=1"]),
]
