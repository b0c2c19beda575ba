// VDlgMain: the main window: builds the 37 video windows and the panels in order, places them, attaches
// videos to windows, and routes the main window's messages.
#include "VDlgMain.h"

#include <algorithm>

#include "MarqueeCommand.h"

#include <string.h>
#include "ConfNotify.h"
#include "ConfSession.h"
#include "DevicePanelSetup.h"
#include "DlgAudioLevel.h"
#include "DlgCmdPanel.h"
#include "DefaultPrinter.h"
#include "DesktopHooks.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgDocList.h"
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
#include "HookKeys.h"
#include "LangText.h"
#include "LayoutSync.h"
#include "MainKeyRules.h"
#include "OnlineNotifyDlg.h"
#include "ProcessControl.h"
#include "PromptDlg.h"
#include "DlgReconnect.h"
#include "SkinConfig.h"
#include "Snarewell.h"
#include "TraceLog.h"
#include "Vdlgbase.h"
#include "VideoCycleLink.h"
#include "WebFrame.h"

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

namespace
{
// Destroys a panel's window, deletes it and clears the pointer.
template <class T> void DestroyPanel(T*& p)
{
    if (p == NULL)
        return;
    if (p->GetSafeHwnd() != NULL)
        p->DestroyWindow();
    delete p;
    p = NULL;
}

BOOL IsShown(CWnd* pWnd)
{
    return pWnd != NULL && pWnd->GetSafeHwnd() != NULL && pWnd->IsWindowVisible();
}
} // namespace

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
    memset(&m_layout, 0, sizeof(m_layout));
    m_layout.bMode = 2;
    m_layout.bMainDisplay = 2;
    m_recvLayout = m_layout;
    m_sendLayout = m_layout;
    m_lastSentLayout = m_layout;
    m_pendingLayout = m_layout;
    memset(m_pVideo, 0, sizeof(m_pVideo));
    memset(m_rcLayout, 0, sizeof(m_rcLayout));
    m_hIcon = AfxGetApp() != NULL ? AfxGetApp()->LoadIcon(128) : NULL;
    InitializeCriticalSection(&m_csVideo);
}

VDlgMain::~VDlgMain()
{
    delete[] m_pszSavedPrinter;
}

void VDlgMain::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_USERLIST, m_btnUserListTab);
    DDX_Control(pDX, IDC_TAB_FILELIST, m_btnFileListTab);
}

BOOL VDlgMain::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_APPWINDOW);
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    if (m_hIcon != NULL)
    {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    if (!BuildScreen())
    {
        // Never a half-built main window: say why, and end the dialog.
        TraceLog("VDlgMain::InitDialog failed: %s\n", (LPCSTR)m_strInitError);
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MAIN_INIT_FAILED"), 0, PROMPT_OK, this,
                       CString());
        dlg.DoModal();
        EndDialog(IDABORT);
        return TRUE;
    }

    TraceLog("VMainFrame::Init 777\n");
    Init();
    TraceLog("VMainFrame::Init 888\n");
    SetTimer(TIMER_STARTUP, 200, NULL);

    // The start layout: the room's default, the main display and chat area of the client settings.
    CConfSession& session = Session();
    ConfOptions* pOptions = session.GetConfOptions();
    uint8_t bLayout = pOptions != NULL ? pOptions->bLayout : 2;
    m_layout.bMode = bLayout <= 11 ? bLayout : 2;
    static const uint8_t kDisplays[4] = {2, 4, 8, 16};
    m_layout.bMainDisplay =
        (session.m_nMainDisplay >= 0 && session.m_nMainDisplay <= 3) ? kDisplays[session.m_nMainDisplay] : 2;
    m_layout.bChatHidden = (uint8_t)session.m_bHideChat;
    m_layout.bChatChoice = 0;
    ApplyLayout(TRUE);
    m_nLeftPage = 1;

    m_btnUserListTab.SetBitmaps(313, 314);
    m_btnUserListTab.SetCaption(GetLangString("IDS_USERLIST"));
    m_btnUserListTab.SetDown();
    m_btnFileListTab.SetBitmaps(315, 316);
    m_btnFileListTab.SetCaption(GetLangString("IDS_FILELIST"));
    SetWindowText(session.m_strClientName);

    char szMarquee[260] = {0};
    if (session.GetMarquee(szMarquee, sizeof(szMarquee)) > 0 && m_pInfoBar != NULL)
        m_pInfoBar->SetMarquee(szMarquee);

    TraceLog("VDlgMain::InitDialog Success !\n");
    SetWindowText(GetLangString("IDS_TOLVANE"));

    if (pOptions != NULL && !g_strConfigIni.IsEmpty())
    {
        CString strValue;
        strValue.Format("%u", pOptions->wMaxOpenDocs);
        WritePrivateProfileStringA("AudioConfig", "wMaxOpenDocs", strValue, g_strConfigIni);
        strValue.Format("%u", pOptions->wMaxWBPages);
        WritePrivateProfileStringA("AudioConfig", "wMaxWBPages", strValue, g_strConfigIni);
    }
    AddTrayIcon(TRAY_ICON_ID);
    SetTimer(TIMER_SECOND, 1000, NULL);
    return TRUE;
}

BOOL VDlgMain::BuildScreen()
{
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
    m_pRemoteControl = new CDlgRemoteControl(CWnd::GetDesktopWindow());
    m_pRemoteControl->Create(CWnd::GetDesktopWindow());
    if (SetHook(SNAREWELL_ORD_MOUSE, TRUE))
        TraceLog("VDlgMain::InitDialog SetMouseHook() Success\n");
    // 4-5: media page, co-browsing frame (which the screen cannot do without).
    m_pMediaPlayer = new CDlgMediaPlayer(this);
    if (m_pMediaPlayer->CreateShell(this, TRUE, 320, 240))
    {
        m_pMediaPlayer->SetMainFrame(this);
        m_pMediaPlayer->SetLeadStateSource([this] { return (int)Session().GetOwnLeadState(); });
        // Its full-screen button runs the single view, as the whiteboard's does.
        m_pMediaPlayer->SetToggleSingleView([this] { ToggleSingleView(); });
    }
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
    m_pInfoBar->m_fnMainFillsWorkArea = [this] {
        IToolbarHost* pHost = GetToolbarHost();
        return pHost != NULL && pHost->IsFullWorkArea() != FALSE;
    };
    if (m_pInfoBar->CreateShell(this, TRUE, 920, m_wBottomMargin))
        m_pInfoBar->ShowWindow(SW_SHOW);
    m_pAudioLevel = new CDlgAudioLevel(this);
    HWND (*pfnCommandPanel)() = [] { return g_pCmdPanel != NULL ? g_pCmdPanel->GetSafeHwnd() : (HWND)NULL; };
    CDlgAudioLevel::s_pfnCommandPanel = pfnCommandPanel;
    CDlgDevice::s_pfnCommandPanel = pfnCommandPanel;
    if (m_pAudioLevel->CreateShell(this, TRUE, m_wLeftMargin, m_wAudioMargin))
        m_pAudioLevel->ShowWindow(SW_SHOW);
    // 10-12: device settings, file transfer, room list (hidden).
    m_pDevice = new CDlgDevice();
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
        m_layout.bPanelFlags |= 1;
    }
    // 14: roll call, only when the settings ask for it.
    if (session.m_bUseCall)
    {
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
    if (!m_pWebFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this))
    {
        delete m_pWebFrame;
        m_pWebFrame = NULL;
        return FALSE;
    }
    m_pWebFrame->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL VDlgMain::SetHook(int nOrdinal, BOOL bOn)
{
    if (bOn)
    {
        const UINT uMsg = nOrdinal == SNAREWELL_ORD_MOUSE ? WM_HOOK_MOUSE : WM_HOOK_KEY;
        return CallDesktopHook(nOrdinal, m_hWnd, 1, uMsg);
    }
    return CallDesktopHook(nOrdinal, NULL, 0, 0);
}

void VDlgMain::RemoveHooks()
{
    SetHook(SNAREWELL_ORD_KEYBOARD, FALSE);
    SetHook(SNAREWELL_ORD_MOUSE, FALSE);
}

void VDlgMain::DestroyChildWindows()
{
    for (int i = 0; i < VIDEO_COUNT; i++)
        DestroyPanel(m_pVideo[i]);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->RemoveAllUsers();
    DestroyPanel(m_pUserListDlg);
    DestroyPanel(m_pSecondDisplay);
    DestroyPanel(m_pChat);
    DestroyPanel(m_pToolbar);
    DestroyPanel(m_pInfoBar);
    DestroyPanel(m_pAudioLevel);
    DestroyPanel(m_pLoginPopup);
    DestroyPanel(m_pReconnect);
    DestroyPanel(m_pFullScreenBar);
    DestroyPanel(m_pDocOpen);
    DestroyPanel(m_pVoteResult);
    TraceLog("VMainFrame::Release 8-1,%d\n", (int)GetTickCount());
    DestroyPanel(m_pDevice);
    TraceLog("VMainFrame::Release 8-2,%d\n", (int)GetTickCount());
    DestroyPanel(m_pShareArea);
    TraceLog("VMainFrame::Release 8-3,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRemoteControl);
    TraceLog("VMainFrame::Release 8-4,%d\n", (int)GetTickCount());
    DestroyPanel(m_pFileTransfer);
    TraceLog("VMainFrame::Release 8-5,%d\n", (int)GetTickCount());
    DestroyPanel(m_pMediaPlayer);
    TraceLog("VMainFrame::Release 8-6,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRoomList);
    TraceLog("VMainFrame::Release 8-7,%d\n", (int)GetTickCount());
    DestroyPanel(m_pRollCall);
    // The whiteboard's two panels go with the whiteboard's own release.
    m_pWhiteboardRef = NULL;
    m_pDocListRef = NULL;
    m_pWhiteboard = NULL;
    m_pDocList = NULL;
    m_pFullScreenVideo = NULL;
    m_pFullScreenSource = NULL;
    m_pDataAreaWnd = NULL;
}

BOOL VDlgMain::IsMicMuted() const
{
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

Vdlgbase* VDlgMain::GetVideoWindow(int nSlot) const
{
    return (nSlot >= 0 && nSlot < VIDEO_COUNT) ? m_pVideo[nSlot] : NULL;
}

Vdlgbase* VDlgMain::FindVideoWindow(WORD wMediaID) const
{
    if (wMediaID == 0)
        return NULL;
    for (int i = 0; i < VIDEO_COUNT; i++)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID)
            return m_pVideo[i];
    return NULL;
}

HWND VDlgMain::AttachVideo(WORD wMediaID, int nRenderHandle)
{
    if (wMediaID == 0)
        return NULL;
    // A missing window counts as busy with another video.
    const uint16_t wOther = (uint16_t)(wMediaID == 1 ? 2 : 1);
    uint16_t shown[VIDEO_COUNT];
    for (int i = 0; i < VIDEO_COUNT; i++)
        shown[i] = m_pVideo[i] != NULL ? m_pVideo[i]->GetMediaId() : wOther;
    // While following a presenter a new video takes the cell the presenter shows it in, when that is free.
    const uint16_t* pPreferred = FollowsPresenter() ? m_recvLayout.wMediaIds : NULL;
    const int nSlot = LayoutSync::ChooseAttachSlot(shown, pPreferred, wMediaID);
    HWND hWnd = NULL;
    if (nSlot >= 0)
    {
        if (m_pVideo[nSlot]->GetMediaId() != wMediaID)
        {
            m_pVideo[nSlot]->SetMediaId(wMediaID);
            m_pVideo[nSlot]->SetStreamHandle(nRenderHandle);
        }
        m_layout.wMediaIds[nSlot] = wMediaID;
        hWnd = m_pVideo[nSlot]->GetSafeHwnd();
    }
    if (m_layout.bMode == VideoLayout::MODE_TRAINING && nSlot > 0)
        LayoutTrainingColumn(1);
    AfterLayout();
    return hWnd;
}

int VDlgMain::DetachVideo(WORD wMediaID)
{
    if (wMediaID == 0)
        return 0;
    int nResult = 0;
    for (int i = 0; i < VIDEO_COUNT; i++)
    {
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID)
        {
            m_pVideo[i]->SetMediaId(0);
            m_layout.wMediaIds[i] = 0;
            nResult = 1;
            break;
        }
    }
    // The training column shrinks when one of its two tiles is now empty.
    if (nResult && m_layout.bMode == VideoLayout::MODE_TRAINING &&
        ((m_pVideo[0] != NULL && m_pVideo[0]->GetMediaId() == 0) ||
         (m_pVideo[1] != NULL && m_pVideo[1]->GetMediaId() == 0)))
        LayoutTrainingColumn(-1);
    AfterLayout();
    return nResult;
}

void VDlgMain::SetVideoOverlay(WORD wMediaID, const char* pszText, ISonoveilRenderer* pRenderer)
{
    Vdlgbase* pVideo = FindVideoWindow(wMediaID);
    if (pVideo == NULL)
        return;
    pVideo->AttachRenderer(pRenderer);
    pVideo->OnRecVideoDataMsg(pszText);
}

void VDlgMain::SetWhiteboardPanel(CWnd* pWnd)
{
    m_pWhiteboardRef = pWnd;
}

void VDlgMain::SetDocListPanel(CWnd* pWnd)
{
    m_pDocListRef = pWnd;
    m_layout.bPanelFlags |= 2;
}

void VDlgMain::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_bTearingDown)
        return;
    if (m_pFullScreenVideo == NULL && nType != SIZE_MINIMIZED && m_btnUserListTab.GetSafeHwnd() != NULL)
        ApplyLayout(TRUE);
    // Where the chat lies below the data area, that part of the window is repainted.
    const RECT rcBelow = LayoutSync::ChatAreaBelowData(m_layout.bMode, m_rcLayout[VideoLayout::RECT_DATA],
                                                       m_rcLayout[VideoLayout::RECT_CHAT]);
    if (!IsRectEmpty(&rcBelow))
        InvalidateRect(&rcBelow, TRUE);
    // A shared media stream follows the new size.
    if (m_pMediaPlayer != NULL && m_pMediaPlayer->GetSafeHwnd() != NULL)
        m_pMediaPlayer->FitStreamToWindow();
}

void VDlgMain::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    RECT rcWork;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
    {
        lpMMI->ptMaxPosition.x = rcWork.left;
        lpMMI->ptMaxPosition.y = rcWork.top;
        lpMMI->ptMaxSize.x = rcWork.right - rcWork.left;
        lpMMI->ptMaxSize.y = rcWork.bottom - rcWork.top;
    }
    lpMMI->ptMinTrackSize.x = MIN_TRACK_CX;
    lpMMI->ptMinTrackSize.y = MIN_TRACK_CY;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(MAX_TRACK_CX, m_sizeFitted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(MAX_TRACK_CY, m_sizeFitted.cy);
}

void VDlgMain::OnSysCommand(UINT nID, LPARAM lParam)
{
    CDialog::OnSysCommand(nID, lParam);
}

void VDlgMain::FitWindowToScreen(BOOL bOn)
{
    if (bOn)
    {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        // The frame lies beyond the screen; the tracking limit must not cut the client area short of it.
        m_sizeFitted = CSize(cx + rcWindow.Width() - rcClient.Width(), cy + rcWindow.Height() - rcClient.Height());
        MoveWindow(rcWindow.left - rcClient.left, rcWindow.top - rcClient.top, m_sizeFitted.cx, m_sizeFitted.cy,
                   TRUE);
        return;
    }
    m_sizeFitted = CSize(0, 0);
    MINMAXINFO mmi;
    memset(&mmi, 0, sizeof(mmi));
    if (SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi) != 0)
        MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
    else
        MoveWindow(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y, TRUE);
}

void VDlgMain::ToggleThickFrame()
{
    const BOOL bWasSet = m_bThickFrame;
    m_bThickFrame = !m_bThickFrame;
    if (bWasSet)
        ModifyStyle(WS_THICKFRAME, 0);
    else
        ModifyStyle(0, WS_THICKFRAME);
}

void VDlgMain::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case TIMER_VOTE:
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
        RepaintSplitBand();
        if (m_pChat != NULL && m_pChat->GetSafeHwnd() != NULL)
            m_pChat->Repaint();
        break;
    default:
        // The conference pump (100 and 10000) and any other timer.
        DoOnTime();
        break;
    }
    CDialog::OnTimer(nIDEvent);
}

void VDlgMain::OnClose()
{
    // A close that arrives while one is running (for example while its prompt is open) does nothing.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    if (IsShown(g_pCmdPanel))
        g_pCmdPanel->ShowWindow(SW_HIDE);
    if (IsShown(m_pDevice))
        m_pDevice->ShowWindow(SW_HIDE);
    if (IsForcedClose())
    {
        // Dismissal, removal, conference switch: no question, only the hooks go here.
        TraceLog("VDlgMain::OnClose forced\n");
        RemoveHooks();
        EndDialog(IDCANCEL);
        m_bClosing = FALSE;
        return;
    }
    if (!IsExitWithoutAsking())
    {
        CPromptDlg dlg(GetLangString("IDS_EXITTITLE"), GetLangString("IDS_EXIT"), 0, PROMPT_OKCANCEL, this,
                       CString());
        if (dlg.DoModal() != IDOK)
        {
            // The window stays as it was, and a later close asks again.
            m_bClosing = FALSE;
            return;
        }
    }
    TraceLog("VDlgMain::OnClose RestoreDefaultPrinter\n");
    RestoreDefaultPrinter();
    TraceLog("VDlgMain::OnClose RemoveTrayIcon\n");
    RemoveTrayIcon(TRAY_ICON_ID);
    TraceLog("VDlgMain::OnClose RemoveHooks\n");
    RemoveHooks();
    int nEnded = KillHelperProcesses();
    TraceLog("VDlgMain::OnClose KillHelperProcesses %d\n", nEnded);
    nEnded = KillOtherInstances();
    TraceLog("VDlgMain::OnClose KillOtherInstances %d\n", nEnded);
    EndDialog(IDCANCEL);
    m_bClosing = FALSE;
}

void VDlgMain::OnDestroy()
{
    m_tip.CloseTip(NULL);
    Release();
    RemoveHooks();
    DestroyPanel(g_pCmdPanel);
    RemoveTrayIcon(TRAY_ICON_ID);
    CDialog::OnDestroy();
    DeleteCriticalSection(&m_csVideo);
}

LRESULT VDlgMain::OnConfNotifyMsg(WPARAM wParam, LPARAM lParam)
{
    return OnConfNotify(wParam, lParam);
}

LRESULT VDlgMain::OnReservedMsg(WPARAM, LPARAM)
{
    return 0;
}

LRESULT VDlgMain::OnHookMouse(WPARAM wParam, LPARAM lParam)
{
    // The remote-assistance viewer's floating control bar shows while the mouse is at the top of the screen.
    if (IsIconic() || m_pRemoteControl == NULL || m_pRemoteControl->GetSafeHwnd() == NULL)
        return 0;
    CRect rcViewer;
    m_pRemoteControl->GetClientRect(&rcViewer);
    const BOOL bApplies = m_pRemoteControl->IsWindowVisible() && m_pRemoteControl->IsZoomed() &&
                          !m_pRemoteControl->IsControlBarDocked();
    const int nShow = DecideControlBar(wParam, (short)HIWORD(lParam), rcViewer.top, bApplies);
    if (nShow >= 0)
        m_pRemoteControl->ShowControlBar(nShow);
    return 0;
}

LRESULT VDlgMain::OnHookKey(WPARAM wParam, LPARAM lParam)
{
    const UINT nKey = (UINT)lParam;
    HookKeyState state;
    memset(&state, 0, sizeof(state));
    state.bCtrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    state.bWhiteboardMain =
        m_pWhiteboard != NULL && m_pWhiteboard->GetSafeHwnd() != NULL && m_layout.bMainDisplay == 4;
    state.bCmdPanelVisible = IsShown(g_pCmdPanel);
    state.bAvSettingsVisible = IsShown(m_pDevice);
    const HookKeyActions actions = DecideHookKey(wParam, nKey, state);
    if (wParam != HOOK_KEY_EVENT)
        return 0;
    if (actions.bToWhiteboard)
    {
        m_pWhiteboard->SetFocus();
        m_pWhiteboard->OnHookKey(nKey);
        return 0;
    }
    if (actions.bHideCmdPanel)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    if (actions.bHideAvSettings)
        m_pDevice->ShowWindow(SW_HIDE);
    OnEscape(nKey);
    return 0;
}

BOOL VDlgMain::PreTranslateMessage(MSG* pMsg)
{
    // Only the keys of this window and its controls: an owned window (a settings page, an open drop-down
    // list) reaches here too on its way up and keeps its own keys.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return CDialog::PreTranslateMessage(pMsg);
    switch (DecideMainKey(pMsg->message, pMsg->wParam, IsOperator(), m_pFullScreenVideo != NULL,
                          m_bLayoutFullScreen))
    {
    case MAINKEY_PASS:
        return CDialog::PreTranslateMessage(pMsg);
    case MAINKEY_LEAVE_VIDEO_FULL_SCREEN:
        SetVideoFullScreen(0, NULL);
        break;
    case MAINKEY_LEAVE_LAYOUT_FULL_SCREEN:
        ToggleLayoutFullScreen();
        break;
    case MAINKEY_SWALLOW:
        break;
    }
    return TRUE;
}

LRESULT VDlgMain::OnShowDocuments(WPARAM, LPARAM)
{
    if (m_pWhiteboard == NULL || m_pDataAreaWnd != (CWnd*)m_pWhiteboard)
    {
        m_layout.bMainDisplay = VideoLayout::DISPLAY_DOCUMENTS;
        ApplyLayout(FALSE);
    }
    if (m_pWhiteboard != NULL && m_pDataAreaWnd == (CWnd*)m_pWhiteboard && m_pWhiteboard->GetSafeHwnd() != NULL)
        m_pWhiteboard->SetFocus();
    return 0;
}

LRESULT VDlgMain::OnWbToggleView(WPARAM, LPARAM)
{
    ToggleSingleView();
    return 0;
}

BOOL VDlgMain::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_splitter.OnSetCursor(pWnd))
        return TRUE;
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void VDlgMain::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_splitter.OnLButtonDown(point);
    CDialog::OnLButtonDown(nFlags, point);
}

void VDlgMain::OnMouseMove(UINT nFlags, CPoint point)
{
    m_splitter.OnMouseMove(point);
    CDialog::OnMouseMove(nFlags, point);
}

void VDlgMain::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_splitter.OnLButtonUp();
    if (m_mainLayout.IsVideoDragging())
        m_mainLayout.EndVideoDrag();
    CDialog::OnLButtonUp(nFlags, point);
}

LRESULT VDlgMain::OnVideoFullScreen(WPARAM wParam, LPARAM lParam)
{
    // lParam says whether to enter (1) or leave (0); the source is the window that shows the id, never a
    // pointer taken from the message.
    const WORD wMediaID = LOWORD(wParam);
    CWnd* pSource = NULL;
    if (lParam != 0)
    {
        pSource = FindVideoWindow(wMediaID);
        if (pSource == NULL)
            pSource = this;
    }
    SetVideoFullScreen(wMediaID, pSource);
    return 0;
}

void VDlgMain::OnCaptureChanged(CWnd* pWnd)
{
    m_mainLayout.CancelVideoDrag();
    m_splitter.Cancel();
    CDialog::OnCaptureChanged(pWnd);
}

LRESULT VDlgMain::OnWBMainTopmost(WPARAM, LPARAM)
{
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

LRESULT VDlgMain::OnWBMainNoTopmost(WPARAM, LPARAM)
{
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

void VDlgMain::OnMarqueeCommand()
{
    RunMarqueeCommand(Session(), m_pInfoBar);
}

void VDlgMain::OnStartupTimer()
{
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
        g_pCmdPanel = new CDlgCmdPanel(GetCmdPanelHost());
        g_pCmdPanel->CreatePanel();
    }
    if (g_pCmdPanel->GetSafeHwnd() != NULL)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    if (SetHook(SNAREWELL_ORD_KEYBOARD, TRUE))
        TraceLog("CMainFrame::Create SetkeyboardHook() Success \n");
    m_bClosing = FALSE;
}

void VDlgMain::OnReconnectedTimer()
{
    if (m_pReconnect != NULL)
    {
        if (m_pReconnect->GetSafeHwnd() != NULL)
            m_pReconnect->PostMessage(WM_CLOSE, 1, 0);
        DestroyPanel(m_pReconnect);
    }
    m_tip.ShowTip(GetLangString("IDS_RELOGININGOK"));
}

void VDlgMain::RepaintSplitBand()
{
    if (IsRectEmpty(&m_rcSplitBand))
        return;
    CRect rc(m_rcSplitBand);
    ScreenToClient(&rc);
    rc.top -= 1;
    rc.bottom += 1;
    rc.right -= 20;
    InvalidateRect(&rc, TRUE);
}

BOOL VDlgMain::OnEraseBkgnd(CDC* pDC)
{
    CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    return TRUE;
}

LRESULT VDlgMain::OnTrayNotify(WPARAM, LPARAM lParam)
{
    if (lParam != WM_LBUTTONDOWN && lParam != WM_LBUTTONDBLCLK && lParam != WM_RBUTTONDOWN)
        return 0;
    ShowWindow(SW_SHOW);
    BringWindowToTop();
    SetForegroundWindow();
    if (IsIconic())
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    return 0;
}

void VDlgMain::AddTrayIcon(UINT nId)
{
    // The tip is the client name, which is also the window's first caption.
    HICON hIcon = AfxGetApp() != NULL ? AfxGetApp()->LoadIcon(nId) : NULL;
    if (hIcon == NULL)
        hIcon = m_hIcon;
    if (!m_tray.Add(m_hWnd, nId, WM_TRAY_NOTIFY, hIcon, Session().m_strClientName))
        TraceLog("VDlgMain::AddTrayIcon no notification area\n");
}

void VDlgMain::RemoveTrayIcon(UINT nId)
{
    m_tray.Remove(m_hWnd, nId);
}

void VDlgMain::RestoreDefaultPrinter()
{
    ::RestoreDefaultPrinter(m_pszSavedPrinter);
}

const char* VDlgMain::s_pszVoteTool = "vote.exe";

BOOL VDlgMain::RunVoteTool(int nArgument)
{
    char szPath[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    if (n == 0 || n >= MAX_PATH || pSlash == NULL || (pSlash - szPath) + 1 + lstrlenA(s_pszVoteTool) >= MAX_PATH)
        return FALSE;
    lstrcpyA(pSlash + 1, s_pszVoteTool);
    char szArgs[16];
    wsprintfA(szArgs, "%d", nArgument);
    DWORD dwPid = m_helpers.Start(szPath, szArgs);
    TraceLog("VDlgMain::RunVoteTool %d pid=%lu\n", nArgument, (unsigned long)dwPid);
    return dwPid != 0;
}

int VDlgMain::KillHelperProcesses()
{
    return m_helpers.EndAll();
}

int VDlgMain::KillOtherInstances()
{
    CString strName = GetLangString("IDS_TOLVANE");
    // The name comes from a language file: a plain file name only.
    if (strName.IsEmpty() || strName.FindOneOf("\\/:*?\"<>|") >= 0)
        return 0;
    char szPath[MAX_PATH] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    char* pSlash = strrchr(szPath, '\\');
    if (n == 0 || n >= MAX_PATH || pSlash == NULL)
        return 0;
    pSlash[1] = 0;
    CString strPath = CString(szPath) + strName + ".exe";
    return EndOtherInstances(strPath);
}

void VDlgMain::OnEscape(UINT nVirtualKey)
{
    HookKeyState state;
    memset(&state, 0, sizeof(state));
    state.bCmdPanelVisible = IsShown(g_pCmdPanel);
    state.bAvSettingsVisible = IsShown(m_pDevice);
    state.bOperator = nVirtualKey == VK_ESCAPE && IsOperator();
    state.bVideoFullScreen = m_pFullScreenVideo != NULL;
    state.bLayoutFullScreen = m_bLayoutFullScreen;
    state.bSingleView = m_bSingleView;
    const HookKeyActions actions = DecideEscape(nVirtualKey, state);
    if (actions.bHideCmdPanel)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    else if (actions.bHideAvSettings)
        m_pDevice->ShowWindow(SW_HIDE);
    else if (actions.bLeaveVideoFullScreen)
        SetVideoFullScreen(0, NULL);
    else if (actions.bLeaveLayoutFullScreen)
    {
        if (actions.bEndSingleView)
        {
            m_layout.bMode = m_bSingleSavedMode;
            m_bSingleView = FALSE;
        }
        OnEscapeKey();
    }
}

void VDlgMain::OnEscapeKey()
{
    if (!IsOperator())
        return;
    if (m_pFullScreenVideo != NULL)
    {
        SetVideoFullScreen(0, NULL);
        return;
    }
    // The margins, the toolbar and the full-screen bar come back with the window's size.
    if (m_bLayoutFullScreen)
        ToggleLayoutFullScreen();
}
