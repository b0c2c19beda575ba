// CDlgMarquee: the marquee dialog (template built in code, the skin's look): the text edit, send, clear, cancel
// and close.
#include "DlgMarquee.h"

#include <string.h>
#include <vector>
#include "LangText.h"
#include "UIFont.h"

namespace
{
// Appends one WORD-aligned item of an in-memory dialog template.
class TemplateWriter
{
public:
    void Word(WORD w) { m_data.push_back(w); }
    void Dword(DWORD d)
    {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const wchar_t* psz)
    {
        for (; *psz; psz++)
            Word((WORD)*psz);
        Word(0);
    }
    void Align()
    {
        if (m_data.size() % 2 != 0)
            Word(0);
    }
    void Item(DWORD dwStyle, short x, short y, short cx, short cy, WORD wID, WORD wClass, const wchar_t* pszText)
    {
        Align();
        Dword(dwStyle | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
        Word(wID);
        Word(0xFFFF), Word(wClass);
        Text(pszText);
        Word(0);
    }
    std::vector<WORD> m_data;
};

const WORD CLASS_BUTTON = 0x0080, CLASS_EDIT = 0x0081, CLASS_STATIC = 0x0082;

// Pixels of the dialog's table to dialog units of the template's font (8-point: about 1.5 pixels a unit).
short Du(int nPixels, bool bHorizontal)
{
    return (short)(bHorizontal ? nPixels * 4 / 6 : nPixels * 8 / 13);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgMarquee, CSkinDialog)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The template is built in code: no resource template is named.
CDlgMarquee::CDlgMarquee(CWnd* pParent) : CSkinDialog(0, pParent), m_bShown(FALSE) {}

INT_PTR CDlgMarquee::DoModal()
{
    TemplateWriter t;
    t.Dword(WS_POPUP | DS_SETFONT);
    t.Dword(0);
    t.Word(7);
    t.Word(0), t.Word(0), t.Word(Du(343, true)), t.Word(Du(147, false));
    t.Word(0), t.Word(0), t.Text(L"");
    t.Word(8), t.Text(L"MS Shell Dlg");
    struct Ctl
    {
        DWORD dwStyle;
        int x, y, cx, cy;
        WORD wID, wClass;
        const wchar_t* pszText;
    } ctls[] = {
        {SS_LEFT, 11, 6, 162, 21, IDC_TITLE, CLASS_STATIC, L"\x8dd1\x9a6c\x706f\x8bbe\x7f6e"},
        {SS_LEFT, 17, 33, 164, 21, IDC_LABEL, CLASS_STATIC, L"\x8dd1\x9a6c\x706f\x4fe1\x606f\xff1a"},
        {WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 14, 50, 315, 60, IDC_TEXT, CLASS_EDIT, L""},
        {BS_OWNERDRAW | WS_TABSTOP, 120, 116, 55, 22, IDOK, CLASS_BUTTON, L"\x53d1\x9001"},
        {BS_OWNERDRAW | WS_TABSTOP, 196, 116, 55, 22, IDC_CLEAR, CLASS_BUTTON, L"\x6e05\x9664"},
        {BS_OWNERDRAW | WS_TABSTOP, 272, 116, 55, 22, IDCANCEL, CLASS_BUTTON, L"\x53d6\x6d88"},
        {BS_OWNERDRAW, 310, 4, 22, 20, IDC_CLOSE, CLASS_BUTTON, L""},
    };
    for (const Ctl& c : ctls)
        t.Item(c.dwStyle, Du(c.x, true), Du(c.y, false), Du(c.cx, true), Du(c.cy, false), c.wID, c.wClass,
               c.pszText);
    if (!InitModalIndirect((LPCDLGTEMPLATE)t.m_data.data(), m_pParentWnd))
        return -1;
    return CDialog::DoModal();
}

namespace
{
// A control's place in pixels (left, top, width, height).
struct Place
{
    UINT nID;
    int x, y, cx, cy;
};
const Place kPlaces[] = {
    {CDlgMarquee::IDC_TITLE, 11, 6, 162, 21}, {CDlgMarquee::IDC_LABEL, 17, 33, 164, 21},
    {CDlgMarquee::IDC_TEXT, 14, 50, 315, 60},  {IDOK, 120, 116, 55, 22},
    {CDlgMarquee::IDC_CLEAR, 196, 116, 55, 22}, {IDCANCEL, 272, 116, 55, 22},
    {CDlgMarquee::IDC_CLOSE, 310, 4, 22, 20},
};
const int DIALOG_CX = 343, DIALOG_CY = 147;
} // namespace

BOOL CDlgMarquee::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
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
        pEdit->SetLimitText(TEXT_LIMIT);
        pEdit->SetWindowText(m_strText);
    }
    for (const Place& p : kPlaces)
    {
        CWnd* pControl = GetDlgItem(p.nID);
        if (pControl != NULL)
            pControl->MoveWindow(p.x, p.y, p.cx, p.cy);
    }
    SetWindowPos(NULL, 0, 0, DIALOG_CX, DIALOG_CY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(::CreateRoundRectRgn(0, 0, DIALOG_CX + 1, DIALOG_CY + 1, 7, 7), TRUE);
    CenterWindow();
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

void CDlgMarquee::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // The dialog is dragged by any point of its client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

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
    GetDlgItemText(IDC_TEXT, m_strText);
    EndDialog(IDOK);
}

void CDlgMarquee::OnClear()
{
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
    case IDC_CLOSE:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}
