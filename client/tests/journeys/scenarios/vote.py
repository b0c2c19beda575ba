"""The chair starts a vote through "Management/Vote tools"; two attendees vote in their ballots; all three read
the same counts, and the chair's result file holds both ballots.

The chair has the outside vote tool make a template (the stand-in writes a sample one), starts the vote from
the template list and its preview, and closes the tools. Each attendee's ballot opens by itself. The first
attendee clicks the first option's check box, then "vote": the chair's result file holds that named ballot and
the chair is not yet told that everyone has voted. The second attendee votes for the second option; the chair
is told that everyone has voted, and the result grids of all three read one vote of two voters for each option.
The chair's "voteProject\\Sample vote.vtr" holds both ballots by name. The sample template has ten options,
more than the result grid shows at once: the first attendee's grid has a scroll bar and its rows reach to the
grid's bottom edge; a click into the grid and the End key scroll its last row, the abstentions, into view, with
the space under it left empty.
"""
from harness.journey import User
from harness.targets import VOTE_BALLOT, VOTE_BALLOT_OPTIONS, VOTE_BALLOT_VOTE, VOTE_FINISHED, VOTE_RESULT_GRID
from scenarios._vote import FIRST_CHECK_BOX, RESULT_FILE, SECOND_CHECK_BOX, START_SAMPLE_VOTE

USERS = {
    "chair": User("admin", code_page=936),
    "attendee": User("user1", code_page=950),
    "second": User("user2", code_page=936),
}

# The result grid's rows (number, option, votes of the voters), a tab between cells: one vote each of two.
COUNTS = "1\tYes\t1/2\r\n2\tNo\t1/2"
# A point on the line after the result grid's first column, in the strip under its last whole row: a drawn row
# crosses it (grey) until the last row is scrolled into view, which leaves the strip empty (white).
BELOW_LAST_ROW = (34, 172)
GRID_LINE, EMPTY = "c0c0c0", "ffffff"

STEPS = [
    # who         does              with                   expected
    ("attendee", "sees_user",      "admin"),
    ("second",   "sees_user",      "admin"),
    ("chair",    "sees_user",      "user1"),
    ("chair",    "sees_user",      "user2"),
] + START_SAMPLE_VOTE + [
    ("attendee", "sees",           VOTE_BALLOT),
    ("second",   "sees",           VOTE_BALLOT),
    ("attendee", "click",          VOTE_BALLOT_OPTIONS,   FIRST_CHECK_BOX),
    ("attendee", "click",          VOTE_BALLOT_VOTE),
    ("attendee", "sees_not",       VOTE_BALLOT),
    ("chair",    "sees_file_lines", RESULT_FILE,          ["[Vote]", "name1=user1", "result1=1"]),
    ("chair",    "sees_not",       VOTE_FINISHED),
    ("second",   "click",          VOTE_BALLOT_OPTIONS,   SECOND_CHECK_BOX),
    ("second",   "click",          VOTE_BALLOT_VOTE),
    ("second",   "sees_not",       VOTE_BALLOT),
    ("chair",    "sees",           VOTE_FINISHED),
    ("chair",    "answer",         1),
    ("chair",    "sees",           VOTE_RESULT_GRID,      COUNTS),
    ("attendee", "sees",           VOTE_RESULT_GRID,      COUNTS),
    ("second",   "sees",           VOTE_RESULT_GRID,      COUNTS),
    ("attendee", "sees_colour",    VOTE_RESULT_GRID,      BELOW_LAST_ROW, GRID_LINE),
    ("attendee", "click",          VOTE_RESULT_GRID,      (120, 30)),
    ("attendee", "key",            "end"),
    ("attendee", "sees_colour",    VOTE_RESULT_GRID,      BELOW_LAST_ROW, EMPTY),
    ("chair",    "sees_file_lines", RESULT_FILE,          ["VoterCount=2", "options 1=Yes", "options 2=No",
                                                           "name1=user1", "result1=1", "name2=user2",
                                                           "result2=2"]),
]
