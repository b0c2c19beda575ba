// CDlgSelectServer: speed tests per server, five refreshes choosing the best row, the room password.
#include "DlgSelectServer.h"

#include <initializer_list>
#include <stdlib.h>
#include "BestServerRow.h"
#include "DlgPassword.h"
#include "LangText.h"
#include "LoginPageLook.h"
#include "PromptDlg.h"
#include "SkinConfig.h"

// Static, so it is shared by all instances and kept across visits. It counts Refresh calls so that
// the timer stops at REFRESH_TICKS; Back and a missing selection set it to 0.
int CDlgSelectServer::s_nTicks = 0;

namespace
{
CString TextOf(const char* pszField, size_t nSize)
{
    // strnlen stops at the field's size, so a name or address that fills its array without a
    // terminator is not read past.
    return CString(pszField, (int)strnlen(pszField, nSize));
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgSelectServer, CBitmapDialog)
    ON_BN_CLICKED(1000, OnBack)
    ON_BN_CLICKED(1001, OnNext)
    ON_NOTIFY(NM_CLICK, 1014, OnClickList)
    ON_NOTIFY(NM_DBLCLK, 1014, OnDblClickList)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDlgSelectServer::CDlgSelectServer(LoginFields* pFields, CWnd* pParent)
    : CBitmapDialog(IDD, pParent), m_nResult(0), m_pServers(NULL), m_nServers(0), m_pFields(pFields),
      m_hPacegauge(NULL), m_pfnCreate(NULL), m_pfnRelease(NULL)
{
    // Zeroed so m_chosen holds no stray bytes before a server is chosen.
    memset(&m_chosen, 0, sizeof(m_chosen));
}

CDlgSelectServer::~CDlgSelectServer()
{
    // Tests are released before the library is freed, because m_pfnRelease lives in that library.
    ReleaseTests();
    if (m_hPacegauge != NULL)
        FreeLibrary(m_hPacegauge);
}

void CDlgSelectServer::SetServers(const RoomServerInfo* pServers, int nCount)
{
    // Only the pointer is kept, so the caller's array must stay valid while the dialog runs;
    // Refresh and SelectServer index it.
    m_pServers = pServers;
    m_nServers = pServers != NULL && nCount > 0 ? nCount : 0;
}

void CDlgSelectServer::ReleaseTests()
{
    // Release is skipped for null entries and when the release function was not found; the vector
    // is cleared either way.
    for (IPacegauge* p : m_tests)
        if (p != NULL && m_pfnRelease != NULL)
            m_pfnRelease(p);
    m_tests.clear();
}

BOOL CDlgSelectServer::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    ApplyLoginPageLook(this, IDD, m_list, m_lblTitle, m_btnBack, m_btnNext, m_btnCancel);
    m_list.InsertColumn(0, GetLangString("IDS_SELECTSVR"), LVCFMT_CENTER, 200);
    m_list.InsertColumn(1, GetLangString("IDS_MS"), LVCFMT_LEFT, 53);
    m_list.InsertColumn(2, GetLangString("IDS_PACKMISS"), LVCFMT_CENTER, 55);

    // Tests left from an earlier visit start again.
    ReleaseTests();
    // The library is loaded once per instance and kept across visits, and its create and release
    // functions are looked up by ordinals 1 and 2. If loading or lookup fails, every row still
    // appears, with a zero delay.
    if (m_hPacegauge == NULL)
    {
        m_hPacegauge = LoadLibraryA("Pacegauge.dll");
        if (m_hPacegauge != NULL)
        {
            m_pfnCreate = (PFN_PacegaugeCreate)(void (*)())GetProcAddress(m_hPacegauge, MAKEINTRESOURCEA(1));
            m_pfnRelease = (PFN_PacegaugeRelease)(void (*)())GetProcAddress(m_hPacegauge, MAKEINTRESOURCEA(2));
        }
    }
    for (int i = 0; i < m_nServers; i++)
    {
        // A null test is pushed too, so m_tests[i] always belongs to server i.
        IPacegauge* pTest = m_pfnCreate != NULL ? m_pfnCreate() : NULL;
        SpeedTestResult result;
        memset(&result, 0, sizeof(result));
        if (pTest != NULL)
        {
            pTest->Start(TextOf(m_pServers[i].szAddress, sizeof(m_pServers[i].szAddress)), 8000, 4000);
            // The result is read right after Start, so the delay shown here can be 0 until the
            // first refresh; loss starts as 0%.
            pTest->GetResult(&result);
        }
        m_tests.push_back(pTest);
        int nItem = m_list.InsertItem(i, TextOf(m_pServers[i].szName, sizeof(m_pServers[i].szName)));
        CString strText;
        strText.Format("%u ms", result.dwDelay);
        m_list.SetItemText(nItem, 1, strText);
        m_list.SetItemText(nItem, 2, "0%");
        // The pause falls only between starts, never after the last one.
        if (i + 1 < m_nServers)
            Sleep(20);
    }
    // From here Refresh runs once a second.
    SetTimer(TIMER_REFRESH, 1000, NULL);
    return TRUE;
}

void CDlgSelectServer::Refresh()
{
    // The rows are rebuilt from scratch, which drops the current selection until the best row is
    // selected again below.
    m_list.DeleteAllItems();
    for (int i = 0; i < m_nServers; i++)
    {
        SpeedTestResult result;
        memset(&result, 0, sizeof(result));
        if (i < (int)m_tests.size() && m_tests[i] != NULL)
            m_tests[i]->GetResult(&result);
        // A zero delay shows as 1 ms.
        uint32_t dwDelay = result.dwDelay == 0 ? 1 : result.dwDelay;
        int nItem = m_list.InsertItem(i, TextOf(m_pServers[i].szName, sizeof(m_pServers[i].szName)));
        CString strText;
        strText.Format("%u ms", dwDelay);
        m_list.SetItemText(nItem, 1, strText);
        strText.Format("%u%%", result.dwLoss);
        m_list.SetItemText(nItem, 2, strText);
    }
    // The check comes before the increment. The call that finds s_nTicks at REFRESH_TICKS still
    // refreshes and preselects, then stops the timer, and the counter ends at 1 after the
    // increment below.
    if (s_nTicks == REFRESH_TICKS)
    {
        KillTimer(TIMER_REFRESH);
        s_nTicks = 0;
    }
    // The best row, read back from the rows as shown.
    std::vector<ServerSpeed> rows;
    for (int i = 0; i < m_list.GetItemCount(); i++)
        rows.push_back(ServerSpeed{atoi(m_list.GetItemText(i, 2)), atoi(m_list.GetItemText(i, 1))});
    // For example, rows (0%, 80 ms) and (0%, 35 ms) give row 1, and -1 leaves nothing selected.
    int nBest = BestServerRow(rows);
    if (nBest >= 0)
        m_list.SetItemState(nBest, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s_nTicks++;
}

void CDlgSelectServer::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_REFRESH)
        Refresh();
}

// A click that leaves a row selected stops the refreshes; a click on empty space leaves them
// running.
void CDlgSelectServer::OnClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    // The user's choice is not overridden by later refreshes.
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0)
        KillTimer(TIMER_REFRESH);
}

void CDlgSelectServer::OnDblClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    SelectServer();
}

void CDlgSelectServer::ShowPrompt(const CString& strText)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, PROMPT_OK, this, CString());
    dlg.DoModal();
}

// Each refusal returns FALSE and leaves the page open; only success ends the dialog.
BOOL CDlgSelectServer::SelectServer()
{
    // With no servers, the result becomes Back, but the page stays open until the user ends it.
    if (m_nServers <= 0)
    {
        ShowPrompt(GetLangString("IDS_NOSVR"));
        m_nResult = RESULT_BACK;
        return FALSE;
    }
    int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The selection must also fall inside m_pServers, since rows and servers share indexes.
    if (nItem < 0 || nItem >= m_nServers)
    {
        ShowPrompt(GetLangString("IDS_WARNINGSELECT"));
        m_nResult = RESULT_NO_SELECTION;
        s_nTicks = 0;
        return FALSE;
    }
    m_chosen = m_pServers[nItem];
    // bUserConfPwd is read from section OEMVersion of the skin configuration INI and defaults to
    // 0.
    int bUserConfPwd = (int)GetPrivateProfileIntA("OEMVersion", "bUserConfPwd", 0, g_strConfigIni);
    // A password is asked for only for a room that has one (m_bRoomOpen 0, set by the room page).
    // A guest is always asked; a user is asked only when bUserConfPwd is 1.
    if (m_pFields->m_bRoomOpen == 0 &&
        (m_pFields->m_bGuestLogin == 1 || (m_pFields->m_bGuestLogin == 0 && bUserConfPwd == 1)))
    {
        CDlgPassword dlg(NULL, GetLangString("IDS_CONFPWD"));
        // Cancel, or a password longer than ROOM_PASSWORD_MAX, leaves the page open with the
        // server already copied into m_chosen.
        if (dlg.DoModal() != IDOK || dlg.m_strPassword.GetLength() > ROOM_PASSWORD_MAX)
            return FALSE;
        m_pFields->m_strRoomPassword = dlg.m_strPassword;
    }
    m_nResult = RESULT_NEXT;
    KillTimer(TIMER_REFRESH);
    EndDialog(IDOK);
    return TRUE;
}

void CDlgSelectServer::OnNext()
{
    SelectServer();
}

void CDlgSelectServer::OnOK()
{
    SelectServer();
}

void CDlgSelectServer::OnBack()
{
    // Back also releases the tests, so the next visit starts its own; the dialog ends with IDOK
    // and the runner reads RESULT_BACK.
    m_nResult = RESULT_BACK;
    s_nTicks = 0;
    KillTimer(TIMER_REFRESH);
    ReleaseTests();
    EndDialog(IDOK);
}

void CDlgSelectServer::OnCancel()
{
    // Cancel ends the program: the login sequence stops at once.
    m_nResult = RESULT_CANCEL;
    // The tests stay alive here; the destructor or the next OnInitDialog releases them.
    KillTimer(TIMER_REFRESH);
    EndDialog(IDCANCEL);
}

void CDlgSelectServer::OnDestroy()
{
    // This stops the timer however the window goes away.
    KillTimer(TIMER_REFRESH);
    CBitmapDialog::OnDestroy();
}

HBRUSH CDlgSelectServer::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CBitmapDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CDlgSelectServer::OnNcHitTest(CPoint point)
{
    (void)point;
    // Dragging the page's background moves the window.
    return HTCAPTION;
}
