// CDlgTVWall: chooses and queries a terminal, shows its screens one at a time and sends them back.
#include "DlgTVWall.h"

#include <string.h>
#include "DlgTVWallUsers.h"
#include "DlgTVWallVideo.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"
#include "TVWallLooks.h"

namespace
{
// A control's place for a client size cx x cy: from the left or top, or (negative) from the right or bottom.
struct EdgePlace
{
    UINT nID;
    int x, y, cx, cy;
    // With bFromRight set, x is subtracted from the client width: IDC_OK_BUTTON at x 220 in an
    // 800-wide client gets left 580. bFromBottom does the same for y with the height.
    bool bFromRight, bFromBottom;
};
// Read by OnSize, which skips any ID that GetDlgItem does not find. The screen buttons and the
// layout child are placed separately there.
const EdgePlace kPlaces[] = {
    {CDlgTVWall::IDC_TITLE, 10, 7, 200, 20, false, false},
    {CDlgTVWall::IDC_TV_USER, 15, 42, 200, 20, false, false},
    {CDlgTVWall::IDC_SPARE_COMBO, 115, 38, 60, 20, false, false},
    {CDlgTVWall::IDC_CONNECT_ALL, 225, 60, 99, 22, true, false},
    {CDlgTVWall::IDC_DISCONNECT_ALL, 125, 60, 99, 22, true, false},
    {CDlgTVWall::IDC_CYCLE_TITLE, 25, 28, 90, 20, false, true},
    {CDlgTVWall::IDC_CYCLE_TIME, 110, 30, 25, 20, false, true},
    {CDlgTVWall::IDC_CYCLE_UNIT, 135, 28, 60, 20, false, true},
    {CDlgTVWall::IDC_OK_BUTTON, 220, 30, 55, 22, true, true},
    {CDlgTVWall::IDC_APPLY, 160, 30, 55, 22, true, true},
    {CDlgTVWall::IDC_CANCEL_BUTTON, 100, 30, 55, 22, true, true},
};
// Size that OnInitDialog gives the dialog before centering it.
const int DIALOG_CX = 800, DIALOG_CY = 600;
} // namespace

BEGIN_MESSAGE_MAP(CDlgTVWall, CSkinDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTVWall::CDlgTVWall(ITVWallHost& host) : CSkinDialog(IDD, NULL), m_host(host)
{
    // Every screen record stays zeroed until OnTVWallConfig copies a report in.
    memset(m_screens, 0, sizeof(m_screens));
}

CDlgTVWall::~CDlgTVWall() = default;

BOOL CDlgTVWall::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    const TVTextButton buttons[] = {
        {&m_btnApply, IDC_APPLY, "IDS_BTN_APPLY"},
        {&m_btnCancel, IDC_CANCEL_BUTTON, "IDS_BTN_CANCEL"},
        {&m_btnOK, IDC_OK_BUTTON, "IDS_BTN_OK"},
        {&m_btnRestore, IDC_RESTORE, NULL},
        {&m_btnScreens[0], IDC_SCREEN_FIRST, "IDS_TV_SCREEN_1"},
        {&m_btnScreens[1], IDC_SCREEN_FIRST + 1, "IDS_TV_SCREEN_2"},
        {&m_btnScreens[2], IDC_SCREEN_FIRST + 2, "IDS_TV_SCREEN_3"},
        {&m_btnScreens[3], IDC_SCREEN_FIRST + 3, "IDS_TV_SCREEN_4"},
        {&m_btnScreens[4], IDC_SCREEN_FIRST + 4, "IDS_TV_SCREEN_5"},
        {&m_btnScreens[5], IDC_SCREEN_FIRST + 5, "IDS_TV_SCREEN_6"},
        {&m_btnScreens[6], IDC_SCREEN_FIRST + 6, "IDS_TV_SCREEN_7"},
        {&m_btnScreens[7], IDC_SCREEN_FIRST + 7, "IDS_TV_SCREEN_8"},
    };
    SetUpTVButtons(this, buttons);
    const TVTextButton connect[] = {{&m_btnConnectAll, IDC_CONNECT_ALL, "IDS_TV_CONNECT_ALL_MEDIA"},
                                    {&m_btnDisconnectAll, IDC_DISCONNECT_ALL, "IDS_TV_DISCONNECT_ALL_MEDIA"}};
    SetUpTVButtons(this, connect, 2, 128, 128, 129, 130);
    SetUpTVTitle(m_lblTitle, this, IDC_TITLE, "IDS_TV_MANAGE_TITLE");
    const struct
    {
        CTransparentStatic* pLabel;
        UINT nID;
        const char* pszKey;
    } labels[] = {{&m_lblCycleTitle, IDC_CYCLE_TITLE, "IDS_TV_CYCLE_TITLE"},
                  {&m_lblCycleUnit, IDC_CYCLE_UNIT, "IDS_TV_CYCLE_TIME"},
                  {&m_lblTVUser, IDC_TV_USER, NULL}};
    for (const auto& l : labels)
    {
        l.pLabel->SubclassDlgItem(l.nID, this);
        l.pLabel->SetAlignLeft();
        l.pLabel->SetTextColor(RGB(0, 0, 0));
        // A NULL key leaves the label empty; ShowTVUserLabel fills m_lblTVUser later, when a
        // report arrives.
        l.pLabel->SetWindowText(l.pszKey != NULL ? GetLangString(l.pszKey) : CString());
    }
    // The layout child exists before the configuration request goes out, so OnTVWallConfig can
    // hand it a screen record.
    m_pLayout.reset(new CDlgTVWallLayout(m_host));
    m_pLayout->Create(CDlgTVWallLayout::IDD, this);
    m_pLayout->ShowWindow(SW_SHOW);
    // If no terminal is chosen, m_wTVUser stays 0 and no configuration is requested.
    ChooseTVUser();
    if (m_wTVUser != 0)
        m_host.RequestConfig(m_wTVUser);
    // The resize triggers OnSize, which places the controls for 800 x 600.
    SetWindowPos(NULL, 0, 0, DIALOG_CX, DIALOG_CY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return TRUE;
}

void CDlgTVWall::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CYCLE_TIME, m_nCycleTime);
    // A value outside 5..500 makes UpdateData(TRUE) fail, which stops Apply and therefore OnOK.
    DDV_MinMaxUInt(pDX, m_nCycleTime, 5, 500);
}

// With no terminals the result is 0. Exactly one terminal is taken without asking. Several open
// the picker, and whatever m_wChosen holds is used however the picker closed.
void CDlgTVWall::ChooseTVUser()
{
    const std::vector<uint16_t> tvUsers = m_host.TVUsers();
    if (tvUsers.empty())
        m_wTVUser = 0;
    else if (tvUsers.size() == 1)
        m_wTVUser = tvUsers[0];
    else
    {
        CDlgTVWallUsers picker(m_host);
        picker.DoModal();
        m_wTVUser = picker.m_wChosen;
    }
}

void CDlgTVWall::ShowTVUserLabel()
{
    CString strText;
    // Label stays empty if m_wTVUser is 0 or no user matches. strnlen is bounded by the array
    // size, so a name that fills szUserName with no terminator ends at the array's end.
    for (const ConfUserInfo& u : m_host.CopyUsers())
        if (m_wTVUser != 0 && u.wUserID == m_wTVUser)
            strText = GetLangString("IDS_CUR_SEL_TV_USER") +
                      CString(std::string(u.szUserName, strnlen(u.szUserName, sizeof(u.szUserName))).c_str());
    m_lblTVUser.SetWindowText(strText);
    m_lblTVUser.Invalidate();
}

void CDlgTVWall::OnTVWallConfig(uint16_t wSender, const uint8_t* pData, int nLen)
{
    // A negative length is passed as 0. A negative result is logged and nothing in the dialog
    // changes.
    const int n = TVReportScreens(wSender, m_wTVUser, pData, nLen < 0 ? 0 : (size_t)nLen);
    if (n < 0)
    {
        TraceLog("CDlgTVWall: a TV-wall report of %d bytes from %u is not taken (terminal %u)\n", nLen,
                 wSender, m_wTVUser);
        return;
    }
    m_bScreens = (uint8_t)n;
    // The n records are copied starting at the byte after the report's first byte.
    memcpy(m_screens, pData + 1, sizeof(TVScreenConfig) * n);
    // If screen 0 is already selected, SelectScreen would return early because k equals
    // m_nSelected, so the new record is handed to the layout directly.
    if (m_nSelected == 0 && m_pLayout)
        m_pLayout->SetRecord(&m_screens[0]); // the same screen again: its new record is shown
    else
        SelectScreen(0);
    // The cycle time of screen 0 fills the edit box; Apply later writes the box value into every
    // screen.
    if ((UINT)m_screens[0].nCycleTime != m_nCycleTime)
    {
        m_nCycleTime = (UINT)m_screens[0].nCycleTime;
        SetDlgItemInt(IDC_CYCLE_TIME, m_nCycleTime, FALSE);
    }
    // Only the first n screen buttons stay visible.
    for (int k = 0; k < TV_MAX_SCREENS; k++)
        m_btnScreens[k].ShowWindow(k < n ? SW_SHOW : SW_HIDE);
    ShowTVUserLabel();
    ShowWindow(SW_SHOW);
}

void CDlgTVWall::SelectScreen(int k)
{
    // Selecting the current screen again, or an index at or past the received count, does nothing.
    if (k < 0 || k >= m_bScreens || k == m_nSelected)
        return;
    // The previously selected button is enabled again, if it is in range. The new one is disabled,
    // so it reads as the current screen.
    if (m_nSelected >= 0 && m_nSelected < TV_MAX_SCREENS)
        m_btnScreens[m_nSelected].EnableWindow(TRUE);
    m_btnScreens[k].EnableWindow(FALSE);
    if (m_pLayout)
        m_pLayout->SetRecord(&m_screens[k]);
    m_nSelected = k;
}

BOOL CDlgTVWall::Apply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Every screen gets the same cycle time from the edit box before the block is sent.
    for (int k = 0; k < m_bScreens; k++)
        m_screens[k].nCycleTime = (int32_t)m_nCycleTime;
    // All records go out as one block; for example, 3 screens send 3 * sizeof(TVScreenConfig)
    // bytes. If no report has arrived, nothing is sent, yet TRUE is still returned.
    if (m_bScreens > 0)
        m_host.SendConfig(m_wTVUser, reinterpret_cast<const uint8_t*>(m_screens),
                          (uint16_t)(sizeof(TVScreenConfig) * m_bScreens));
    return TRUE;
}

bool CDlgTVWall::Confirm(const char* pszKey)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszKey), 0, PROMPT_OKCANCEL,
                   m_host.PromptParent(), CString());
    return dlg.DoModal() == IDOK;
}

void CDlgTVWall::ConnectAll()
{
    // The confirmation is asked first, even when no screen is selected.
    if (!Confirm("IDS_TV_CONNECT_ALL_MEDIA") || m_nSelected < 0)
        return;
    const std::vector<ConfUserInfo> users = m_host.CopyUsers();
    // Free video IDs fill the empty cells of the selected screen in order, up to the layout's cell
    // count, and occupied cells keep their video. With 4 cells, cell 1 occupied and free IDs {7,
    // 9}, cell 0 gets 7 and cell 2 gets 9.
    const std::vector<uint16_t> ids = TVFreeMedia(users.data(), (int)users.size(), m_screens, m_bScreens);
    TVScreenConfig& screen = m_screens[m_nSelected];
    size_t nNext = 0;
    const int nCells = TVCellCount(screen.bLayout);
    for (int c = 0; c < nCells && nNext < ids.size(); c++)
        if (screen.awMedia[c] == 0)
            screen.awMedia[c] = ids[nNext++];
    // Apply sends the changed records straight away, and Refresh reloads the cells from the
    // record.
    Apply();
    m_pLayout->Refresh();
}

void CDlgTVWall::DisconnectAll()
{
    if (!Confirm("IDS_TV_DISCONNECT_ALL_MEDIA") || m_nSelected < 0)
        return;
    // Clears every cell of the selected screen, not only those in the current layout.
    memset(m_screens[m_nSelected].awMedia, 0, sizeof(m_screens[m_nSelected].awMedia));
    Apply();
    m_pLayout->Refresh();
}

void CDlgTVWall::OpenVideoSelect()
{
    // Needs a selected screen and a cell chosen in the layout.
    if (m_nSelected < 0 || !m_pLayout || m_pLayout->GetCurrentCell() < 0)
        return;
    // The picker writes into m_screens in place, so Refresh shows its changes; nothing is sent
    // until Apply.
    CDlgTVWallVideo picker(m_host, m_screens, m_bScreens, m_nSelected, m_pLayout->GetCurrentCell());
    picker.DoModal();
    m_pLayout->Refresh();
}

void CDlgTVWall::OnOK()
{
    if (Apply())
        CSkinDialog::OnOK();
}

void CDlgTVWall::OnCancel()
{
    CSkinDialog::OnCancel();
}

BOOL CDlgTVWall::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Only button clicks are handled here; all other notifications go to the base class.
    if (HIWORD(wParam) != BN_CLICKED)
        return CSkinDialog::OnCommand(wParam, lParam);
    // The screen buttons have consecutive IDs, so the offset from IDC_SCREEN_FIRST is the screen
    // index.
    if (nID >= IDC_SCREEN_FIRST && nID < IDC_SCREEN_FIRST + TV_MAX_SCREENS)
    {
        SelectScreen((int)(nID - IDC_SCREEN_FIRST));
        return TRUE;
    }
    const struct
    {
        UINT nID;
        void (CDlgTVWall::*pfn)();
    } actions[] = {
        {IDC_OK_BUTTON, &CDlgTVWall::OnOK},
        {IDC_CANCEL_BUTTON, &CDlgTVWall::OnCancel},
        {IDC_CONNECT_ALL, &CDlgTVWall::ConnectAll},
        {IDC_DISCONNECT_ALL, &CDlgTVWall::DisconnectAll},
    };
    for (const auto& a : actions)
        if (a.nID == nID)
        {
            (this->*a.pfn)();
            return TRUE;
        }
    // Restore also just re-sends the current records through Apply.
    if (nID == IDC_APPLY || nID == IDC_RESTORE)
    {
        Apply();
        return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgTVWall::OnSize(UINT nType, int cx, int cy)
{
    CSkinDialog::OnSize(nType, cx, cy);
    // OnSize can arrive before the layout child has a window, so layout waits until it exists.
    if (!m_pLayout || m_pLayout->GetSafeHwnd() == NULL)
        return;
    // The layout child keeps margins of 25 px on each side, 85 px on top and 35 px at the bottom;
    // an 800 x 600 client gives it 750 x 480 at (25, 85).
    m_pLayout->MoveWindow(25, 85, cx - 50, cy - 120);
    for (int k = 0; k < TV_MAX_SCREENS; k++)
        if (CWnd* pButton = GetDlgItem(IDC_SCREEN_FIRST + k))
            pButton->MoveWindow(25 + 55 * k, 60, 55, 22);
    for (const EdgePlace& p : kPlaces)
        if (CWnd* pControl = GetDlgItem(p.nID))
            pControl->MoveWindow(p.bFromRight ? cx - p.x : p.x, p.bFromBottom ? cy - p.y : p.y, p.cx, p.cy);
}

void CDlgTVWall::OnDestroy()
{
    // The child window is destroyed before the unique_ptr releases its object.
    if (m_pLayout && m_pLayout->GetSafeHwnd() != NULL)
        m_pLayout->DestroyWindow();
    m_pLayout.reset();
    CSkinDialog::OnDestroy();
}
