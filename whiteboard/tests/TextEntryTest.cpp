// The text-entry box: line counting (CR closes a line, a final CR adds none, LF after a backspace one less),
// and the box growing with typed characters and new lines, against the measured "A".
#include "ViewPairFixture.h"

#include "WBTextEdit.h"

namespace
{
struct LineCase
{
    const char* text;
    int nLastChar;
    int nLines;
    int nWidest;
};

const LineCase kLineCases[] = {
    {"", 0, 1, 0},
    {"abc", 'c', 1, 3},
    {"ab\r\ncdef", 'f', 2, 5},   // the CR counts in its line: "ab\r" is 3, "\ncdef" is 5
    {"abcdef\r\nx", 'x', 2, 7},  // "abcdef\r" is 7
    {"abc\r", 13, 1, 4},         // a final CR closes the line but adds none
    {"a\r\nb\r\n", 8, 2, 3},     // ends with LF after a backspace: one line less
    {"a\r\nb\r\n", 'b', 3, 3},
    {"\r\r\r", 13, 3, 1},
};

TEST(TextEntry, CountsLinesAndTheWidestLine)
{
    for (const LineCase& c : kLineCases)
    {
        SCOPED_TRACE(c.text);
        int nLines = -1, nWidest = -1;
        CWBTextEdit::CountLines(c.text, c.nLastChar, nLines, nWidest);
        EXPECT_EQ(c.nLines, nLines);
        EXPECT_EQ(c.nWidest, nWidest);
    }
}

class TextEntryBox : public ViewPair
{
};

TEST_F(TextEntryBox, GrowsWithTypedCharactersAndNewLines)
{
    OpenBoth();
    SetTool(WBTOOL_TEXT);
    Click(POINT{40, 40});
    CWBTextEdit& edit = m_pA->GetTextEdit();
    ASSERT_TRUE(edit.GetSafeHwnd() != NULL);
    EXPECT_EQ(256u, edit.GetLimitText());
    SIZE cell = edit.GetCell();
    ASSERT_GT(cell.cx, 0);
    for (int i = 0; i < 10; i++)
        edit.SendMessage(WM_CHAR, 'A' + i, 0);
    CRect rc;
    edit.GetWindowRect(&rc);
    EXPECT_EQ((10 + 2) * cell.cx + cell.cx / 2 + 6, rc.Width());
    EXPECT_EQ(cell.cy + 4, rc.Height());
    int nHeight = rc.Height();
    edit.SendMessage(WM_CHAR, '\r', 0);
    edit.GetWindowRect(&rc);
    EXPECT_EQ(nHeight + cell.cy, rc.Height());
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(CString("ABCDEFGHIJ\r\n"), strText);
    // Colours come from the edit's own answer to WM_CTLCOLOR.
    SetTool(WBTOOL_RECT); // commits the text
    EXPECT_TRUE(edit.GetSafeHwnd() == NULL);
    ASSERT_EQ(1u, Objects(m_pB).size());
}
} // namespace
