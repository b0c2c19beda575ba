// CUpgradeDlg: window set-up, the download poll, the installer check and run, painting and closing.
#include "UpgradeDlg.h"

#include "DownloadPoll.h"
#include "FerrymoorLink.h"
#include "InstallerCheck.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "SkinMessageBox.h"
#include "UIFont.h"
#include "UpgradeAboutDlg.h"

namespace
{
const int WINDOW_WIDTH = 330;
const int WINDOW_HEIGHT = 120;
const UINT IDM_ABOUTBOX = 0x10;
const UINT IDS_ABOUTBOX = 101;
const UINT IDI_MAINFRAME = 128;
const int MAX_DOTS = 6;
const int INSTALLER_BAR_START = 90;
const COLORREF BODY_COLOR = RGB(233, 237, 241);
const COLORREF SIDE_LINE_COLOR = RGB(146, 176, 198);
} // namespace

BEGIN_MESSAGE_MAP(CUpgradeDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_BN_CLICKED(1004, OnCloseButton)
    ON_BN_CLICKED(1006, OnCloseButton)
END_MESSAGE_MAP()

CUpgradeDlg::CUpgradeDlg(const UpgradeArgs& args, CFerrymoorLink* pTransfer, CInstallerCheck* pCheck, CWnd* pParent)
    : CDialog(IDD, pParent), m_dwEndPauseMs(100), m_args(args), m_pTransfer(pTransfer), m_pCheck(pCheck),
      m_hIcon(NULL), m_nTaskId(0), m_hProcess(NULL), m_dwInstallerExit(0), m_bInitialized(FALSE), m_nDots(0), m_nInstallerTicks(0),
      m_outcome(OUTCOME_CLOSED)
{
    // Without an application object, the icon is loaded directly from the resource module.
    m_hIcon = AfxGetApp() != NULL ? AfxGetApp()->LoadIcon(IDI_MAINFRAME) : ::LoadIcon(AfxGetResourceHandle(),
                                                                                     MAKEINTRESOURCE(IDI_MAINFRAME));
}

CUpgradeDlg::~CUpgradeDlg()
{
    if (m_hProcess != NULL)
        CloseHandle(m_hProcess);
}

void CUpgradeDlg::StartTimer(UINT_PTR nIDEvent, UINT nElapse) { SetTimer(nIDEvent, nElapse, NULL); }

void CUpgradeDlg::StopTimer(UINT_PTR nIDEvent) { KillTimer(nIDEvent); }

void CUpgradeDlg::QuitProgram() { PostQuitMessage(0); }

BOOL CUpgradeDlg::OnInitDialog()
{
    // The caption style is removed before the base set-up, and the window draws its own title bar
    // from bitmaps instead.
    ModifyStyle(WS_CAPTION, 0);
    CDialog::OnInitDialog();
    LoadFrameBitmaps();
    // This is set only after the frame bitmaps are loaded, because OnEraseBkgnd paints nothing
    // until then.
    m_bInitialized = TRUE;
    ApplyDlgLangText(m_hWnd, IDD);
    // The translated text is kept as the base that ShowDots appends dots to.
    GetDlgItemText(1001, m_strMessage);

    CString strAbout;
    strAbout.LoadString(IDS_ABOUTBOX);
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    // The About entry is added only when its string exists and the window has a system menu.
    if (!strAbout.IsEmpty() && pSysMenu != NULL && pSysMenu->GetSafeHmenu() != NULL)
    {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAbout);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_progress.SubclassDlgItem(1000, this);
    m_progress.SetRange(0, 100);
    m_progress.SetStep(1);
    m_progress.SetPos(0);
    if (m_args.bHideCancel == 1)
        GetDlgItem(1004)->ShowWindow(SW_HIDE);

    // The download starts before the timers and layout below, so a failure here can end the
    // program right away.
    StartDownload();

    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow();
    // A 10 ms timer re-asserts topmost without activating the window, keeping it above windows
    // that later take the top.
    StartTimer(TIMER_TOPMOST, 10);

    SetUpLabels();
    SetUpButtons();
    PlaceWindowAndControls();
    return TRUE;
}

void CUpgradeDlg::LoadFrameBitmaps()
{
    m_frame.Load(144, 134);
}

void CUpgradeDlg::SetUpLabels()
{
    m_title.SubclassDlgItem(1005, this);
    m_title.SetBoldFont();
    m_title.SetAlignLeft();
    m_title.SetTextColor(RGB(255, 255, 255));
    m_message.SubclassDlgItem(1001, this);
    m_message.SetAlignLeft();
    m_percent.SubclassDlgItem(1002, this);
    m_percent.SetAlignLeft();
}

void CUpgradeDlg::SetUpButtons()
{
    m_btnSmallClose.SubclassDlgItem(1006, this);
    m_btnSmallClose.SetBitmaps(138, 140, 139, 138);
    m_btnSmallClose.ShowCaption(FALSE);
    m_btnClose.SubclassDlgItem(1004, this);
    m_btnClose.SetBitmaps(143, 137, 142, 141);
    // The close button ends the program whatever the language file calls it.
    m_btnClose.SetWindowText("关闭");
    CSkinButton* buttons[] = {&m_btnSmallClose, &m_btnClose};
    for (CSkinButton* pButton : buttons)
    {
        pButton->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(192, 192, 192));
        pButton->SetCheck(FALSE);
        pButton->SetFont(&g_fontUI);
    }
    m_btnClose.ShowCaption(TRUE);
}

void CUpgradeDlg::PlaceWindowAndControls()
{
    SetWindowPos(NULL, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // After SetWindowRgn succeeds, the system owns the region, so it is not deleted here. Its
    // corners are rounded with a 7-pixel ellipse.
    SetWindowRgn(CreateRoundRectRgn(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, 7, 7), TRUE);
    struct Place
    {
        UINT nID;
        int x, y, cx, cy;
    } places[] = {
        {1005, 9, 6, 100, 21},   {1001, 11, 38, 233, 21},  {1000, 11, 66, 266, 15},
        {1002, 287, 66, 30, 21}, {1004, 263, 92, 55, 22}, {1006, 306, 4, 24, 24},
    };
    for (const Place& p : places)
    {
        CWnd* pControl = GetDlgItem(p.nID);
        if (pControl != NULL)
            pControl->MoveWindow(p.x, p.y, p.cx, p.cy, TRUE);
    }
    // This older form of the button sets its caption a little lower than the kit's own buttons.
    m_btnClose.SetCaptionPos(0, 22 / 2 - 4);
    m_btnClose.ShowCaption(TRUE);
}

void CUpgradeDlg::StartDownload()
{
    const char* paths[] = {m_args.szLocalFile};
    // The one entry in paths is the target file, which is why the file count passed is 1.
    m_nTaskId = m_pTransfer != NULL ? m_pTransfer->RecFile((int)m_args.ConfiD, m_args.szFileId, m_args.dwFilepWd,
                                                           paths, m_args.szServerIp, m_args.wPort, 1, 0, 0)
                                    : 0;
    if (m_nTaskId != 0)
    {
        StartTimer(TIMER_POLL, 100);
        StartTimer(TIMER_DOTS, 1000);
        return;
    }
    // Without the transfer library nothing can ever be downloaded; without a task the bar never moves,
    // and with the close button hidden nothing could end the window.
    if (m_pTransfer == NULL || m_args.bHideCancel == 1)
        FailAndQuit("IDS_MES64", OUTCOME_DOWNLOAD_FAILED);
}

void CUpgradeDlg::ShowPercent(int nPercent)
{
    CString strPercent;
    strPercent.Format("%d%%", nPercent);
    SetDlgItemText(1002, strPercent);
    m_progress.SetPos(nPercent);
}

void CUpgradeDlg::PollDownload()
{
    int nCurrent = 0, nDone = 0;
    int nPercent = 101; // not written for a task the library does not hold: nothing to show then
    DWORD dwStatus = m_pTransfer->GetRecProgress(m_nTaskId, &nCurrent, &nPercent, &nDone);
    DownloadPollResult result = DecideDownloadPoll(dwStatus, nPercent, nDone);
    if (result.bShowPercent)
        ShowPercent(nPercent);
    if (result.action == POLL_KEEP_POLLING)
        return;
    // The poll timer is stopped before the task is removed so no further tick reaches
    // PollDownload. Zeroing m_nTaskId also keeps OnDestroy from stopping the task a second time.
    StopTimer(TIMER_POLL);
    m_pTransfer->StopRec(m_nTaskId);
    m_nTaskId = 0;
    if (result.action == POLL_SUCCEEDED)
        RunInstaller();
    else
        FailAndQuit("IDS_MES64", OUTCOME_DOWNLOAD_FAILED);
}

void CUpgradeDlg::ShowDots()
{
    // The dot count cycles from 1 to 6: after showing six dots (m_nDots 5), m_nDots wraps to 0 and
    // the next tick shows one dot.
    CString strDots('.', m_nDots + 1);
    SetDlgItemText(1003, strDots);
    m_nDots = (m_nDots + 1) % MAX_DOTS;
    SetDlgItemText(1001, m_strMessage + strDots);
}

void CUpgradeDlg::FailAndQuit(LPCSTR pszTextKey, Outcome outcome)
{
    FailAndQuitWithText(GetLangString(pszTextKey), outcome);
}

void CUpgradeDlg::FailAndQuitWithText(const CString& strText, Outcome outcome)
{
    // The outcome is set first, so it already holds when the modal box is shown and when the
    // program ends.
    m_outcome = outcome;
    if (m_pCheck != NULL)
        m_pCheck->Release();
    SkinMessageBox(this, strText, GetLangString("IDS_TOLVANE"), MB_OK);
    DeleteFileA(m_args.szLocalFile);
    QuitProgram();
}

void CUpgradeDlg::RunInstaller()
{
    if (m_hProcess != NULL)
        CloseHandle(m_hProcess);
    m_hProcess = NULL;
    // Downloaded code runs only when it is the installer the deployment named by its digest, and only
    // from the full path that was checked (a bare name would be looked for in other folders too).
    const CInstallerCheck::Result check = m_pCheck == NULL || !IsAbsolutePath(m_args.szLocalFile)
                                              ? CInstallerCheck::CHECK_MISMATCH
                                              : m_pCheck->CheckAndHold(m_args.szLocalFile);
    if (check != CInstallerCheck::CHECK_PASSED)
    {
        FailAndQuit(check == CInstallerCheck::CHECK_NOT_CONFIGURED ? "IDS_UPDATENODIGEST" : "IDS_UPDATEREFUSED",
                    OUTCOME_REFUSED);
        return;
    }
    CString strCommand;
    // The quoted path is the command line's first token, and /s is passed to the installer as its
    // argument.
    strCommand.Format("\"%s\" /s", m_args.szLocalFile);
    // The command line is passed as a writable buffer, and that buffer is released after the call.
    char* pszCommand = strCommand.GetBuffer(strCommand.GetLength() + 1);
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    memset(&pi, 0, sizeof(pi));
    // The checked file stays held while the process starts, so the file that starts is the one
    // whose digest matched.
    BOOL bStarted = CreateProcessA(m_args.szLocalFile, pszCommand, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
    strCommand.ReleaseBuffer();
    if (!bStarted)
    {
        FailAndQuit("IDS_MES63", OUTCOME_START_FAILED);
        return;
    }
    // Only the process handle is needed to watch for the end, so the thread handle is closed at
    // once.
    CloseHandle(pi.hThread);
    m_hProcess = pi.hProcess;
    StartTimer(TIMER_INSTALLER, 1000);
}

void CUpgradeDlg::WatchInstaller()
{
    ++m_nInstallerTicks;
    // The bar creeps from 91 % on the first tick up to 99 % on the ninth. From the tenth tick
    // (100) it stops moving, so 100 % is shown only on success.
    if (INSTALLER_BAR_START + m_nInstallerTicks < 100)
        ShowPercent(INSTALLER_BAR_START + m_nInstallerTicks);
    // A 10 ms wait checks whether the process has ended, and while it still runs the tick simply
    // returns.
    if (m_hProcess == NULL || WaitForSingleObject(m_hProcess, 10) == WAIT_TIMEOUT)
        return;
    StopTimer(TIMER_DOTS);
    StopTimer(TIMER_INSTALLER);
    SetDlgItemText(1003, "");
    m_dwInstallerExit = 0;
    // If the exit code cannot be read, it is taken as −1, which counts as a failure below.
    if (!GetExitCodeProcess(m_hProcess, &m_dwInstallerExit))
        m_dwInstallerExit = (DWORD)-1;
    if (m_dwInstallerExit != 0)
    {
        // A failed installer is no finished update.
        CString strText;
        strText.Format(GetLangString("IDS_UPDATEFAILED"), (unsigned long)m_dwInstallerExit);
        SetDlgItemText(1001, strText);
        FailAndQuitWithText(strText, OUTCOME_INSTALL_FAILED);
        return;
    }
    SetDlgItemText(1001, GetLangString("IDS_UPDATEEND"));
    m_progress.SetPos(100);
    // The hold is released before the installer file is deleted, because the held handle blocks
    // deletion.
    if (m_pCheck != NULL)
        m_pCheck->Release();
    DeleteFileA(m_args.szLocalFile);
    m_outcome = OUTCOME_INSTALLED;
    // The pause lets the finished text and the full bar be seen before the program ends.
    Sleep(m_dwEndPauseMs);
    QuitProgram();
}

void CUpgradeDlg::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case TIMER_POLL:
        // A tick queued before the poll timer stopped may still arrive, so polling happens only
        // while a task is live.
        if (m_nTaskId != 0)
            PollDownload();
        break;
    case TIMER_DOTS:
        ShowDots();
        break;
    case TIMER_INSTALLER:
        WatchInstaller();
        break;
    case TIMER_TOPMOST:
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    default:
        CDialog::OnTimer(nIDEvent);
        break;
    }
}

BOOL CUpgradeDlg::OnEraseBkgnd(CDC* pDC)
{
    // Returning FALSE leaves the background unerased until the frame bitmaps are loaded.
    if (!m_bInitialized)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    // The upgrader keeps its own body colours whatever the skin's are.
    return m_frame.Paint(pDC, rc.Width(), rc.Height(), BODY_COLOR, SIDE_LINE_COLOR);
}

LRESULT CUpgradeDlg::OnNcHitTest(CPoint point)
{
    // Hit-testing lets the window be dragged from any point, since it has no caption bar.
    return DragAnywhereHitTest(*this, point);
}

void CUpgradeDlg::OnPaint()
{
    // Only the minimized window draws the icon itself, centred in the client area. Otherwise the
    // normal dialog painting is used.
    if (!IsIconic())
    {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rc;
    GetClientRect(&rc);
    dc.DrawIcon((rc.Width() - cxIcon + 1) / 2, (rc.Height() - cyIcon + 1) / 2, m_hIcon);
}

HCURSOR CUpgradeDlg::OnQueryDragIcon() { return (HCURSOR)m_hIcon; }

void CUpgradeDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of the command, so they are masked off. IDM_ABOUTBOX
    // (0x10) keeps them zero.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
    {
        CUpgradeAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CUpgradeDlg::OnCloseButton()
{
    StopTimer(TIMER_POLL);
    StopTimer(TIMER_DOTS);
    StopTimer(TIMER_INSTALLER);
    if (m_pTransfer != NULL)
        m_pTransfer->StopRec(m_nTaskId);
    m_nTaskId = 0;
    m_outcome = OUTCOME_CLOSED;
    // The partly downloaded file stays.
    EndDialog(IDCANCEL);
}

void CUpgradeDlg::OnDestroy()
{
    // A download still running when the window is destroyed by any path is stopped here.
    if (m_nTaskId != 0 && m_pTransfer != NULL)
        m_pTransfer->StopRec(m_nTaskId);
    m_nTaskId = 0;
    // The held installer file is released here on every way the window ends.
    if (m_pCheck != NULL)
        m_pCheck->Release();
    CDialog::OnDestroy();
}
