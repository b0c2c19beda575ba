# Steps several journeys share: the chair has the outside vote tool make the sample template (ten options, the
# first "Yes"), starts a vote from it through the template list and the preview, and closes the tools.
from harness.targets import (TEMPLATE_LIST, TEMPLATE_LIST_BOX, VOTE_PREVIEW, VOTE_PREVIEW_GRID, VOTE_PREVIEW_START,
                             VOTE_TOOLS, VOTE_TOOLS_CLOSE, VOTE_TOOLS_NEW, VOTE_TOOLS_START)

# The first template's row in the template list.
FIRST_TEMPLATE = (60, 10)
# Where the chair's program writes the sample vote's results.
RESULT_FILE = "voteProject\\Sample vote.vtr"
# The ballot's rows: each check box sits at the left edge, the first just below the column header.
FIRST_CHECK_BOX = (10, 32)
SECOND_CHECK_BOX = (10, 47)

START_SAMPLE_VOTE = [
    ("chair",    "menu",           "Management/Vote tools"),
    ("chair",    "sees",           VOTE_TOOLS),
    ("chair",    "click",          VOTE_TOOLS_NEW),
    ("chair",    "pause",          2),
    ("chair",    "click",          VOTE_TOOLS_START),
    ("chair",    "sees",           TEMPLATE_LIST),
    ("chair",    "double_click",   TEMPLATE_LIST_BOX,     FIRST_TEMPLATE),
    ("chair",    "sees",           VOTE_PREVIEW_GRID,     "Yes"),
    ("chair",    "click",          VOTE_PREVIEW_START),
    ("chair",    "sees_not",       VOTE_PREVIEW),
    ("chair",    "click",          VOTE_TOOLS_CLOSE),
]
