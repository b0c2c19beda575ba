// VMainFrame: the main window object where the conference session meets the windows: start-up in stages,
// the conference pump, the ordered release, deferred notifications and the conference and user events.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <set>
#include <vector>
#include "AppFrame.h"
#include "ChatHost.h"
#include "CmdPanelHostImpl.h"
#include "ConfSession.h"
#include "ConfSinks.h"
#include "RemoteControlHostImpl.h"
#include "ReloginHost.h"
#include "FileTransferHostImpl.h"
#include "DocumentShare.h"
#include "ToolbarHostImpl.h"
#include "UserListHostImpl.h"
#include "VDlgMain.h"
#include "VideoCycle.h"
#include "VideoCycleLink.h"
#include "TapeforgeApi.h"
#include "VideoHost.h"
#include "VoteCollector.h"
#include "VoteHostImpl.h"
#include "WebShareHostImpl.h"

class CDlgManageChatGroup;
class CDlgTVWall;
class CTVWallHostImpl;

class VMainFrame : public VDlgMain,
                   public CConfSession,
                   public IAppFrame,
                   public IDocDbEvent,
                   public IDocListEvent,
                   public IScreenEvent,
                   public IMediaServerEvent,
                   public IReloginHost
{
public:
    // pszClientIni: the client INI (null: the program's own path with ".ini").
    explicit VMainFrame(LPCSTR pszClientIni = NULL);
    virtual ~VMainFrame();

    // Builds the program's main frame (the application object's factory).
    static IAppFrame* Create();

    // --- IAppFrame -----------------------------------------------------------------------------------------
    CConfSession& GetSession() override { return *this; }
    CWnd* GetMainDialog() override { return this; }
    LoginFields& GetLoginFields() override { return m_login; }
    IVideoWindowHost* GetVideoHost() override { return &m_videoHost; }
    IToolbarHost* GetToolbarHost() override { return &m_toolbarHost; }
    IChatPanelHost* GetChatHost() override { return &m_chatHost; }
    IVoteHost* GetVoteHost() override { return &m_voteHost; }
    IFileTransferHost* GetFileTransferHost() override { return &m_fileTransferHost; }
    ICmdPanelHost* GetCmdPanelHost() override { return &m_cmdPanelHost; }
    IWebShareHost* GetWebShareHost() override { return &m_webShareHost; }
    IDocOpenHost* GetDocOpenHost() override { return &m_documentShare; }
    CDocumentShare& GetDocumentShare() { return m_documentShare; }
    INT_PTR RunMainDialog() override { return DoModal(); }

    // --- Stages (FrameStartup.cpp, FrameMedia.cpp, FrameRelease.cpp) and the pump ----------------------
    void Init() override;
    void InitEx() override;
    BOOL MediaInit();
    void MediaRelease();
    void Release() override;
    void DoOnTime() override;
    void CreateWBPanels();
    void WBLogin();
    void WBLogout();
    void WBRelease();
    void RCLogin();
    void StopScreenSender();
    void MediaServerLogin();
    void MediaServerLogout();

    // --- Reconnection (Reconnection.cpp) ---------------------------------------------------------------
    // The teardown and the rebuild run on the window's thread, the login attempts on the notice's thread.
    int TearDownConf() override;
    int ReloginAttempt() override;
    void ReconnectConf() override;
    void LeaveConference() override;
    // Sets every video window's media id to 0.
    void ClearVideoWindows();
    // Ends the notice's relogin thread (an attempt under way is waited for); nothing when none runs.
    void StopRelogin();
    // From the lost connection until the rebuild: the pump leaves the conference object alone.
    BOOL IsRelogging() const { return m_bRelogin; }
    // IsReconnecting() is the session's relogin gate (CConfSession::BeginRelogin): from the lost connection
    // until the relogin's login is over (the rebuild has the session again) the windows leave the login
    // record, the user list and the own record alone and do not send; the session answers them nothing.

    // --- Deferred notifications ----------------------------------------------------------------------------
    LRESULT OnConfNotify(WPARAM wCode, LPARAM lValue) override;
    virtual void PostSyncShareArea();

    // --- Services ------------------------------------------------------------------------------------------
    // The text goes to the chat panel's system line and to the trace log, unchanged.
    void ShowStatusText(const CString& strText);
    // The format gets the name of the media id's user and the media id; nothing when the name is unknown.
    void ShowUserStatusText(const CString& strFormat, uint16_t wMediaID);
    void ShowErrorPrompt(const CString& strTitle, const CString& strText, int nSeconds);
    // The role queries. While a relogin runs they answer from the roles as they stood at the loss (taken
    // before the relogin owns the session): what stays inside the windows (full screen, the splitter, a video
    // over the screen) goes on as before; what would be sent waits for the rebuild.
    BOOL IsOperator() override;
    BOOL IsControlledPresenter();
    BOOL IsPresenterOrChair();
    // Records and reports the own device state (the windows' order, video first); arguments after the first:
    // 0xFF keeps the stored value. 0 when nothing changed, else the session's result.
    int UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bVideoIndex,
                     uint8_t bAudioCount, uint8_t bAudioIndex) override;
    BOOL MediaVideoRecv(uint16_t wMediaID, int nRenderParam);
    void MediaVideoStop(uint16_t wMediaID);
    void OnLeadChanged(uint16_t wUserID, int nState) override;
    void SyncLayout() override;
    // In chair-controlled mode, following the presenter, as anyone but the presenter.
    BOOL FollowsPresenter() override;
    void EnableWBOperate(BOOL bEnable, BOOL bRefresh);
    // Users whose private-speak group is the given one.
    int CountGroupUsers(int32_t nGroupID);

    // Screen broadcast: started through the share area and announced to the room and in parameter 0 (FALSE
    // when the area refuses); stopped only while sending. The state: 0 none, 1 sending, 2 viewing.
    BOOL StartScreenBroadcast();
    virtual void StopScreenBroadcast();
    int GetScreenBroadcastState() const { return m_bScreenViewState; }
    // Views another user's broadcast in the share area (state 2).
    void ViewScreenBroadcast(uint16_t wUserID, uint32_t dwAccess);
    // The user whose broadcast the share area was last told to show (0: none).
    uint16_t GetViewedScreenSender() const { return m_bScreenViewState == 2 ? m_wScreenSender : 0; }
    // The user whose media share this client receives (0: none).
    uint16_t GetReceivedMediaSharer() const { return m_bMediaShareState == 2 ? m_wMediaSharer : 0; }
    // The small messages of screen control and remote assistance, each to one user; an answer to a user who
    // left ends the remote control instead.
    void SendScreenControlGrant(uint16_t wUserID, uint8_t bValue);
    void SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue);
    void SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue);
    // Media share (the own file through the media page; 0 none, 1 sharing, 2 receiving) and co-browsing led
    // by this participant, each announced to the room and kept in a conference parameter for later arrivals.
    BOOL StartMediaShare();
    BOOL StartWebShare();
    BOOL StopWebShare();
    BOOL IsMediaShareOn() const { return m_bMediaShareState != 0; }
    BOOL IsScreenBroadcastRunning() override { return GetScreenBroadcastState() != 0; }
    BOOL IsMediaShareRunning() override { return IsMediaShareOn(); }
    BOOL IsWebShareOn() const { return m_bWebShareOn != 0; }
    // File sending: an offer (kind 0, with size and name), withdrawal (1) or readiness (2) as DM_FILE_SEND,
    // and an answer (refused 0, accepted 1, stopped 2) as DM_FILE_RECV, each to one user (0: everybody).
    int SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                       uint8_t bKind);
    int SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind);
    // Conference parameter 272: the address the leading participant shows (flag 0); cleared with flag 1.
    void SetWebShareUrl(const CString& strAddress);
    void ClearWebShareUrl();
    // The co-browse address the conference held at login: a web address whole within its 128 bytes, else empty.
    CString GetLoginWebShareUrl() const { return m_strLoginWebShareUrl; }
    void SetWebStartAddress(const char* pAddress128) override;
    // A media server state (1-6) on the UI thread.
    void ApplyMediaServerState(int nState);
    // Whether an answer of the user to a control request was awaited; it is not any more.
    BOOL TakeAwaitedControlAnswer(uint16_t wUserID);
    // The one place where what the own user had going with another user, and that still needs that user,
    // ends (ConfEvents.cpp): on the user's leave, and at the own connection's loss for every other user
    // (to them the own user has left, and each ends it on its side). The windows end it with the texts they
    // use for a leave; what no longer needs the user goes on. The user list, videos and private speech
    // follow the room (the leave, or the rebuild), not this.
    void EndPeerExchanges(uint16_t wUserID);
    // EndPeerExchanges for every user but the own one in the list, read while the session is the window's.
    void EndExchangesAtLoss();
    virtual void StopMediaShare();
    virtual void ToggleFollowPresenter();
    // Applies the stored presenter layout in chair-controlled mode; TRUE when the block changed the layout.
    virtual BOOL ApplyPendingLayout();
    BOOL IsNotFollowing() const { return m_bNotFollowing; }

    // --- Private speaking, silence-all and media queries (PrivateSpeak.cpp) ----------------------------------
    // Moves a public (group 0) user into the group; FALSE for an unknown or already grouped user or group 0.
    BOOL InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID);
    // Asks every member of the group to leave it.
    void EndPrivateSpeakGroup(int32_t nGroupID);
    // Leaves the own group (nothing while in the public room), restores the public speech and tells the room.
    virtual void ExitPrivateSpeak();
    int GetOwnGroupSize();
    void OnPrivateSpeakEnter();
    void OnPrivateSpeakLeave(uint16_t wUserID);
    void RestoreSpeakState();
    void DropGroupAudio(int32_t nGroupID);
    void ReceiveGroupAudio(int32_t nGroupID);
    void SetUserAudioId(uint16_t wUserID, int nValue);
    // Withdraws the speech of every speaker and applicant but the presenter.
    void SilenceAll();
    // The camera of the media id: another user's through a message, an own one on the device dialog.
    void SendPtzCommand(uint16_t wMediaID, uint8_t bCommand);
    BOOL IsVideoReceived(uint16_t wMediaID) override;
    BOOL IsOwnPresenter() override;
    // Reloads the open chat-group manager (nothing when none is open).
    void RefreshChatGroups();
    CDlgManageChatGroup* m_pManageChatGroup = NULL;

    // --- TV wall (TVWallCommands.cpp) ----------------------------------------------------------------------
    // 33032: a new TV-wall dialog for the known terminals (nothing without any).
    void OnTVWallCommand();
    void OpenTVWallVideoSelect();
    void SendTVWallConfig(uint16_t wUserID, const uint8_t* pData, uint16_t wLen);
    void OnTVWallReport(uint16_t wSender, const uint8_t* pData, uint16_t wLen);
    void DestroyTVWall();
    CDlgTVWall* m_pTVWall = NULL;
    CTVWallHostImpl* m_pTVWallHost = NULL;

    // --- Conference switch and dismissal (ConfDismissal.cpp) -------------------------------------------------
    // A chair's switch order starts the switch program; the client then closes after the pump.
    void OnSwitchConf(const uint8_t* pData, uint16_t wLen);
    // A chair's dismissal: the notice, then the close, after the pump.
    void OnDismiss(const uint8_t* pData, uint16_t wLen);
    // 32890: the question with its "close the room" box; 32891: dismiss and close the room.
    void DismissConference();
    void DismissAndCloseRoom();
    // The switch program; empty: Hopmeet.exe beside the client.
    static CString s_strSwitchProgram;

    // --- Conference recording (RecordControl.cpp) ---------------------------------------------------------
    // The new recording's full path (at least MAX_PATH bytes) in the record folder, made when missing; FALSE
    // (after a prompt) when the folder cannot be made or the path is too long.
    BOOL BuildRecordFilePath(char* pszOut);
    BOOL BuildRecordFilePathAt(const SYSTEMTIME& st, char* pszOut);
    // Opens the file, describes it and its six streams, hands the sink to the producers and writes the first
    // layout record. FALSE (after a prompt) when nothing is recorded.
    BOOL StartRecordConf();
    // Takes the sink back from every producer that got it, then closes the file; the info bar's recording
    // mark goes in any case.
    virtual void StopRecordConf();
    BOOL IsRecording() const { return m_pRecordSink != NULL; }
    // Commands 32856 and 32855: the recording and the toolbar's record button.
    void StartConfRecordCmd();
    void StopConfRecordCmd();
    // Chat records: the two colours (kinds 1 and 2), a text of a kind (3 the header line, 4 the message).
    void RecordChatValues(uint32_t dwHeaderColour, uint32_t dwTextColour);
    void RecordChatString(int nKind, const char* pszText);
    void WriteChatRecord(int nKind, const void* pData, int nLength);
    void RecordLayout(int nBytes) override;
    // A layout record when a second has passed since the last (the pump's timer).
    void RecordLayoutOnTime();
    void OnRecordSizeLimit() override;
    // The writer library under every new sink (tests; NULL: Tapeforge.dll).
    static const TapeforgeApi* s_pRecordWriterApi;
    // The last recording's file.
    CString m_strRecordFile;

    // --- Votes (VoteFrame.cpp) -------------------------------------------------------------------------------
    // The sponsor's start: the current vote and its result file, timer 99 at (voteTime + 60) s.
    void BeginSponsoredVote(const VoteInfo& info);
    // A received definition opens a ballot dialog; a ballot is recorded for the sponsor's vote; a result is
    // shown. Malformed records get one posted prompt at a time.
    void OnVoteStart(const uint8_t* pData, uint16_t wLen);
    void OnVoteCast(uint16_t wSender, const uint8_t* pData, uint16_t wLen);
    void OnVoteNote(bool bResult, const uint8_t* pData, uint16_t wLen);
    void OnVoteTimeout() override;
    // Ends the sponsor's vote: counts the result file, sends the result unless it stays with the sponsor,
    // shows it with the detail button.
    void SendVoteResult();
    // A prompt of a CN_VOTE_* code, posted unless one of that code waits already.
    void PostVoteNotice(int nCode);
    void OnVoteNotice(int nCode);
    CVoteCollector m_vote;

    // --- IConfEvent ----------------------------------------------------------------------------------------
    void OnLockConf(int nLocked) override;
    void OnKicked(uint16_t wLeftTime, const char* pszReason) override;
    void OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData,
                    uint16_t wLen) override;
    void OnVideoResult(uint16_t wMediaID, int nResult, int nStream) override;
    void OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream) override;
    void OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream) override;
    void OnChairError() override;
    void OnConfMode(int nMode) override;
    void OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData) override;
    void OnConfNotice(int, int, int, int) override {}
    void OnDisconnect() override;
    void OnPasswordChanged(int nResult) override;
    // --- IUserEvent ----------------------------------------------------------------------------------------
    void OnUserLogin(ConfUserInfo* pUser) override;
    void OnUserLogout(uint16_t wUserID, int nReserved) override;
    void OnUserUpdate(ConfUserInfo* pUser) override;
    void OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld) override;
    void OnUserType(uint16_t wUserID, uint8_t bType) override;
    // --- IMediaEvent (the engine's threads: each only posts) -----------------------------------------------
    void OnAVCLogin(int nResult) override;
    void OnAVSLogin(int nResult) override;
    void OnVideoSendStarted(int nMediaID, int nResult) override;
    void OnSetTimer(uint16_t wDevice, uint16_t wValue) override;
    void OnVideoSendStopped(int nMediaID, int nResult) override;
    void OnAudioSendStarted(int nResult) override;
    void OnAudioSendStopped(int nResult) override;
    // --- IDocDbEvent, IDocListEvent, IScreenEvent, IMediaServerEvent -----------------------------------------
    void OnDocDbEvent(int nEvent, int nValue) override;
    int GetMainShowCmd() override;
    void OnDocListError(int nError, int nValue) override;
    void OnScreenLogin(int nResult) override;
    void OnScreenNotice(int nValue) override;
    int OnScreenReceive(int nState, int nValue) override;
    int OnScreenSend(int nState, int nValue) override;
    void OnMediaServerState(int nState) override;

    int m_bForcedClose;
    // Set by the reconnect notice's exit button: close without asking, with the full clean-up.
    int m_bExitWithoutAsking;
    uint8_t m_bScreenViewState;
    uint16_t m_wScreenSender = 0;
    uint16_t m_wMediaSharer = 0;
    uint8_t m_bWebShareOn = 0;
    CString m_strLoginWebShareUrl;
    enum { LOGIN_WEBSHARE_BYTES = 128 };
    // Users asked for control of their screen whose answer has not come.
    std::set<uint16_t> m_awaitedControlAnswers;
    uint8_t m_bMediaShareState;
    int m_bNotFollowing;
    CString m_strStatus;
    int m_nVideoMask, m_nAudio;
    uint8_t m_bVideoCount, m_bVideoIndex, m_bAudioCount, m_bAudioIndex;
    // The name of the user who joined last (for the login popup).
    char m_szLastLogin[64];
    // The wait before the own media requests of the start (milliseconds).
    DWORD m_dwMediaStartWaitMs;
    // The video cycle's interval (milliseconds), taken by the cycle after its next turn; the local settings
    // set it (VideoCycleFrame.cpp).
    void SetCycleInterval(int nMs);
    int GetCycleInterval() const { return m_nCycleIntervalMs; }
    int m_nCycleIntervalMs = m_nCycleInterval * 1000;
    // The pause between two relogin attempts (milliseconds).
    DWORD m_dwReloginRetryMs;
    // A new password sent to the server, and (once the server took it) the one a relogin logs in with.
    CString m_strPendingPassword;
    CString m_strChangedPassword;
    // The chair password of the last chair application (applied with again after a reconnection); emptied
    // when the user gives the chair up.
    CString m_strChairPassword;

    // --- Video cycling (VideoCycleFrame.cpp) ---------------------------------------------------------------
    ISonoveilMedia* GetMediaObjectFor(WORD wMediaID) override;
    // The user's name, with "-<channel + 1>" for channels past the first; the length (0: unknown user).
    int GetMediaDisplayName(WORD wMediaID, char* pszBuffer, int nSize) override;
    // Applies a posted step when the window still cycles and still shows the id the worker saw; otherwise
    // the id goes back to the queue.
    void OnCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID) override;
    CVideoCycle& GetVideoCycle() { return m_cycle; }

protected:
    CConfSession& Session() override { return *this; }
    // The session's login-time skin services: the room's skin and its skin lock.
    // Called from another thread (the relogin's login) the skin waits for the rebuild.
    void SetSkinIndex(int nSkin) override;
    void SetSkinLock(uint8_t bLock) override { SetVersionLocked(bLock != 0); }
    // Menu commands without a handler of the main dialog go to RunMainMenuCommand, the left column's tab
    // clicks to RunLeftColumnTab.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL IsForcedClose() const override { return m_bForcedClose; }
    BOOL IsExitWithoutAsking() const override { return m_bExitWithoutAsking; }
    int GetSpeakerCount() override;
    // The video cycle at login: the user list and the interval, then each user's cameras.
    void StartVideoCycle(IConfUserList* pList, int nIntervalMs) override;
    void AddCycleUser(const ConfUserInfo& user) override;
    // The reconnect notice after the connection was lost; at most one at a time.
    virtual void OpenReconnectNotice();
    // Ends the conference after a removal: release, the reason, and the close (after Poll has returned).
    void FinishRemoval();
    // A user line: the texts of the two keys around the user's name and media id.
    void ShowUserLine(const char* pszKeyB, const char* pszKeyA, uint16_t wMediaID);
    // Status text and tip with the text of the key.
    void ShowStatusAndTip(const char* pszKey);
    // Posts a deferred notification to the main window (any thread).
    void PostNotify(int nCode, int nValue);
    ISonoveilMedia* MediaFor(uint16_t wMediaID, bool* pbOwnCamera);
    // DM_SCREEN_BROADCAST to the room and conference parameter 0 with the state, user and access number.
    void AnnounceScreenBroadcast(uint8_t bState, uint16_t wUserID, uint32_t dwAccess);
    // DM_MEDIA_SHARE with the kind to the room; with bParam also conference parameter 6 {user, access, on}.
    void AnnounceMediaShare(uint8_t bKind, uint16_t wUserID, uint32_t dwAccess, bool bParam, uint8_t bOn);
    // The status line and the trace log, without a tip.
    void ShowStatusKey(const char* pszKey);
    // The recording's pieces: the refusal prompt, the screen recorder's rectangle (empty while the main
    // display shows video or media), the geometry the layout record carries, one layout record.
    void ShowRecordPrompt(const char* pszKey);
    RECT RecordedScreenRect();
    void RefreshRecordedGeometry();
    void WriteLayoutRecord();

private:
    CVideoHost m_videoHost{*this};
    CToolbarHostImpl m_toolbarHost{*this};
    CUserListHostImpl m_userListHost{*this};
    CChatHost m_chatHost{*this};
    CVoteHostImpl m_voteHost{*this};
    CCmdPanelHostImpl m_cmdPanelHost{*this};
    // The cycle's worker reaches the window through the link; the cycle goes first at destruction.
    CVideoCycleLink m_cycleLink{*this};
    CVideoCycle m_cycle{&m_cycleLink};
    // The CN_VOTE_* prompts posted and not shown yet (one bit each).
    unsigned m_nVoteNoticesPending = 0;
    CRemoteControlHostImpl m_remoteControlHost{*this};
    CFileTransferHostImpl m_fileTransferHost{*this};
    std::vector<ISonoveilMedia*> m_recordedMedia; // the media objects that hold the recording's sink
    DWORD m_dwLastLayoutRecord = 0;
    CWebShareHostImpl m_webShareHost{*this};
    CDocumentShare m_documentShare{*this};
    BOOL m_bPumping;       // inside DoOnTime's pump (no re-entry through a modal loop)
    BOOL m_bRelogin;       // a relogin runs: the notice's thread uses the conference object
    // The own roles as the login record and the own user gave them: read live, or kept at the loss.
    struct OwnRoles
    {
        bool bLoggedIn = false;       // a login record was there
        uint8_t bConfMode = 0;        // 0: each user leads their own layout; 1: chair-controlled
        uint8_t bLeadState = 0;       // the own user's lead state in the user list (2: presenter)
        uint8_t bUserType = USER_TYPE_NONE; // the login's user type (0: chair)
        uint16_t wUserID = 0;               // the own user id (the own cameras' media ids follow it)
        bool bOwnRecordPresenter = false; // the own user record's lead state is 2
    };
    OwnRoles m_lossRoles; // the roles at the loss, answered from while the relogin runs
    // The roles to answer from: the kept ones while a relogin runs, else the session's records.
    OwnRoles CurrentRoles();
    OwnRoles ReadOwnRoles();
    volatile LONG m_nPendingSkin; // a skin the relogin's login asked for (-1: none)
    // A dismissal or switch that ends the conference once the pump has returned (END_*).
    int m_nPendingEnd = 0;
    void FinishPendingEnd();
    BOOL m_bRemoved;       // the own user was removed during the pump
    uint16_t m_wRemovedLeftTime;
    CString m_strRemovedReason;
};
