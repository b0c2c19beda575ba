// CDlgLogin: saved logins and server history, the three layouts, the login thread and its status line.
#include "DlgLogin.h"

#include <initializer_list>
#include <shellapi.h>
#include "ConfSession.h"
#include "DlgServerSettings.h"
#include "LangText.h"
#include "PasswordStore.h"
#include "PromptDlg.h"
#include "ServerList.h"
#include "SkinConfig.h"
#include "TolvaneApp.h"
#include "TraceLog.h"
#include "UIFont.h"

namespace
{
const int s_inputs[] = {1010, 1016, 1017, 1068, 1108, 1001, 1070, 1234, 1011};

// Reads at most nMax characters. The buffer is one longer and zero-filled, so the text is always
// terminated, and a missing key gives the empty default.
CString ReadIniText(LPCSTR pszIni, LPCSTR pszSection, LPCSTR pszKey, int nMax)
{
    std::vector<char> buffer(nMax + 1, 0);
    GetPrivateProfileStringA(pszSection, pszKey, "", buffer.data(), nMax + 1, pszIni);
    return buffer.data();
}

// Only web addresses are opened: the hotline never starts a program named in the INI.
bool IsWebAddress(const CString& strLink)
{
    CString strLower = strLink;
    strLower.MakeLower();
    return strLower.Find("http://") == 0 || strLower.Find("https://") == 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgLogin, CBitmapDialog)
    ON_BN_CLICKED(1001, OnNext)
    ON_BN_CLICKED(1070, OnGuestCheck)
    ON_BN_CLICKED(1108, OnNetworkSettings)
    ON_BN_CLICKED(1234, OnTry)
    ON_BN_CLICKED(1236, OnHotline)
    ON_CBN_SELCHANGE(1010, OnSelectServer)
    ON_CBN_SELCHANGE(1011, OnSelectVersion)
    ON_EN_SETFOCUS(1016, OnEditFocus)
    ON_EN_SETFOCUS(1017, OnEditFocus)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_LOGIN_DONE, OnLoginDone)
END_MESSAGE_MAP()

CDlgLogin::CDlgLogin(CConfSession* pSession, LoginFields* pFields, CWnd* pParent)
    : CBitmapDialog(IDD, pParent), m_bRemember(0), m_bAutoLogin(0), m_bGuest(0), m_bNewerClient(FALSE), m_bSales(0),
      m_nLoginType(0), m_bGLVer(0), m_bLeader(0), m_pServerSettings(NULL), m_nDots(0), m_rcStatus(12, 50, 330, 65),
      m_pSession(pSession), m_pFields(pFields), m_hThread(NULL), m_bBusy(0), m_bCancelPending(FALSE)
{
}

// Waiting before closing the handle keeps the session and this object alive until the worker has
// posted its result.
CDlgLogin::~CDlgLogin()
{
    // The dialog never ends while its thread runs; this only covers a window destroyed from outside.
    if (m_hThread != NULL)
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    delete m_pServerSettings;
    // Each password buffer is overwritten in place before the strings are freed, so the text does
    // not stay in released memory.
    for (CString* p : {&m_strPassword, &m_strPasswordCopy, &m_strConfPassword})
    {
        SecureZeroMemory(p->GetBuffer(0), p->GetLength());
        p->ReleaseBuffer(0);
    }
}

// The DDV limits make UpdateData(TRUE) fail when a field is too long. OnNext and OnTry then return
// without starting a login.
void CDlgLogin::DoDataExchange(CDataExchange* pDX)
{
    CBitmapDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1016, m_strUser);
    DDV_MaxChars(pDX, m_strUser, USER_MAX);
    DDX_Text(pDX, 1017, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, PASSWORD_MAX);
    DDX_Check(pDX, 1068, m_bRemember);
    DDX_Text(pDX, 1010, m_strServerText);
    DDV_MaxChars(pDX, m_strServerText, SERVER_MAX);
    DDX_Check(pDX, 1069, m_bAutoLogin);
    DDX_Check(pDX, 1070, m_bGuest);
    DDX_Text(pDX, 1019, m_strConfPassword);
    DDX_Text(pDX, 1018, m_strConfID);
}

BOOL CDlgLogin::OnInitDialog()
{
    CBitmapDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    // These configuration values choose the layout. A nonzero bSales gives the server-history
    // layout, and nLogintype 1 switches saved-login loading and OnNext to the conference ID and
    // password.
    m_bSales = (int)GetPrivateProfileIntA("appinfo", "bSales", 0, g_strConfigIni);
    m_nLoginType = (int)GetPrivateProfileIntA("appinfo", "nLogintype", 0, g_strConfigIni);
    m_bGLVer = (int)GetPrivateProfileIntA("OEMVersion", "GLVer", 0, g_strConfigIni);
    SetWindowText(GetLangString("IDS_TOLVANE"));

    m_cboServer.SubclassDlgItem(1010, this);
    m_cboVersion.SubclassDlgItem(1011, this);
    m_editUser.SubclassDlgItem(1016, this);
    m_editPassword.SubclassDlgItem(1017, this);
    m_editConfID.SubclassDlgItem(1018, this);
    m_editConfPwd.SubclassDlgItem(1019, this);
    m_btnNext.SubclassDlgItem(1001, this);
    m_btnClose.SubclassDlgItem(IDCANCEL, this);
    m_btnNetwork.SubclassDlgItem(1108, this);
    m_btnTry.SubclassDlgItem(1234, this);
    m_btnHotline.SubclassDlgItem(1236, this);
    m_lblTitle.SubclassDlgItem(1098, this);
    m_lblUser.SubclassDlgItem(1099, this);
    m_lblPassword.SubclassDlgItem(1100, this);
    m_lblConfID.SubclassDlgItem(1101, this);
    m_lblAuto.SubclassDlgItem(1102, this);
    m_lblConfPwd.SubclassDlgItem(1103, this);
    m_lblVersion.SubclassDlgItem(1237, this);
    m_lblServer.SubclassDlgItem(2015, this);

    m_strClientIni = g_strClientIni;
    m_cboServer.ResetContent();
    m_cboServer.LimitText(SERVER_MAX);
    // The history must fill the combo before LoadSavedLogin runs, because in sales mode that
    // method looks at the combo count to pick entry 0.
    LoadHistory();

    m_bAutoLogin = g_bAutoLogin != 0;
    int nShowAuto = g_bVerGarrowin != 0 ? SW_SHOW : SW_HIDE;
    GetDlgItem(1102)->ShowWindow(nShowAuto);
    GetDlgItem(1069)->ShowWindow(nShowAuto);
    // The first UpdateData(FALSE) pushes the auto-login check. LoadSavedLogin and the guest name
    // then change the members, so a second UpdateData(FALSE) is needed to show them.
    UpdateData(FALSE);
    LoadSavedLogin();
    // A guest name kept by OnTry on an earlier attempt replaces the saved user name and clears the
    // conference password.
    if (!m_pFields->m_strGuestName.IsEmpty())
    {
        m_strConfPassword.Empty();
        m_strUser = m_pFields->m_strGuestName;
    }
    UpdateData(FALSE);

    // Texts, fonts and colours.
    for (const char* pszKey : {"IDS_OEM1", "IDS_OEM2", "IDS_OEM3"})
        m_cboVersion.AddString(GetLangString(pszKey));
    // The skin index counts from 1 and the combo from 0; skin 2 selects row 1. OnSelectVersion
    // writes back nSel + 1.
    m_cboVersion.SetCurSel(g_nSkinIndex - 1);
    m_lblUser.SetWindowText(GetLangString("IDS_USERNAME"));
    m_lblPassword.SetWindowText(GetLangString("IDS_USERPWD"));
    m_lblConfID.SetWindowText(GetLangString("IDS_CONFID"));
    m_lblConfPwd.SetWindowText(GetLangString("IDS_CONFPWD"));
    m_lblVersion.SetWindowText(GetLangString("IDS_GL_VERSION"));
    SetDlgItemText(1068, GetLangString("IDS_RESERVE"));
    SetDlgItemText(1070, GetLangString("IDS_EXPFREE"));
    m_btnNext.SetWindowText(GetLangString("IDS_LOGINID"));
    m_btnNetwork.SetWindowText(GetLangString("IDS_SETNET"));
    m_btnTry.SetWindowText(GetLangString("IDS_EXPFREE"));
    m_btnHotline.SetWindowText(GetLangString("IDS_HOTLINE"));
    for (CTransparentStatic* p : {&m_lblUser, &m_lblPassword, &m_lblConfID, &m_lblConfPwd, &m_lblVersion,
                                  &m_lblServer, &m_lblAuto})
        p->SetAlignLeft();
    CWnd* fontTargets[] = {&m_cboServer, &m_cboVersion, &m_editUser, &m_editPassword, &m_editConfID,
                           &m_editConfPwd, GetDlgItem(1068), GetDlgItem(1069), GetDlgItem(1070)};
    for (CWnd* p : fontTargets)
        p->SetFont(&g_fontUI);
    for (CSkinButton* p : {&m_btnNext, &m_btnNetwork, &m_btnTry})
    {
        p->ShowCaption(TRUE);
        p->SetFont(&g_fontUI);
    }
    m_btnNext.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0));
    m_btnTry.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0xC0, 0xC0, 0xC0));
    m_btnHotline.SetFont(&g_fontUI);
    // The hotline button is usable only when the language file has a text for it.
    m_btnHotline.EnableWindow(!GetLangString("IDS_HOTLINE").IsEmpty());
    LOGFONT lf;
    g_fontUI.GetLogFont(&lf);
    // The height grows by one unit whatever its sign; a negative height of -12 becomes -13. The
    // weight of 600 then makes the status line bolder than the UI font.
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - 1 : lf.lfHeight + 1;
    lf.lfWeight = 600;
    m_fontStatus.CreateFontIndirect(&lf);
    m_brHotline.CreateSolidBrush(g_crBackCol);

    ApplyLayout();

    // The settings dialog is modeless and made once per opening. If Create fails the pointer stays
    // NULL, and OnNetworkSettings then does nothing.
    m_pServerSettings = new CDlgServerSettings(m_pFields, m_strClientIni);
    if (!m_pServerSettings->Create(CDlgServerSettings::IDD, NULL))
    {
        delete m_pServerSettings;
        m_pServerSettings = NULL;
    }
    LoadSkinPictures();
    // Enter goes to the Next button; OnOK also routes to OnNext.
    SetDefID(1001);
    if (m_bSales || !(m_bGuest == 0))
        GetDlgItem(m_bSales ? 1010 : 1016)->SetFocus();
    else
        GetDlgItem(1016)->SetFocus();
    // FALSE is returned because focus was set by hand just above.
    return FALSE;
}

void CDlgLogin::LoadSkinPictures()
{
    CString strPicture;
    // With skin index 3 the picture is skins\skins3\Login.bmp under the application directory.
    strPicture.Format("%sskins\\skins%d\\Login.bmp", (LPCSTR)g_strAppDir, g_nSkinIndex);
    ChangeBackgroundFile(strPicture);
    m_btnNext.SetBitmaps(119, 116, 118, 117);
    m_btnNetwork.SetBitmaps(119, 116, 118, 117);
    m_btnTry.SetBitmaps(119, 116, 118, 117);
    m_btnClose.SetBitmaps(214, 216, 215);
    for (CFlatComboBox* p : {&m_cboServer, &m_cboVersion})
        p->SetBorderColor(g_crLineCol);
    for (CSkinEdit* p : {&m_editUser, &m_editPassword, &m_editConfID, &m_editConfPwd})
        p->SetBorderColor(g_crLineCol);
    // The dialog keeps its own size and rounded shape whatever the picture's size.
    SetWindowPos(NULL, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // After SetWindowRgn succeeds, the system owns the region, so it is not deleted here.
    SetWindowRgn(CreateRoundRectRgn(0, 0, WIDTH, HEIGHT, 9, 9), TRUE);
    Invalidate();
}

void CDlgLogin::LoadHistory()
{
    // Combo rows are added in the order of m_shown, and the code relies on a row index matching a
    // history index. StartLogin checks the text again before using the address.
    m_history.Load(m_strClientIni);
    for (const CString& strShown : m_history.m_shown)
        m_cboServer.AddString(strShown);
    m_bRemember = (int)GetPrivateProfileIntA("login", "ReservePWS", 0, m_strClientIni) != 0;
    m_pFields->m_strServer1 = ReadIniText(m_strClientIni, "login", "server1", 255);
    m_pFields->m_strServer2 = ReadIniText(m_strClientIni, "login", "server2", 255);
    m_pFields->m_strServer3 = ReadIniText(m_strClientIni, "login", "server3", 255);
}

// A slot with no user name changes nothing. Values are cut to the DDV limits so a later UpdateData
// does not refuse them. The local password copy is wiped once it has been copied.
void CDlgLogin::LoadSlotLogin(int nIndex)
{
    CString strUser, strPassword;
    CServerHistory::ReadSlotLogin(m_strClientIni, nIndex, strUser, strPassword);
    if (strUser.IsEmpty())
        return;
    m_strUser = strUser.Left(USER_MAX);
    m_strPassword = strPassword.Left(PASSWORD_MAX);
    // m_strPasswordCopy is what OnGuestCheck puts back when the guest box is cleared.
    m_strPasswordCopy = m_strPassword;
    SecureZeroMemory(strPassword.GetBuffer(0), strPassword.GetLength());
    strPassword.ReleaseBuffer(0);
    // The window check lets this run before the dialog exists; the members are then shown by a
    // later UpdateData(FALSE).
    if (GetSafeHwnd() != NULL)
    {
        SetDlgItemText(1016, m_strUser);
        SetDlgItemText(1017, m_strPassword);
    }
}

void CDlgLogin::LoadSavedLogin()
{
    if (m_bSales)
    {
        // Sales mode only picks history entry 0 when no server text is set yet and the combo has
        // rows.
        if (m_strServerText.IsEmpty() && m_cboServer.GetCount() > 0)
        {
            m_cboServer.SetCurSel(0);
            m_strServerText = m_history.m_shown.empty() ? CString() : m_history.m_shown[0];
            m_strServerAddress = m_history.AddressOf(0);
            m_strServerEntry = m_history.StoredTextOf(0);
            LoadSlotLogin(0);
        }
        return;
    }
    CString strUser = ReadIniText(m_strClientIni, "login", "User", SAVED_TEXT_MAX);
    m_strUser = strUser.Left(USER_MAX);
    // For conference logins the conference password is read only when a conference ID was saved.
    // The normal password is not loaded at all in this case.
    if (m_nLoginType == 1)
    {
        m_strConfID = ReadIniText(m_strClientIni, "login", "confID", SAVED_TEXT_MAX);
        if (!m_strConfID.IsEmpty())
            m_strConfPassword = CPasswordStore::Read(m_strClientIni, "login", "confpwd");
        return;
    }
    // A saved password is loaded only together with a saved user name.
    if (!strUser.IsEmpty())
    {
        m_strPassword = CPasswordStore::Read(m_strClientIni, "login", "Password").Left(PASSWORD_MAX);
        m_strPasswordCopy = m_strPassword;
    }
}

// A control missing from the template is skipped; any control that is placed is also shown.
void CDlgLogin::Place(int nID, int x, int y, int cx, int cy)
{
    CWnd* p = GetDlgItem(nID);
    if (p == NULL)
        return;
    p->MoveWindow(x, y, cx, cy);
    p->ShowWindow(SW_SHOW);
}

void CDlgLogin::Hide(int nID)
{
    CWnd* p = GetDlgItem(nID);
    if (p != NULL)
        p->ShowWindow(SW_HIDE);
}

void CDlgLogin::ApplyLayout()
{
    // These controls are hidden in every layout; neither branch below places them again.
    for (int nID : {1101, 1103, 1018, 1019, 1234, 1098})
        Hide(nID);
    Place(IDCANCEL, 317, 2, 22, 19);
    if (m_bSales)
    {
        Place(2015, 0, 92, 105, 16);
        Place(1010, 126, 89, 180, 20);
        Place(1099, 0, 126, 105, 16);
        Place(1016, 126, 124, 180, 16);
        Place(1100, 0, 157, 105, 16);
        Place(1017, 126, 157, 180, 16);
        Hide(1237);
        Hide(1011);
        Hide(1070);
        Place(1068, 30, 196, 68, 22);
        Hide(1108);
        Place(1001, 250, 196, 55, 22);
        Place(1236, 100, 196, 150, 22);
        if (g_bVerGarrowin != 0)
        {
            Place(1069, 26, 213, 14, 16);
            Place(1102, 43, 213, 120, 16);
        }
        return;
    }
    Hide(2015);
    Hide(1010);
    bool bVersion = m_bGLVer != 0 && m_bLeader != 0;
    // When the version row is shown, user and password move up 15 pixels. For example, the user
    // label goes from y 97 to 82, and the check boxes move down from 165 to 180.
    int dy = bVersion ? -15 : 0;
    Place(1099, 0, 97 + dy, 100, 16);
    Place(1016, 111, 94 + dy, 180, 20);
    Place(1100, 0, 131 + dy, 100, 16);
    Place(1017, 111, 129 + dy, 180, 20);
    if (bVersion)
    {
        Place(1237, 0, 150, 100, 16);
        Place(1011, 111, 149, 180, 20);
    }
    else
    {
        Hide(1237);
        Hide(1011);
    }
    int yChecks = bVersion ? 180 : 165;
    Place(1070, 201, yChecks, 68, 22);
    Place(1068, 111, yChecks, 68, 22);
    if (g_bVerGarrowin != 0 && !bVersion)
    {
        Place(1069, 11, 218, 14, 16);
        Place(1102, 28, 218, 120, 16);
    }
    Place(1108, 20, 206, 55, 22);
    Place(1001, 273, 206, 55, 22);
    // The hotline is hidden whenever GLVer is set, even without the version row.
    if (bVersion || m_bGLVer != 0)
        Hide(1236);
    else
        Place(1236, 100, 206, 150, 22);
    // Guest mode starts with an empty, disabled password, matching OnGuestCheck.
    if (m_bGuest)
    {
        SetDlgItemText(1017, "");
        GetDlgItem(1017)->EnableWindow(FALSE);
    }
}

void CDlgLogin::OnNext()
{
    // Clicks while the login thread runs are ignored.
    if (m_bBusy)
        return;
    if (m_bSales)
    {
        UpdateData(TRUE);
        // Focus goes to the first empty field, and the login starts only when all three are
        // filled.
        if (m_strServerText.IsEmpty())
            GetDlgItem(1010)->SetFocus();
        else if (m_strUser.IsEmpty())
            GetDlgItem(1016)->SetFocus();
        else if (m_strPassword.IsEmpty())
            GetDlgItem(1017)->SetFocus();
        else
            StartLogin();
        return;
    }
    // Outside sales mode, at least one configured server is needed. Without one, no thread is
    // started and only a notice is shown.
    if (m_pFields->m_strServer1.IsEmpty() && m_pFields->m_strServer2.IsEmpty() &&
        m_pFields->m_strServer3.IsEmpty())
    {
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDC_NOSERVER"), 0, PROMPT_OK, this, CString());
        dlg.DoModal();
        return;
    }
    // The guest check box turns Next into a guest try.
    if (IsDlgButtonChecked(1070))
    {
        OnTry();
        return;
    }
    m_pFields->m_bGuestLogin = 0;
    if (!UpdateData(TRUE))
        return;
    if (m_nLoginType == 1)
    {
        if (m_strConfID.IsEmpty())
            GetDlgItem(1018)->SetFocus();
        else if (m_strConfPassword.IsEmpty())
            GetDlgItem(1019)->SetFocus();
        else
            StartLogin();
        return;
    }
    if (m_strUser.IsEmpty())
        GetDlgItem(1016)->SetFocus();
    else if (m_strPassword.IsEmpty())
        GetDlgItem(1017)->SetFocus();
    else
        StartLogin();
}

void CDlgLogin::OnTry()
{
    if (m_bBusy)
        return;
    m_pFields->m_bGuestLogin = 1;
    if (!UpdateData(TRUE))
        return;
    // The name is kept in the shared fields so the next opening of the dialog fills it in.
    m_pFields->m_strGuestName = m_strUser;
    if (m_strUser.IsEmpty())
        GetDlgItem(1016)->SetFocus();
    else
        StartLogin();
}

void CDlgLogin::StartLogin()
{
    int nSel = m_bSales ? m_cboServer.GetCurSel() : CB_ERR;
    // The history address is used only if the selected row's text still equals the typed text. If
    // the user picks row 2 and then edits it, the typed text becomes both the address and the
    // entry.
    bool bEntry = nSel != CB_ERR && nSel < (int)m_history.m_shown.size() && m_history.m_shown[nSel] == m_strServerText;
    m_strServerAddress = bEntry ? m_history.AddressOf(nSel) : m_strServerText;
    m_strServerEntry = bEntry ? m_history.StoredTextOf(nSel) : m_strServerText;
    // The configured servers are read, never changed, by a connect attempt: a failed one leaves them as
    // they were for the next.
    m_strThreadServers = m_bSales ? m_strServerAddress
                                  : ComposeServerList(m_pFields->m_strServer1, m_pFields->m_strServer2,
                                                      m_pFields->m_strServer3);
    // Per-attempt state is reset before the thread exists, because the thread writes
    // m_strThreadError.
    m_strThreadError.Empty();
    m_nDots = 0;
    m_bCancelPending = FALSE;
    // Busy is set before the thread is created, so clicks, cancel and painting already see a
    // running login.
    InterlockedExchange(&m_bBusy, 1);
    EnableInputs(FALSE);
    m_hThread = CreateThread(NULL, 0, LoginThreadProc, this, 0, NULL);
    // If the thread cannot be created, busy and the inputs are rolled back. No timer is started
    // and no WM_LOGIN_DONE will arrive.
    if (m_hThread == NULL)
    {
        InterlockedExchange(&m_bBusy, 0);
        EnableInputs(TRUE);
        return;
    }
    // The timer repaints the status line each second to move the dots.
    SetTimer(TIMER_STATUS, 1000, NULL);
}

DWORD WINAPI CDlgLogin::LoginThreadProc(LPVOID pParam)
{
    CDlgLogin* pDlg = (CDlgLogin*)pParam;
    CString strError;
    // Runs on the worker thread with the server list copied in StartLogin. Without a session the
    // result is -1, which OnLoginDone shows as a failure.
    int nResult = pDlg->m_pSession != NULL ? pDlg->m_pSession->ConnectBestServer(pDlg->m_strThreadServers, strError, 0)
                                           : -1;
    TraceLog("CDlgLogin::LoginThreadProc %d\n", nResult);
    // The error text is stored before the message is posted, so OnLoginDone reads it complete.
    pDlg->m_strThreadError = strError;
    // The dialog waits for this thread before it ends, so its window still exists here.
    ::PostMessage(pDlg->m_hWnd, WM_LOGIN_DONE, (WPARAM)nResult, 0);
    return 0;
}

LRESULT CDlgLogin::OnLoginDone(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    int nResult = (int)wParam;
    // The thread is joined here, on the dialog's thread, so the handle is closed exactly once and
    // the destructor finds it NULL.
    if (m_hThread != NULL)
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    KillTimer(TIMER_STATUS);
    InterlockedExchange(&m_bBusy, 0);
    m_nDots = 0;
    // With busy cleared, the next paint draws an empty status line.
    InvalidateRect(&m_rcStatus);
    // A pending cancel wins over any result, even a successful connection.
    if (m_bCancelPending)
    {
        EndDialog(IDCANCEL);
        return 0;
    }
    if (nResult >= 0)
    {
        UpdateData(TRUE);
        // On success the caller sees the stored history text of the server instead of the shown
        // text.
        m_strServerText = m_strServerEntry;
        EndDialog(IDOK);
        return 0;
    }
    // The caller can tell this outcome from a plain cancel only through m_bNewerClient.
    if (nResult == -4)
    {
        m_bNewerClient = TRUE;
        EndDialog(IDCANCEL);
        return 0;
    }
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), m_strThreadError, 0, PROMPT_OK, this, CString());
    dlg.DoModal();
    // Inputs come back only after the error box closes.
    EnableInputs(TRUE);
    return 0;
}

void CDlgLogin::EnableInputs(BOOL bEnable)
{
    // IDCANCEL is not in the list, so the close button stays usable during a login.
    for (int nID : s_inputs)
    {
        CWnd* p = GetDlgItem(nID);
        if (p != NULL)
            p->EnableWindow(bEnable);
    }
    // Re-enabling keeps the password disabled while the guest box is checked.
    if (bEnable && IsDlgButtonChecked(1070))
        GetDlgItem(1017)->EnableWindow(FALSE);
}

void CDlgLogin::OnOK()
{
    OnNext();
}

void CDlgLogin::EndWithCancel()
{
    if (m_bBusy)
    {
        // The thread still uses the session and this dialog: the cancel takes effect when it is over.
        m_bCancelPending = TRUE;
        // The disabled button shows that the cancel is queued; OnLoginDone then ends the dialog
        // with IDCANCEL.
        m_btnClose.EnableWindow(FALSE);
        return;
    }
    EndDialog(IDCANCEL);
}

void CDlgLogin::OnCancel()
{
    EndWithCancel();
}

void CDlgLogin::OnClose()
{
    // A close (Alt+F4, the system) is never a success: only the login thread's result ends with IDOK.
    EndWithCancel();
}

void CDlgLogin::OnDestroy()
{
    // The next opening makes a new one.
    if (m_pServerSettings != NULL && m_pServerSettings->GetSafeHwnd() != NULL)
        m_pServerSettings->DestroyWindow();
    // The pointer is cleared so the destructor's delete does nothing.
    delete m_pServerSettings;
    m_pServerSettings = NULL;
    CBitmapDialog::OnDestroy();
}

void CDlgLogin::OnGuestCheck()
{
    // The check state is read through UpdateData.
    UpdateData(TRUE);
    CWnd* pPassword = GetDlgItem(1017);
    if (m_bGuest)
    {
        pPassword->SetWindowText("");
        pPassword->EnableWindow(FALSE);
    }
    else
    {
        pPassword->EnableWindow(TRUE);
        // This puts back the password loaded from the saved login, not text typed before the box
        // was checked.
        pPassword->SetWindowText(m_strPasswordCopy);
    }
    // This repaints the area around the password field so the transparent labels over the bitmap
    // are redrawn.
    CRect rc(106, 119, 300, 156);
    InvalidateRect(&rc);
}

void CDlgLogin::OnNetworkSettings()
{
    if (m_pServerSettings != NULL)
        m_pServerSettings->ShowCentered();
}

void CDlgLogin::OnHotline()
{
    // The link comes from the client INI, at most 1023 characters.
    CString strLink = ReadIniText(m_strClientIni, "appinfo", "link", 1023);
    if (!IsWebAddress(strLink))
    {
        TraceLog("CDlgLogin::OnHotline not a web address\n");
        return;
    }
    ShellExecuteA(NULL, NULL, strLink, NULL, NULL, SW_SHOWMAXIMIZED);
}

void CDlgLogin::OnSelectServer()
{
    int nSel = m_cboServer.GetCurSel();
    if (nSel == CB_ERR)
        return;
    // A row beyond the history keeps the current text, but its slot login is still looked up by
    // index.
    if (nSel < (int)m_history.m_shown.size())
        m_strServerText = m_history.m_shown[nSel];
    LoadSlotLogin(nSel);
}

void CDlgLogin::OnSelectVersion()
{
    int nSel = m_cboVersion.GetCurSel();
    if (nSel == CB_ERR)
        return;
    // The edition's skin: the configuration keeps the number and the skin is loaded again.
    CString strNumber;
    strNumber.Format("%d", nSel + 1);
    // The same number goes to both the skin key and the OEM version key.
    WritePrivateProfileStringA("Skins", "Skin", strNumber, g_strConfigIni);
    WritePrivateProfileStringA("OEMVersion", "OEMVer", strNumber, g_strConfigIni);
    LoadSkin();
    LoadSkinPictures();
    if (m_pServerSettings != NULL)
        m_pServerSettings->ReloadSkin();
}

void CDlgLogin::OnEditFocus()
{
    CWnd* pFocus = GetFocus();
    if (pFocus != NULL)
        pFocus->PostMessage(EM_SETSEL, 0, -1);
}

void CDlgLogin::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CString strText;
    if (m_bBusy)
    {
        // Each paint while busy adds a dot, and the count wraps after six. The shown count runs 1,
        // 2, … 6, then 1 again. Any repaint, not only the timer, moves it on.
        m_nDots++;
        CString strFormat = GetLangString("IDS_CONNECTING");
        // The text takes one "%s": the dots.
        strText = strFormat;
        int nAt = strFormat.Find("%s");
        if (nAt >= 0)
            strText = strFormat.Left(nAt) + CString('.', m_nDots) + strFormat.Mid(nAt + 2);
        m_nDots %= 6;
    }
    CFont* pOld = dc.SelectObject(&m_fontStatus);
    CRect rc = m_rcStatus;
    dc.DrawText(strText, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(pOld);
}

void CDlgLogin::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_STATUS)
        InvalidateRect(&m_rcStatus);
}

HBRUSH CDlgLogin::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The hotline button gets the brush made from the skin's background colour. Other statics are
    // drawn transparent over the bitmap.
    if (pWnd != NULL && pWnd->GetDlgCtrlID() == 1236)
    {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(RGB(255, 255, 255));
        return (HBRUSH)m_brHotline.GetSafeHandle();
    }
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CBitmapDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

LRESULT CDlgLogin::OnNcHitTest(CPoint point)
{
    (void)point;
    // Every point reports caption, so the dialog can be dragged from anywhere in its own area.
    return HTCAPTION;
}

void CDlgLogin::SaveLogin()
{
    // Guest logins leave the saved login as it was.
    if (m_pFields->m_bGuestLogin == 1)
        return;
    // A user name is saved only if it fits the length LoadSavedLogin reads back.
    if (m_strUser.GetLength() < SAVED_TEXT_MAX + 1)
        WritePrivateProfileStringA("login", "User", m_strUser, m_strClientIni);
    CPasswordStore::Write(m_strClientIni, "login", "Password", m_strPassword, m_bRemember);
    WritePrivateProfileStringA("login", "ReservePWS", m_bRemember ? "1" : "0", m_strClientIni);
}

void CDlgLogin::SaveConfLogin()
{
    if (m_pFields->m_bGuestLogin == 1)
        return;
    if (m_strUser.GetLength() < SAVED_TEXT_MAX + 1)
        WritePrivateProfileStringA("login", "User", m_strUser, m_strClientIni);
    CPasswordStore::Write(m_strClientIni, "login", "confpwd", m_strConfPassword, m_bRemember);
    if (m_strConfID.GetLength() < SAVED_TEXT_MAX + 1)
        WritePrivateProfileStringA("login", "confID", m_strConfID, m_strClientIni);
    WritePrivateProfileStringA("login", "ReservePWS", m_bRemember ? "1" : "0", m_strClientIni);
}

void CDlgLogin::SaveServerHistory()
{
    // Without a history entry, the typed server text is saved.
    CString strEntry = m_strServerEntry.IsEmpty() ? m_strServerText : m_strServerEntry;
    CServerHistory::Save(m_strClientIni, strEntry, m_strUser, m_strPassword, m_bRemember, m_bAutoLogin);
}

void CDlgLogin::CopyLoginFrom(const CDlgLogin& other)
{
    // Only the entered login state is copied. The session, fields, thread, history and combo
    // contents stay with each dialog.
    m_strUser = other.m_strUser;
    m_strPassword = other.m_strPassword;
    m_strPasswordCopy = other.m_strPasswordCopy;
    m_bRemember = other.m_bRemember;
    m_bAutoLogin = other.m_bAutoLogin;
    m_strServerText = other.m_strServerText;
    m_strServerAddress = other.m_strServerAddress;
    m_strServerEntry = other.m_strServerEntry;
    m_strConfID = other.m_strConfID;
    m_strConfPassword = other.m_strConfPassword;
    m_bSales = other.m_bSales;
    m_nLoginType = other.m_nLoginType;
}
