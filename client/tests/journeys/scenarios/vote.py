"""The chair starts a vote through "Management/Vote tools"; the attendee votes in its ballot; both read the counts.

The chair has the outside vote tool make a template (the stand-in writes a sample one), starts the vote from
the template list and its preview, and closes the tools. The attendee's ballot opens by itself: a click on the
first option's check box, then "vote". The chair is told that everyone has voted; the result grids of both
read the first option's one vote of one voter.
"""
from harness.journey import User
from harness.targets import (TEMPLATE_LIST, TEMPLATE_LIST_BOX, VOTE_BALLOT, VOTE_BALLOT_OPTIONS, VOTE_BALLOT_VOTE,
                             VOTE_FINISHED, VOTE_PREVIEW, VOTE_PREVIEW_GRID, VOTE_PREVIEW_START, VOTE_RESULT_GRID,
                             VOTE_TOOLS, VOTE_TOOLS_CLOSE, VOTE_TOOLS_NEW, VOTE_TOOLS_START)

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
}

# The first row of the list: its check box sits at the left edge, below the column header.
FIRST_CHECK_BOX = (10, 32)
FIRST_TEMPLATE = (60, 10)

STEPS = [
    # who         does            with                   expected
    ("attendee", "sees_user",    "admin"),
    ("chair",    "sees_user",    "user1"),
    ("chair",    "menu",         "Management/Vote tools"),
    ("chair",    "sees",         VOTE_TOOLS),
    ("chair",    "click",        VOTE_TOOLS_NEW),
    ("chair",    "pause",        2),
    ("chair",    "click",        VOTE_TOOLS_START),
    ("chair",    "sees",         TEMPLATE_LIST),
    ("chair",    "double_click", TEMPLATE_LIST_BOX,     FIRST_TEMPLATE),
    ("chair",    "sees",         VOTE_PREVIEW_GRID,     "Yes"),
    ("chair",    "click",        VOTE_PREVIEW_START),
    ("chair",    "sees_not",     VOTE_PREVIEW),
    ("chair",    "click",        VOTE_TOOLS_CLOSE),
    ("attendee", "sees",         VOTE_BALLOT),
    ("attendee", "click",        VOTE_BALLOT_OPTIONS,   FIRST_CHECK_BOX),
    ("attendee", "click",        VOTE_BALLOT_VOTE),
    ("attendee", "sees_not",     VOTE_BALLOT),
    ("chair",    "sees",         VOTE_FINISHED),
    ("chair",    "answer",       1),
    ("chair",    "sees",         VOTE_RESULT_GRID,      "Yes\t1/1"),
    ("attendee", "sees",         VOTE_RESULT_GRID,      "Yes\t1/1"),
]
