// CDlgMarquee: the marquee dialog (template built in code, the skin's look): the text edit, send, clear, cancel
// and close.
#include "DlgMarquee.h"

#include "DlgTemplate.h"
#include "LangText.h"
#include "UIFont.h"

namespace
{
// The same size is used for the window and for its rounded region.
const int DIALOG_CX = 343, DIALOG_CY = 147;
// Each entry gives the style, x, y, width, height, ID, control class and initial text. Entries are
// created in this order, which fixes the tab order of the edit box and buttons.
// CDlgTemplate::Place reuses the same numbers.
const DlgControl kControls[] = {
    {SS_LEFT, 11, 6, 162, 21, CDlgMarquee::IDC_TITLE, CDlgTemplate::STATIC, L"\x8dd1\x9a6c\x706f\x8bbe\x7f6e", NULL},
    {SS_LEFT, 17, 33, 164, 21, CDlgMarquee::IDC_LABEL, CDlgTemplate::STATIC, L"\x8dd1\x9a6c\x706f\x4fe1\x606f\xff1a", NULL},
    {WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 14, 50, 315, 60, CDlgMarquee::IDC_TEXT,
     CDlgTemplate::EDIT, L"", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 120, 116, 55, 22, IDOK, CDlgTemplate::BUTTON, L"\x53d1\x9001", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 196, 116, 55, 22, CDlgMarquee::IDC_CLEAR, CDlgTemplate::BUTTON, L"\x6e05\x9664", NULL},
    {BS_OWNERDRAW | WS_TABSTOP, 272, 116, 55, 22, IDCANCEL, CDlgTemplate::BUTTON, L"\x53d6\x6d88", NULL},
    {BS_OWNERDRAW, 310, 4, 22, 20, CDlgMarquee::IDC_CLOSE, CDlgTemplate::BUTTON, L"", NULL},
};
const size_t CONTROL_COUNT = sizeof(kControls) / sizeof(kControls[0]);
} // namespace

BEGIN_MESSAGE_MAP(CDlgMarquee, CSkinDialog)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The template is built in code: no resource template is named.
CDlgMarquee::CDlgMarquee(CWnd* pParent) : CSkinDialog(0, pParent), m_bShown(FALSE) {}

// Builds the in-memory template on every call. The template stays alive through CDialog::DoModal
// because both live in this function. Returns -1 when the template is refused.
INT_PTR CDlgMarquee::DoModal()
{
    CDlgTemplate t(DIALOG_CX, DIALOG_CY);
    t.Add(kControls, CONTROL_COUNT);
    if (!InitModalIndirect(t.Get(), m_pParentWnd))
        return -1;
    return CDialog::DoModal();
}

BOOL CDlgMarquee::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // Replaces the template texts with language texts chosen by the dialog ID.
    ApplyDlgLangText(m_hWnd, IDD);
    m_lblTitle.SubclassDlgItem(IDC_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblText.SubclassDlgItem(IDC_LABEL, this);
    m_lblText.SetAlignLeft();

    // The three text buttons: the skin's button pictures and the language texts as centred captions.
    const struct
    {
        CSkinButton* pButton;
        UINT nID;
        const char* pszKey;
    } captions[] = {{&m_btnSend, IDOK, "IDD275_1"}, {&m_btnClear, IDC_CLEAR, "IDD275_3"}, {&m_btnCancel, IDCANCEL, "IDD275_2"}};
    for (const auto& c : captions)
    {
        c.pButton->SubclassDlgItem(c.nID, this);
        c.pButton->SetBitmaps(119, 116, 118, 117);
        const CString str = GetLangString(c.pszKey);
        // An empty language string leaves the template caption in place.
        if (!str.IsEmpty())
            c.pButton->SetWindowText(str);
        c.pButton->ShowCaption(TRUE);
        c.pButton->SetFont(&g_fontUI);
    }
    m_btnClose.SubclassDlgItem(IDC_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121, 0);
    m_btnClose.SetFont(&g_fontUI);

    CEdit* pEdit = (CEdit*)GetDlgItem(IDC_TEXT);
    if (pEdit != NULL)
    {
        pEdit->SetFont(&g_fontUI);
        // Caps the input at TEXT_LIMIT characters and puts any earlier text back into the box.
        pEdit->SetLimitText(TEXT_LIMIT);
        pEdit->SetWindowText(m_strText);
    }
    CDlgTemplate::Place(*this, kControls, CONTROL_COUNT);
    // The region is one pixel larger on each side because CreateRoundRectRgn excludes its right
    // and bottom edges. After SetWindowRgn succeeds, the system owns the region.
    SetWindowPos(NULL, 0, 0, DIALOG_CX, DIALOG_CY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(::CreateRoundRectRgn(0, 0, DIALOG_CX + 1, DIALOG_CY + 1, 7, 7), TRUE);
    CenterWindow();
    // The timer ticks twice: the first tick shows the window and the second kills the timer.
    SetTimer(TIMER_SHOW, 10, NULL);
    return TRUE;
}

void CDlgMarquee::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_SHOW)
    {
        CSkinDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_bShown)
    {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        m_bShown = TRUE;
    }
    else
        KillTimer(TIMER_SHOW);
}

// Posting WM_NCLBUTTONDOWN with HTCAPTION makes Windows run its own move loop, as if the title bar
// had been pressed.
void CDlgMarquee::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // The dialog is dragged by any point of its client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// This applies to every static control, the title included. They get transparent text and a hollow
// brush; all other control types go to the base class.
HBRUSH CDlgMarquee::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The labels lie on the skin's background.
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgMarquee::OnOK()
{
    // The text is read before EndDialog, while the edit control still exists. This is the only
    // place m_strText takes the user's text.
    GetDlgItemText(IDC_TEXT, m_strText);
    EndDialog(IDOK);
}

void CDlgMarquee::OnClear()
{
    // Both the stored text and the edit box are cleared.
    m_strText.Empty();
    SetDlgItemText(IDC_TEXT, m_strText);
}

BOOL CDlgMarquee::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_CLEAR:
        OnClear();
        return TRUE;
    // The close button ends the dialog with IDCANCEL and leaves m_strText unchanged. IDOK and
    // IDCANCEL fall to the base class, which routes them to OnOK and OnCancel.
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}
