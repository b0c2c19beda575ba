// CWBTextEdit: the box a new text is typed into; it grows with its text, in the text's font and colours.
#pragma once

#include <afxwin.h>

class CWBTextEdit : public CEdit
{
public:
    CWBTextEdit();
    virtual ~CWBTextEdit();

    enum
    {
        TEXT_LIMIT = 256,
        CONTROL_ID = 10001,
    };

    // Creates the window at (pt, pt + 1 x 1) of the parent, limits it to 256 characters and applies the font.
    BOOL Open(POINT pt, CWnd* pParent, UINT nID);
    void SetLogFont(const LOGFONTA& lf);
    void SetTextColour(COLORREF cr);
    void SetBackColour(COLORREF cr);
    const LOGFONTA& GetLogFont() const { return m_lf; }

    // Lines (at least 1) and the widest line in characters of a text; a CR closes a line and counts in it.
    // A text ending in LF after a backspace counts one line less.
    static void CountLines(const char* pszText, int nLastChar, int& nLines, int& nWidest);
    // The box size (without the 6 x 4 frame allowance) for a cell of w x h.
    static SIZE MeasureBox(int nWidest, int nLines, int cxCell, int cyCell);
    // The extent of "A" in the edit's font.
    SIZE GetCell();

protected:
    void Remeasure(BOOL bNewLine);
    void ResizeForChar(int nExtra);
    void ApplySize(int cx, int cy);

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    COLORREF m_crText;
    COLORREF m_crBack;
    LOGFONTA m_lf;
    CFont m_font;
    int m_nWidest;
    int m_nLines;
    int m_nLastChar;
    CBrush m_brBack;
};
