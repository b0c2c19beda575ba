// CDlgChatReplay: the chat lines of a recording in a read-only rich text control under a title.
#include "DlgChatReplay.h"

#include <string>

#include "LangText.h"
#include "SkinConfig.h"

namespace
{
const UINT SKIN_CHAT_BACK = 505;
// Height of the band the title is centred in. The text control starts just below it, at y = 31.
const int TITLE_HEIGHT = 30;
} // namespace

BEGIN_MESSAGE_MAP(CDlgChatReplay, CDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgChatReplay::CDlgChatReplay() : m_crHeader(RGB(0, 0, 0)), m_crMessage(RGB(0, 0, 0)), m_hBack(NULL) {}

// Releases the bitmap that OnInitDialog loaded.
CDlgChatReplay::~CDlgChatReplay()
{
    if (m_hBack != NULL)
        DeleteObject(m_hBack);
}

BOOL CDlgChatReplay::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hBack = LoadSkinBitmap(SKIN_CHAT_BACK);
    // The rich edit library must be loaded before the control is created. OnSize sets the
    // control's lasting bounds.
    AfxInitRichEdit();
    CRect rc(3, 31, 100, 100);
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                      ES_NOHIDESEL,
                  rc, this, IDC_CHAT_REPLAY_TEXT);
    return TRUE;
}

void CDlgChatReplay::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has created the control.
    if (m_edit.m_hWnd == NULL)
        return;
    // Keeps 3-pixel margins below the title. For cx = 300 and cy = 200, the control is 294 by 166
    // at (3, 31), and m_rcFrame is (3, 31, 297, 197). The erase handler outlines it one pixel
    // further out.
    m_rcFrame.SetRect(3, 31, cx - 3, cy - 3);
    m_edit.MoveWindow(3, 31, cx - 6, cy - 34);
    Invalidate();
}

BOOL CDlgChatReplay::OnEraseBkgnd(CDC* pDC)
{
    // Without the bitmap, nothing is painted and the erase is still reported as done.
    if (m_hBack == NULL)
        return TRUE;
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(242, 244, 246));
    BITMAP bm;
    if (GetObject(m_hBack, sizeof(bm), &bm))
    {
        HDC hMem = CreateCompatibleDC(pDC->GetSafeHdc());
        HGDIOBJ hOld = SelectObject(hMem, m_hBack);
        // Stretches the bitmap's width to the client width but copies rows one for one, so its
        // height is not scaled.
        StretchBlt(pDC->GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, bm.bmWidth, rc.Height(), SRCCOPY);
        SelectObject(hMem, hOld);
        DeleteDC(hMem);
    }
    CRect rcOutline = m_rcFrame;
    rcOutline.InflateRect(1, 1);
    CBrush brush(RGB(146, 176, 198));
    pDC->FrameRect(&rcOutline, &brush);
    return TRUE;
}

void CDlgChatReplay::OnPaint()
{
    CPaintDC dc(this);
    CString strTitle = GetLangString("IDS_PLAYER_CHAT_TITLE");
    CRect rc;
    GetClientRect(&rc);
    HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOldFont = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hDC, TRANSPARENT);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(hDC, strTitle, strTitle.GetLength(), &size);
    // Centres the title across the client width and within the top band. The transparent mode
    // keeps the background beneath it.
    TextOutA(hDC, (rc.Width() - size.cx) / 2, (TITLE_HEIGHT - size.cy) / 2, strTitle, strTitle.GetLength());
    SelectObject(hDC, hOldFont);
}

void CDlgChatReplay::AppendText(int nKind, const char* pszText)
{
    if (m_edit.m_hWnd == NULL || pszText == NULL)
        return;
    // Positions are read back from the control rather than counted from the string, because a line
    // break may count as one character there.
    std::string strLine = std::string(pszText) + "\r\n";
    // Positions as the control counts them (a line break may be one character there, two in its text).
    long nStart = 0, nEnd = 0, nUnused = 0;
    m_edit.SetSel(-1, -1);
    m_edit.GetSel(nStart, nUnused);
    m_edit.ReplaceSel(strLine.c_str());
    m_edit.GetSel(nUnused, nEnd);
    // Selects just the inserted line so that only it gets the colour. Zero effects with the bold
    // and underline mask clear both styles.
    m_edit.SetSel(nStart, nEnd);
    CHARFORMAT cf;
    memset(&cf, 0, sizeof(cf));
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_UNDERLINE;
    cf.crTextColor = nKind == KIND_HEADER ? m_crHeader : m_crMessage;
    m_edit.SetSelectionCharFormat(cf);
    // Collapses the selection to the end, so later appends and the scroll follow the newest line.
    m_edit.SetSel(nEnd, nEnd);
    m_edit.HideSelection(TRUE, FALSE);
    m_edit.LineScroll(1);
}

void CDlgChatReplay::Clear()
{
    if (m_edit.m_hWnd == NULL)
        return;
    // Read-only is lifted only around the replacement and then restored.
    m_edit.SetReadOnly(FALSE);
    m_edit.SetSel(0, -1);
    m_edit.ReplaceSel("");
    m_edit.SetReadOnly(TRUE);
}
