// VDlgMain: the main window: its message map, construction, the conference screen built in order, the
// start-up and its timers. The video windows, sizing, keys, mouse, close and tray are in files of their own.
#include "VDlgMain.h"

#include "MarqueeCommand.h"

#include <string.h>
#include "ConfNotify.h"
#include "ConfSession.h"
#include "DevicePanelSetup.h"
#include "DlgAudioLevel.h"
#include "DlgCmdPanel.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgFullScreenBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "DlgSecondDisplay.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgVoteResult.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "MainPanelHelpers.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "DlgReconnect.h"
#include "SkinConfig.h"
#include "Snarewell.h"
#include "TraceLog.h"
#include "Vdlgbase.h"
#include "VideoCycleLink.h"
#include "WebFrame.h"

// Several command ID ranges share OnLayoutCommand, which must tell them apart by ID. The skin
// commands are 33010-33026 and the second-display commands are 32875-32879.
BEGIN_MESSAGE_MAP(VDlgMain, CDialog)
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_MESSAGE(WM_CONF_NOTIFY, OnConfNotifyMsg)
    ON_MESSAGE(WM_CONF_RESERVED, OnReservedMsg)
    ON_MESSAGE(WM_HOOK_KEY, OnHookKey)
    ON_MESSAGE(WM_HOOK_MOUSE, OnHookMouse)
    ON_MESSAGE(WM_WB_MAIN_TOPMOST, OnWBMainTopmost)
    ON_MESSAGE(WM_WB_MAIN_NOTOPMOST, OnWBMainNoTopmost)
    ON_COMMAND_RANGE(32900, 32911, OnLayoutCommand)
    ON_COMMAND_RANGE(32893, 32893, OnLayoutCommand)
    ON_COMMAND_RANGE(32897, 32897, OnLayoutCommand)
    ON_COMMAND_RANGE(32926, 32927, OnLayoutCommand)
    ON_COMMAND_RANGE(32999, 33000, OnLayoutCommand)
    ON_COMMAND_RANGE(32842, 32846, OnLayoutCommand)
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_SHOW_DOCUMENTS, OnShowDocuments)
    ON_MESSAGE(WM_WB_TOGGLE_VIEW, OnWbToggleView)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_VIDEO_FULLSCREEN, OnVideoFullScreen)
    ON_MESSAGE(WM_VIDEO_CYCLE_STEP, OnCycleStepMsg)
    ON_COMMAND_RANGE(32875, 32879, OnSecondDisplayCommand)
    ON_MESSAGE(WM_RECORD_SIZE_LIMIT, OnRecordSizeLimitMsg)
    ON_WM_CAPTURECHANGED()
    ON_COMMAND(ID_MARQUEE_COMMAND, OnMarqueeCommand)
    ON_COMMAND_RANGE(33010, 33026, OnSkinCommand)
END_MESSAGE_MAP()

VDlgMain::VDlgMain(CWnd* pParent)
    : CDialog(IDD, pParent), m_hIcon(NULL), m_pReconnect(NULL), m_pWebFrame(NULL), m_pSecondDisplay(NULL),
      m_pChat(NULL), m_bPendingLayout(FALSE), m_pToolbar(NULL), m_pShareArea(NULL), m_pRemoteControl(NULL),
      m_pInfoBar(NULL), m_pAudioLevel(NULL), m_pDocList(NULL), m_pWhiteboard(NULL), m_pUserListDlg(NULL),
      m_pDevice(NULL), m_pRollCall(NULL), m_pDocListRef(NULL), m_pWhiteboardRef(NULL), m_pMediaPlayer(NULL),
      m_pFileTransfer(NULL), m_pRoomList(NULL), m_pLoginPopup(NULL), m_wTopMargin(81), m_wBottomMargin(26),
      m_wAudioMargin(42), m_wLeftMargin(205), m_wChatMargin(210), m_pFullScreenSource(NULL),
      m_pFullScreenVideo(NULL), m_hDragCursor(NULL), m_hArrowCursor(NULL), m_hSplitCursor(NULL),
      m_pDataAreaWnd(NULL), m_bCheckReceivers(TRUE), m_bTearingDown(FALSE), m_pRecordSink(NULL),
      m_pScreenRecorder(NULL), m_pDocOpen(NULL), m_nLeftPage(0), m_bSuppressRepaint(FALSE),
      m_pFullScreenBar(NULL), m_pVoteResult(NULL), m_hasRelease(0),
      m_bClosing(FALSE), m_pszSavedPrinter(NULL), m_bOwnSpeaking(FALSE), m_bOwnPresenter(FALSE),
      m_bLayoutFullScreen(FALSE), m_bVersionLocked(FALSE), m_bSingleView(FALSE), m_bSingleSavedMode(0),
      m_bSingleRestorePending(FALSE), m_sizeFitted(0, 0),
      m_mainLayout(*this),
      m_presenterLayout(*this),
      m_splitter(*this),
      m_bThickFrame(FALSE)
{
    SetRectEmpty(&m_rcSplitBand);
    // Every layout field not set below starts at 0; mode 2 and main display 2 are the same
    // defaults OnInitDialog falls back to.
    memset(&m_layout, 0, sizeof(m_layout));
    m_layout.bMode = 2;
    m_layout.bMainDisplay = 2;
    // The received, sent, last-sent and pending copies all start equal. SyncLayout sends only when
    // m_sendLayout differs from m_lastSentLayout, so nothing goes out until the layout really
    // changes.
    m_recvLayout = m_layout;
    m_sendLayout = m_layout;
    m_lastSentLayout = m_layout;
    m_pendingLayout = m_layout;
    // Unbuilt video slots stay NULL if BuildScreen stops partway.
    memset(m_pVideo, 0, sizeof(m_pVideo));
    memset(m_rcLayout, 0, sizeof(m_rcLayout));
    // Icon resource 128, or NULL without an application object; OnInitDialog sets the window icons
    // only when this is non-NULL.
    m_hIcon = AfxGetApp() != NULL ? AfxGetApp()->LoadIcon(128) : NULL;
    InitializeCriticalSection(&m_csVideo);
}

VDlgMain::~VDlgMain()
{
    // m_pszSavedPrinter is an array owned by this object, hence delete[].
    delete[] m_pszSavedPrinter;
}

void VDlgMain::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The two tab buttons are bound here so that SetBitmaps and SetCaption in OnInitDialog act on
    // the real controls.
    DDX_Control(pDX, IDC_TAB_USERLIST, m_btnUserListTab);
    DDX_Control(pDX, IDC_TAB_FILELIST, m_btnFileListTab);
}

BOOL VDlgMain::OnInitDialog()
{
    // The styles are changed before the base initialization; they give the window its taskbar
    // button, system menu and minimize box.
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    if (m_hIcon != NULL)
    {
        SetIcon(m_hIcon, TRUE);
        // The same icon serves as both the large and the small icon.
        SetIcon(m_hIcon, FALSE);
    }
    // BuildScreen stops at the first video window or co-browsing frame that fails, with
    // m_strInitError naming it.
    if (!BuildScreen())
    {
        // Never a half-built main window: say why, and end the dialog.
        TraceLog("VDlgMain::InitDialog failed: %s\n", (LPCSTR)m_strInitError);
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MAIN_INIT_FAILED"), 0, PROMPT_OK, this,
                       CString());
        dlg.DoModal();
        // Returning right after EndDialog skips Init, the timers and the tray icon.
        EndDialog(IDABORT);
        return TRUE;
    }

    TraceLog("VMainFrame::Init 777\n");
    Init();
    TraceLog("VMainFrame::Init 888\n");
    // Init runs now; InitEx waits for this 200 ms one-shot timer, which fires only once the
    // dialog's message loop runs.
    SetTimer(TIMER_STARTUP, 200, NULL);

    // The start layout: the room's default, the main display and chat area of the client settings.
    CConfSession& session = Session();
    ConfOptions* pOptions = session.GetConfOptions();
    // Without options the mode is 2. A stored value above 11, for example 14, also falls back to
    // 2.
    uint8_t bLayout = pOptions != NULL ? pOptions->bLayout : 2;
    m_layout.bMode = bLayout <= 11 ? bLayout : 2;
    // A main-display setting of 0..3 picks 2, 4, 8 or 16; for example, 1 gives 4. Any other value
    // gives 2.
    static const uint8_t kDisplays[4] = {2, 4, 8, 16};
    m_layout.bMainDisplay =
        (session.m_nMainDisplay >= 0 && session.m_nMainDisplay <= 3) ? kDisplays[session.m_nMainDisplay] : 2;
    m_layout.bChatHidden = (uint8_t)session.m_bHideChat;
    m_layout.bChatChoice = 0;
    ApplyLayout(TRUE);
    m_nLeftPage = 1;

    m_btnUserListTab.SetBitmaps(313, 314);
    m_btnUserListTab.SetCaption(GetLangString("IDS_USERLIST"));
    // The user-list tab starts pressed; the file-list tab does not.
    m_btnUserListTab.SetDown();
    m_btnFileListTab.SetBitmaps(315, 316);
    m_btnFileListTab.SetCaption(GetLangString("IDS_FILELIST"));
    SetWindowText(session.m_strClientName);

    char szMarquee[260] = {0};
    // The buffer is zeroed and the marquee is shown only when GetMarquee returned text and the
    // info bar exists.
    if (session.GetMarquee(szMarquee, sizeof(szMarquee)) > 0 && m_pInfoBar != NULL)
        m_pInfoBar->SetMarquee(szMarquee);

    TraceLog("VDlgMain::InitDialog Success !\n");
    // The caption ends as this language string; the client name set above is shown only until
    // here. The tray tip reads the client name from the session, not from the caption.
    SetWindowText(GetLangString("IDS_TOLVANE"));

    // Both room limits are written as decimal text to the AudioConfig section, only when there are
    // options and a config file path.
    if (pOptions != NULL && !g_strConfigIni.IsEmpty())
    {
        CString strValue;
        strValue.Format("%u", pOptions->wMaxOpenDocs);
        WritePrivateProfileStringA("AudioConfig", "wMaxOpenDocs", strValue, g_strConfigIni);
        strValue.Format("%u", pOptions->wMaxWBPages);
        WritePrivateProfileStringA("AudioConfig", "wMaxWBPages", strValue, g_strConfigIni);
    }
    // The tray icon comes last, after the screen is built; AddTrayIcon only logs a failure.
    AddTrayIcon(TRAY_ICON_ID);
    SetTimer(TIMER_SECOND, 1000, NULL);
    return TRUE;
}

BOOL VDlgMain::BuildScreen()
{
    // Each video window is made, shown and given its record index i before the next one. A failure
    // returns at once with the index in the error text.
    for (int i = 0; i < VIDEO_COUNT; i++)
    {
        m_pVideo[i] = new Vdlgbase(this, GetVideoHost());
        if (!m_pVideo[i]->CreateVideoWindow(this))
        {
            m_strInitError.Format("video window %d", i);
            return FALSE;
        }
        m_pVideo[i]->ShowWindow(SW_SHOW);
        m_pVideo[i]->SetRecordOption(i);
    }
    // Drag cursor from the skin; the splitter band uses the north-south sizing cursor.
    m_hDragCursor = LoadSkinCursor(903);
    m_hSplitCursor = ::LoadCursor(NULL, IDC_SIZENS);
    m_hArrowCursor = ::LoadCursor(NULL, IDC_ARROW);

    CConfSession& session = Session();
    // 1-3: second display, share area, remote-assistance viewer; then the mouse hook.
    m_pSecondDisplay = new CDlgSecondDisplay(this);
    m_pSecondDisplay->CreateWall();
    m_pShareArea = new CDlgShareArea(this);
    // A child of this dialog, which is also the window it cuts the presenter's hole into.
    if (m_pShareArea->Create(this))
    {
        m_pShareArea->SetFrameWnd(this);
        m_pShareArea->ShowArea(0);
    }
    // The remote-assistance viewer is a child of the desktop, not of this dialog.
    m_pRemoteControl = new CDlgRemoteControl(CWnd::GetDesktopWindow());
    m_pRemoteControl->Create(CWnd::GetDesktopWindow());
    // A failed mouse hook does not stop the build; only success is logged.
    if (SetHook(SNAREWELL_ORD_MOUSE, TRUE))
        TraceLog("VDlgMain::InitDialog SetMouseHook() Success\n");
    // 4-5: media page, co-browsing frame (which the screen cannot do without).
    m_pMediaPlayer = new CDlgMediaPlayer(this);
    // If the media page fails, only its setup is skipped; the screen is still built.
    if (m_pMediaPlayer->CreateShell(this, TRUE, 320, 240))
    {
        m_pMediaPlayer->SetMainFrame(this);
        m_pMediaPlayer->SetLeadStateSource([this] { return (int)Session().GetOwnLeadState(); });
        // Its full-screen button runs the single view, as the whiteboard's does.
        m_pMediaPlayer->SetToggleSingleView([this] { ToggleSingleView(); });
    }
    // Apart from the video windows, the co-browsing frame is the only panel whose failure ends
    // BuildScreen.
    if (!CreateWebFrame())
    {
        m_strInitError = "the co-browsing frame could not be created";
        return FALSE;
    }
    // 6-9: toolbar, chat, info bar, audio panel.
    m_pToolbar = new CDlgMainToolbar(this);
    if (m_pToolbar->CreateToolbar(this, GetToolbarHost()))
    {
        m_pToolbar->SetDlgCtrlID(CDlgMainToolbar::IDD);
        m_pToolbar->ShowWindow(SW_SHOW);
        // The top margin follows the toolbar's height when it reports one; otherwise it keeps its
        // default of 81.
        if (m_pToolbar->GetHeight() > 0)
            m_wTopMargin = (uint16_t)m_pToolbar->GetHeight();
        ToggleThickFrame();
        RECT rcWork;
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
            MoveWindow(rcWork.left, rcWork.top, rcWork.right - rcWork.left, rcWork.bottom - rcWork.top, FALSE);
    }
    m_pChat = new CDlgChat(&session, this);
    m_pChat->SetHost(GetChatHost());
    if (m_pChat->CreateShell(this, TRUE, m_wLeftMargin, m_wChatMargin))
        m_pChat->ShowWindow(SW_SHOW);
    m_pInfoBar = new CDlgConfInfoBar(this);
    // The info bar asks through the toolbar host whether the main window fills the work area; the
    // answer is false without a host.
    m_pInfoBar->m_fnMainFillsWorkArea = [this] {
        IToolbarHost* pHost = GetToolbarHost();
        return pHost != NULL && pHost->IsFullWorkArea() != FALSE;
    };
    if (m_pInfoBar->CreateShell(this, TRUE, 920, m_wBottomMargin))
        m_pInfoBar->ShowWindow(SW_SHOW);
    m_pAudioLevel = new CDlgAudioLevel(this);
    // A lambda with no captures converts to a plain function pointer. It is stored in both panels'
    // statics so they find the one command panel. Until OnStartupTimer makes that panel, it
    // returns NULL.
    HWND (*pfnCommandPanel)() = [] { return g_pCmdPanel != NULL ? g_pCmdPanel->GetSafeHwnd() : (HWND)NULL; };
    CDlgAudioLevel::s_pfnCommandPanel = pfnCommandPanel;
    CDlgDevice::s_pfnCommandPanel = pfnCommandPanel;
    if (m_pAudioLevel->CreateShell(this, TRUE, m_wLeftMargin, m_wAudioMargin))
        m_pAudioLevel->ShowWindow(SW_SHOW);
    // 10-12: device settings, file transfer, room list (hidden).
    m_pDevice = new CDlgDevice();
    // The device panel is made hidden (FALSE); it is set up for the session only if it was
    // created.
    if (m_pDevice->CreateShell(this, FALSE, CDlgDevice::DIALOG_CX, CDlgDevice::DIALOG_CY))
    {
        m_pDevice->SetMainFrame(this);
        SetUpDevicePanel(*m_pDevice, session);
    }
    m_pFileTransfer = new CDlgFileTransfer(GetFileTransferHost());
    m_pFileTransfer->CreateHidden(this);
    m_pRoomList = new CDlgRoomList(this);
    m_pRoomList->CreateHidden(this);
    // 13: user list.
    m_pUserListDlg = new CDlgUserList(this);
    if (m_pUserListDlg->Create(CDlgUserList::IDD, this))
    {
        m_pUserListDlg->SetDlgCtrlID(CDlgUserList::IDD);
        m_pUserListDlg->ShowWindow(SW_SHOW);
        // Bit 1 marks the user list as present. OnInitDialog later rewrites the mode, display and
        // chat fields but not bPanelFlags, so the flag reaches ApplyLayout.
        m_layout.bPanelFlags |= 1;
    }
    // 14: roll call, only when the settings ask for it.
    if (session.m_bUseCall)
    {
        // The roll call is made only when the settings ask for it; otherwise m_pRollCall stays
        // NULL.
        m_pRollCall = new CDlgRollCall(session.GetConference(), session.GetUserList(), NULL);
        m_pRollCall->SetSession(&session);
        m_pRollCall->CreateHidden(this);
    }
    // 15-18: login popup, document open, vote result, full-screen bar (hidden).
    m_pLoginPopup = new COnlineNotifyDlg(NULL);
    if (m_pLoginPopup->Create(COnlineNotifyDlg::IDD, this))
        m_pLoginPopup->MoveWindow(0, 0, 0, 0, FALSE);
    m_pDocOpen = new CDlgDocOpen(this, GetDocOpenHost());
    m_pDocOpen->CreateHidden();
    m_pVoteResult = new CDlgVoteResult(GetVoteHost());
    m_pVoteResult->CreateModeless();
    m_pFullScreenBar = new CDlgFullScreenBar();
    if (!m_pFullScreenBar->Create(this))
    {
        // Without a full-screen bar the pointer is NULL and the build still succeeds.
        delete m_pFullScreenBar;
        m_pFullScreenBar = NULL;
    }
    m_tip.SetOwnerWindow(this);
    return TRUE;
}

BOOL VDlgMain::CreateWebFrame()
{
    m_pWebFrame = new CWebFrame();
    m_pWebFrame->SetConfCommand(&Session());
    m_pWebFrame->SetShareHost(GetWebShareHost());
    // A visible child with an empty rectangle, hidden at once below until a layout shows it.
    if (!m_pWebFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this))
    {
        // After a failure no half-made frame is kept; the pointer is NULL.
        delete m_pWebFrame;
        m_pWebFrame = NULL;
        return FALSE;
    }
    m_pWebFrame->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL VDlgMain::IsMicMuted() const
{
    // Reports FALSE when there is no audio panel; the toggles below do nothing then.
    return m_pAudioLevel != NULL && m_pAudioLevel->IsMicMuted();
}

BOOL VDlgMain::IsSpeakerMuted() const
{
    return m_pAudioLevel != NULL && m_pAudioLevel->IsSpeakerMuted();
}

void VDlgMain::ToggleMicMute()
{
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->ToggleMicMute();
}

void VDlgMain::ToggleSpeakerMute()
{
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->ToggleSpeakerMute();
}

void VDlgMain::SetWhiteboardPanel(CWnd* pWnd)
{
    // Only stores the window; unlike SetDocListPanel, it sets no panel flag.
    m_pWhiteboardRef = pWnd;
}

void VDlgMain::SetDocListPanel(CWnd* pWnd)
{
    m_pDocListRef = pWnd;
    // Bit 2 marks the document list as present, next to the user list's bit 1.
    m_layout.bPanelFlags |= 2;
}

void VDlgMain::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case TIMER_VOTE:
        // One-shot timers are killed before their handler runs. The startup timer kills itself
        // inside OnStartupTimer.
        KillTimer(TIMER_VOTE);
        OnVoteTimeout();
        break;
    case TIMER_RECONNECTED:
        KillTimer(TIMER_RECONNECTED);
        OnReconnectedTimer();
        break;
    case TIMER_STARTUP:
        OnStartupTimer();
        break;
    case TIMER_SPLITTER:
        KillTimer(TIMER_SPLITTER);
        // The splitter band is repainted first, then the chat panel if its window exists.
        RepaintSplitBand();
        if (m_pChat != NULL && m_pChat->GetSafeHwnd() != NULL)
            m_pChat->Repaint();
        break;
    default:
        // The conference pump (100 and 10000) and any other timer.
        DoOnTime();
        break;
    }
    // The base handler still sees every timer.
    CDialog::OnTimer(nIDEvent);
}

LRESULT VDlgMain::OnConfNotifyMsg(WPARAM wParam, LPARAM lParam)
{
    return OnConfNotify(wParam, lParam);
}

LRESULT VDlgMain::OnReservedMsg(WPARAM, LPARAM)
{
    // The reserved message is accepted and ignored.
    return 0;
}

LRESULT VDlgMain::OnShowDocuments(WPARAM, LPARAM)
{
    // The display switches to documents unless the whiteboard is already the data area.
    if (m_pWhiteboard == NULL || m_pDataAreaWnd != (CWnd*)m_pWhiteboard)
    {
        m_layout.bMainDisplay = VideoLayout::DISPLAY_DOCUMENTS;
        ApplyLayout(FALSE);
    }
    // Focus is given only once the whiteboard is the data area and has a window, which ApplyLayout
    // may have just arranged.
    if (m_pWhiteboard != NULL && m_pDataAreaWnd == (CWnd*)m_pWhiteboard && m_pWhiteboard->GetSafeHwnd() != NULL)
        m_pWhiteboard->SetFocus();
    return 0;
}

LRESULT VDlgMain::OnWbToggleView(WPARAM, LPARAM)
{
    ToggleSingleView();
    return 0;
}

void VDlgMain::OnMarqueeCommand()
{
    RunMarqueeCommand(Session(), m_pInfoBar);
}

void VDlgMain::OnStartupTimer()
{
    // The startup timer fires once; killing it first keeps InitEx from running twice.
    KillTimer(TIMER_STARTUP);
    InitEx();
    CWnd* pFocus = GetFocus();
    if (pFocus != NULL)
    {
        CString strName;
        pFocus->GetWindowText(strName);
        TraceLog("Focus wnd Name:%s\n", (LPCSTR)strName);
    }
    // One command panel per program, made hidden.
    if (g_pCmdPanel == NULL)
    {
        // g_pCmdPanel is global: it is made once per program and reused by later main windows.
        g_pCmdPanel = new CDlgCmdPanel(GetCmdPanelHost());
        g_pCmdPanel->CreatePanel();
    }
    // The panel is hidden whether it was just made or reused.
    if (g_pCmdPanel->GetSafeHwnd() != NULL)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    // The keyboard hook is set only here, after InitEx; the mouse hook was set in BuildScreen.
    if (SetHook(SNAREWELL_ORD_KEYBOARD, TRUE))
        TraceLog("CMainFrame::Create SetkeyboardHook() Success \n");
    m_bClosing = FALSE;
}

void VDlgMain::OnReconnectedTimer()
{
    if (m_pReconnect != NULL)
    {
        // The close message (wParam 1) is posted only if the notice has a window; DestroyPanel
        // runs either way.
        if (m_pReconnect->GetSafeHwnd() != NULL)
            m_pReconnect->PostMessage(WM_CLOSE, 1, 0);
        DestroyPanel(m_pReconnect);
    }
    // The relogin-success tip is shown even when no reconnect notice was open.
    m_tip.ShowTip(GetLangString("IDS_RELOGININGOK"));
}
