// CDlgShareBar: the viewer's control bar: five skin buttons with tips; what each does to the viewer.
#include "DlgShareBar.h"

#include "LangText.h"
#include "PanelTemplate.h"
#include "RemoteControlCodes.h"

namespace
{
// The fill colour OnEraseBkgnd paints over the whole client area.
const COLORREF kBarBack = RGB(255, 251, 240);

// Skin bitmaps of the buttons (one for normal, pressed and hover).
enum
{
    BMP_DOCKED = 467,
    BMP_UNDOCKED = 468,
    BMP_CLOSE = 469,
    BMP_MINIMISE = 470,
    BMP_RESTORE = 471,
    BMP_TRUE_COLOR = 474,
    BMP_256_COLOR = 475,
};

// The buttons in tip order: control id and left edge in pixels.
struct ButtonPlace
{
    UINT nID;
    // Left edge in pixels for the MoveWindow calls; Create converts it to dialog units for the
    // template.
    int x;
};
// Position in this table is shared: TipIndex turns an id into its index in m_strTips, OnInitDialog
// pairs each entry with the skin button at the same index, and ShowDockState and ShowColourState
// read entries 0 and 1 directly.
const ButtonPlace kButtons[] = {
    {CDlgShareBar::IDC_DOCK, 30},
    {CDlgShareBar::IDC_COLOUR, 398},
    {CDlgShareBar::IDC_MINIMISE, 416},
    {IDOK, 434},
    {IDCANCEL, 452},
};

// A linear search of kButtons; an id not in the table gives -1, which SetTip and GetTipText both
// check for.
int TipIndex(UINT nID)
{
    for (int i = 0; i < (int)(sizeof(kButtons) / sizeof(kButtons[0])); i++)
        if (kButtons[i].nID == nID)
            return i;
    return -1;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgShareBar, CDialog)
ON_BN_CLICKED(CDlgShareBar::IDC_DOCK, OnDock)
ON_BN_CLICKED(CDlgShareBar::IDC_COLOUR, OnColour)
ON_BN_CLICKED(CDlgShareBar::IDC_MINIMISE, OnMinimise)
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgShareBar::CDlgShareBar() : CDialog(), m_bDocked(TRUE), m_bTrueColor(TRUE) {}

// The template is laid out in dialog units, so x*2/3 treats 1.5 pixels as one unit (398 gives
// 265); OnInitDialog then moves each button to its exact pixel x.
BOOL CDlgShareBar::Create(CWnd* pViewer)
{
    // The buttons take no focus: every key typed in the viewer goes to the viewer.
    CPanelTemplate t(WS_CHILD | WS_CLIPSIBLINGS, 0, 333, 12);
    for (const ButtonPlace& b : kButtons)
        t.AddControl(BS_OWNERDRAW, (short)(b.x * 2 / 3), 0, 12, 11, (WORD)b.nID,
                     CPanelTemplate::CLASS_BUTTON);
    if (!CreateIndirect(t.Get(), pViewer))
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, (LONG_PTR)IDD);
    return TRUE;
}

BOOL CDlgShareBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sets the bar's real pixel place and size, replacing the template's 333 by 12 units.
    SetWindowPos(NULL, BAR_X, BAR_Y, BAR_CX, BAR_CY, SWP_NOZORDER | SWP_NOACTIVATE);
    // Restore sits on IDOK and Close on IDCANCEL, so their clicks reach OnOK and OnCancel through
    // CDialog's default handling and need no message-map entries.
    CSkinButton* const buttons[] = {&m_btnDock, &m_btnColour, &m_btnMinimise, &m_btnRestore, &m_btnClose};
    for (int i = 0; i < 5; i++)
        buttons[i]->SubclassDlgItem(kButtons[i].nID, this);
    // The close, restore and minimise pictures never change, so they are set once; the dock and
    // colour pictures follow state and are set by the Show*State calls below.
    m_btnClose.SetBitmaps(BMP_CLOSE, BMP_CLOSE, BMP_CLOSE);
    m_btnRestore.SetBitmaps(BMP_RESTORE, BMP_RESTORE, BMP_RESTORE);
    m_btnMinimise.SetBitmaps(BMP_MINIMISE, BMP_MINIMISE, BMP_MINIMISE);
    for (int i = 0; i < 5; i++)
        buttons[i]->MoveWindow(kButtons[i].x, 0, BUTTON_SIZE, BUTTON_SIZE);

    m_tips.Create(this);
    // Each button is registered with empty text; SetTip fills in the text afterwards, so the
    // tooltip must exist before the SetTip calls.
    for (int i = 0; i < 5; i++)
        m_tips.AddTool(buttons[i], "");
    m_tips.Activate(TRUE);
    m_tips.SetDelayTime(200);
    // The dock and colour tips are not set here: ShowDockState and ShowColourState choose them
    // from the current state.
    SetTip(IDC_MINIMISE, "IDS_MIN");
    SetTip(IDOK, "IDS_RESTORE");
    SetTip(IDCANCEL, "IDS_CLOSING");
    ShowDockState();
    ShowColourState();
    ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgShareBar::SetTip(UINT nID, const char* pszKey)
{
    const int n = TipIndex(nID);
    CWnd* pButton = GetDlgItem(nID);
    // An id that is not in kButtons, or that has no child window, is ignored and nothing is
    // stored.
    if (n < 0 || pButton == NULL)
        return;
    m_strTips[n] = GetLangString(pszKey);
    // The text is stored even before the tooltip exists, so GetTipText still returns it.
    if (m_tips.GetSafeHwnd() != NULL)
        m_tips.UpdateTipText(m_strTips[n], pButton);
}

CString CDlgShareBar::GetTipText(UINT nID) const
{
    const int n = TipIndex(nID);
    // Ids that are not in the table give an empty string.
    return n >= 0 ? m_strTips[n] : CString();
}

void CDlgShareBar::ShowDockState()
{
    const int nBitmap = m_bDocked ? BMP_DOCKED : BMP_UNDOCKED;
    m_btnDock.SetBitmaps(nBitmap, nBitmap, nBitmap);
    // Moved back to the table's x and size after the new bitmaps are set.
    m_btnDock.MoveWindow(kButtons[0].x, 0, BUTTON_SIZE, BUTTON_SIZE);
    SetTip(IDC_DOCK, m_bDocked ? "IDS_DOCKING" : "IDS_UNDOCKING");
}

void CDlgShareBar::ShowColourState()
{
    const int nBitmap = m_bTrueColor ? BMP_TRUE_COLOR : BMP_256_COLOR;
    m_btnColour.SetBitmaps(nBitmap, nBitmap, nBitmap);
    m_btnColour.MoveWindow(kButtons[1].x, 0, BUTTON_SIZE, BUTTON_SIZE);
    SetTip(IDC_COLOUR, m_bTrueColor ? "IDS_TRUECOLOR" : "IDS_256COLOR");
}

void CDlgShareBar::SetTrueColor(BOOL bTrueColor)
{
    // Kept strictly 0 or 1, so the ! toggle in OnColour and the lParam it posts are always 0 or 1.
    m_bTrueColor = bTrueColor ? TRUE : FALSE;
    // Before the window exists only the flag changes; OnInitDialog's ShowColourState then shows
    // it.
    if (GetSafeHwnd() != NULL)
        ShowColourState();
}

void CDlgShareBar::OnDock()
{
    // Docking changes only the bar's own picture and tip; nothing is sent to the viewer.
    m_bDocked = !m_bDocked;
    ShowDockState();
}

void CDlgShareBar::OnColour()
{
    m_bTrueColor = !m_bTrueColor;
    ShowColourState();
    CWnd* pViewer = GetParent();
    if (pViewer != NULL)
        pViewer->PostMessage(WM_CONF_NOTIFY, CN_CONTROL_VALUE, m_bTrueColor);
}

void CDlgShareBar::OnMinimise()
{
    CWnd* pViewer = GetParent();
    if (pViewer != NULL)
        pViewer->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CDlgShareBar::OnOK()
{
    // Restore: the viewer leaves full screen with its caption back; the bar goes under the picture, hidden.
    CWnd* pViewer = GetParent();
    if (pViewer != NULL)
    {
        // The restore is posted and runs later, but the caption and frame style is changed at
        // once.
        pViewer->PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        pViewer->ModifyStyle(0, WS_CAPTION | WS_THICKFRAME, SWP_FRAMECHANGED);
    }
    SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
}

void CDlgShareBar::OnCancel()
{
    CWnd* pViewer = GetParent();
    // Sent, not posted: the viewer handles WM_CLOSE before this call returns.
    if (pViewer != NULL)
        pViewer->SendMessage(WM_CLOSE);
}

void CDlgShareBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    // A double-click on the bar's background does the same as the restore button.
    OnOK();
}

BOOL CDlgShareBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBarBack);
    // Returning TRUE stops the default erase from painting over the fill.
    return TRUE;
}

BOOL CDlgShareBar::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip sees mouse activity only through this relay.
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST && m_tips.GetSafeHwnd() != NULL)
        m_tips.RelayEvent(pMsg);
    // Keys are the viewer's: they go on to it.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return FALSE;
    // Key messages never get here, so CDialog's dialog-key handling cannot turn Return or Escape
    // into OnOK or OnCancel.
    return CDialog::PreTranslateMessage(pMsg);
}
