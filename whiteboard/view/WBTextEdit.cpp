// CWBTextEdit: the growing text-entry box, its colours and its measurement.
#include "WBTextEdit.h"

#include <string.h>

BEGIN_MESSAGE_MAP(CWBTextEdit, CEdit)
ON_WM_CHAR()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWBTextEdit::CWBTextEdit() : m_crText(0), m_crBack(0xFFFFFF), m_nWidest(0), m_nLines(0), m_nLastChar(0)
{
    // This default font is kept only in m_lf until Open, which passes it to SetLogFont once the
    // window exists.
    memset(&m_lf, 0, sizeof m_lf);
    m_lf.lfHeight = -15;
    m_lf.lfWeight = 400;
    m_lf.lfPitchAndFamily = 0x30;
    strcpy(m_lf.lfFaceName, "宋体");
}

CWBTextEdit::~CWBTextEdit() {}

BOOL CWBTextEdit::Open(POINT pt, CWnd* pParent, UINT nID)
{
    // The box starts at 1 by 1 at pt and takes its real size from the measurement that SetLogFont
    // triggers. The counters are reset so that a reopened box does not keep the width of the last
    // text.
    CRect rc(pt.x, pt.y, pt.x + 1, pt.y + 1);
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
    if (!Create(dwStyle, rc, pParent, nID))
        return FALSE;
    LimitText(TEXT_LIMIT);
    m_nWidest = 0;
    m_nLines = 0;
    m_nLastChar = 0;
    SetLogFont(m_lf);
    return TRUE;
}

void CWBTextEdit::SetLogFont(const LOGFONTA& lf)
{
    m_lf = lf;
    // Forces a terminator in case the caller's face name fills the whole array.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    // Before Open only the LOGFONT is stored, and Open applies it later.
    if (m_hWnd == NULL)
        return;
    // The old font is replaced, the edit gets the new handle with a redraw, and the box is resized
    // to the new cell.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
    SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), TRUE);
    Remeasure(FALSE);
}

void CWBTextEdit::SetTextColour(COLORREF cr)
{
    m_crText = cr;
    if (m_hWnd != NULL)
        Invalidate();
}

void CWBTextEdit::SetBackColour(COLORREF cr)
{
    m_crBack = cr;
    if (m_hWnd != NULL)
        Invalidate();
}

void CWBTextEdit::CountLines(const char* pszText, int nLastChar, int& nLines, int& nWidest)
{
    // Lines are counted by '\r', and each line's '\r' counts toward its width. For "ab\r\ncd", the
    // '\r' at index 2 makes the width 3 and the line count 2. The '\n','c','d' run then also
    // reaches 3. A '\r' at the very end adds no line.
    nLines = 1;
    nWidest = 0;
    if (pszText == NULL)
        return;
    int nLen = (int)strlen(pszText);
    int nSince = 0;
    for (int i = 0; i < nLen; i++)
    {
        nSince++;
        if (pszText[i] == '\r')
        {
            if (nSince > nWidest)
                nWidest = nSince;
            nSince = 0;
            if (i != nLen - 1)
                nLines++;
        }
    }
    if (nSince > nWidest)
        nWidest = nSince;
    // When the last key was backspace (8) and the text still ends in '\n', the line after that
    // break is not counted.
    if (nLen > 0 && pszText[nLen - 1] == '\n' && nLastChar == 8)
        nLines--;
}

SIZE CWBTextEdit::MeasureBox(int nWidest, int nLines, int cxCell, int cyCell)
{
    // The width is one cell more than the widest line plus half a cell, and the height is one cell
    // per line. With a widest line of 3, 2 lines and an 8x16 cell, the box is 8*4+4 = 36 by 32,
    // and ApplySize makes that 42 by 36.
    SIZE s = {cxCell * (nWidest + 1) + cxCell / 2, nLines * cyCell};
    return s;
}

SIZE CWBTextEdit::GetCell()
{
    // This fallback cell is used before the window exists. After that, every character is counted
    // as one "A" of the box's font.
    SIZE s = {8, 16};
    if (m_hWnd == NULL)
        return s;
    CClientDC dc(this);
    // The font is selected only once one has been made; otherwise the DC's default font is
    // measured.
    CFont* pOld = m_font.GetSafeHandle() != NULL ? dc.SelectObject(&m_font) : NULL;
    s = dc.GetTextExtent("A", 1);
    if (pOld != NULL)
        dc.SelectObject(pOld);
    return s;
}

void CWBTextEdit::ApplySize(int cx, int cy)
{
    // Adds 6 by 4 pixels around the text area and leaves the position and z-order as they are.
    SetWindowPos(NULL, 0, 0, cx + 6, cy + 4, SWP_NOZORDER | SWP_NOMOVE);
}

void CWBTextEdit::Remeasure(BOOL bNewLine)
{
    CString strText;
    GetWindowText(strText);
    CountLines(strText, m_nLastChar, m_nLines, m_nWidest);
    SIZE cell = GetCell();
    // Remeasure(TRUE) runs before the edit inserts the Enter key, so bNewLine reserves room for
    // the line that key will add.
    SIZE box = MeasureBox(m_nWidest, bNewLine ? m_nLines + 1 : m_nLines, cell.cx, cell.cy);
    ApplySize(box.cx, box.cy);
}

void CWBTextEdit::ResizeForChar(int nExtra)
{
    CString strText;
    GetWindowText(strText);
    SIZE cell = GetCell();
    int nLength = strText.GetLength();
    if (m_nWidest == 0)
    {
        // With no measured width yet, the whole text counts as one line. For length 3, nExtra 1
        // and a cell 8 wide, the width is (3+1+1)*8+4 = 44.
        ApplySize((nLength + nExtra + 1) * cell.cx + cell.cx / 2, cell.cy);
        return;
    }
    int nLastCR = strText.ReverseFind('\r');
    // The length of the last line is counted from its '\r', and the box only widens here and never
    // shrinks.
    int c = nLastCR >= 0 ? nLength - nLastCR : nLength;
    if (c > m_nWidest)
        m_nWidest = c;
    // Once the text holds a break, the height is one line more than m_nLines.
    int cy = nLastCR >= 0 ? (m_nLines + 1) * cell.cy : m_nLines * cell.cy;
    ApplySize((nExtra + m_nWidest) * cell.cx + cell.cx / 2, cy);
}

void CWBTextEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter is held back here and passed on only after the resize below, so the box already has
    // room when the edit inserts the line.
    if (nChar != '\r')
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    // CountLines reads this at the next measurement for its backspace rule.
    m_nLastChar = (int)nChar;
    // A full recount can also shrink the box, and only these keys and Enter cause one.
    if (nChar == 8 || nChar == '.')
        Remeasure(FALSE);
    else if (nChar == '\r')
    {
        Remeasure(TRUE);
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    else if (nChar >= 0x80 && nFlags == 0)
    {
        ResizeForChar(2);
        // Each call sets the size outright, so this second call decides the final size.
        ResizeForChar(1);
    }
    else if (nChar >= 0x20)
        ResizeForChar(1);
}

HBRUSH CWBTextEdit::CtlColor(CDC* pDC, UINT nCtlColor)
{
    (void)nCtlColor;
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBack);
    m_brBack.DeleteObject();
    // A new brush is made at each colour request. Keeping it in m_brBack keeps it alive after the
    // return and frees the previous one.
    m_brBack.CreateSolidBrush(m_crBack);
    return (HBRUSH)m_brBack.GetSafeHandle();
}

void CWBTextEdit::OnDestroy()
{
    CEdit::OnDestroy();
    // The font is freed only after the edit window is gone, so the control no longer holds it.
    m_font.DeleteObject();
}
