// VDlgMain: the main window of the conference client: builds and owns every panel of the conference screen,
// places them, and carries the main window's message map.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ChatSplitter.h"
#include "ConfLayoutBlock.h"
#include "DlgSecondDisplay.h"
#include "FullScreenBarHost.h"
#include "HelperProcesses.h"
#include "LoginFields.h"
#include "MainLayout.h"
#include "PresenterLayout.h"
#include "Sonoveil.h"
#include "TipNotifier.h"
#include "ToolButton.h"
#include "TrayIcon.h"

class CConfSession;
class CRecordSink;
class IGlasscastRecorder;
class CDlgAudioLevel;
class CDlgChat;
class CDlgConfInfoBar;
class CDlgDevice;
class CDlgDocList;
class CDlgDocOpen;
class IDocOpenHost;
class CDlgFileTransfer;
class CDlgFullScreenBar;
class CDlgMainToolbar;
class CDlgMediaPlayer;
class CDlgRemoteControl;
class CDlgRollCall;
class CDlgRoomList;
class CDlgSecondDisplay;
class CDlgShareArea;
class CDlgUserList;
class CDlgVoteResult;
class CDlgWhiteboard;
class COnlineNotifyDlg;
class CDlgReconnect;
class CWebFrame;
class IWebShareHost;
class Vdlgbase;
class IVideoWindowHost;
class IToolbarHost;
class IChatPanelHost;
class IVoteHost;
class IFileTransferHost;
class ICmdPanelHost;

class VDlgMain : public CDialog, public IFullScreenBarHost, public ISecondDisplayHost
{
public:
    explicit VDlgMain(CWnd* pParent = NULL);
    virtual ~VDlgMain();

    enum
    {
        IDD = 105,
        VIDEO_COUNT = 37,
        IDC_TAB_USERLIST = 1096,
        IDC_TAB_FILELIST = 1097,
        TIMER_VOTE = 99,
        TIMER_PUMP = 100,
        TIMER_RECONNECTED = 101,
        TIMER_STARTUP = 1023,
        TIMER_SPLITTER = 9889,
        TIMER_SECOND = 10000,
        MIN_TRACK_CX = 920,
        MIN_TRACK_CY = 690,
        MAX_TRACK_CX = 1680,
        MAX_TRACK_CY = 1050,
        TRAY_ICON_ID = 128,
        ID_MARQUEE_COMMAND = 32858,
    };

    // --- Virtual operations the main frame supplies --------------------------------------------------------
    virtual LRESULT OnConfNotify(WPARAM wCode, LPARAM lValue) = 0;
    virtual void OnLeadChanged(uint16_t wUserID, int nState) = 0;
    virtual void SyncLayout() {}
    virtual void DoOnTime() {}
    virtual void OnVoteTimeout() {}
    // A conference recording (when one runs) takes the layout: 96 bytes (the block alone, after a presenter's
    // block was applied) or a whole layout record (after a layout).
    virtual void RecordLayout(int nBytes) { (void)nBytes; }
    // The recording's file passed its size limit (WM_RECORD_SIZE_LIMIT).
    virtual void OnRecordSizeLimit() {}
    // What the video windows ask of the main window (none before the main frame exists).
    virtual IVideoWindowHost* GetVideoHost() { return NULL; }
    // What the toolbar asks of the main window (none before the main frame exists).
    virtual IToolbarHost* GetToolbarHost() { return NULL; }
    // What the chat panel asks of the main window (none before the main frame exists).
    virtual IChatPanelHost* GetChatHost() { return NULL; }
    // What the vote dialogs ask of the main window (none before the main frame exists).
    virtual IVoteHost* GetVoteHost() { return NULL; }
    // What the file window asks of the main window (none before the main frame exists).
    virtual IFileTransferHost* GetFileTransferHost() { return NULL; }
    // What the command panel asks of the main window (none before the main frame exists).
    virtual ICmdPanelHost* GetCmdPanelHost() { return NULL; }
    // What the co-browsing frame asks of the main window (none before the main frame exists).
    virtual IWebShareHost* GetWebShareHost() { return NULL; }
    // What the document open dialog asks of the main window (none before the main frame exists).
    virtual IDocOpenHost* GetDocOpenHost() { return NULL; }
    // Whether the own user may operate the shared views.
    virtual BOOL IsOperator() { return FALSE; }
    // Whether the layout follows a presenter's (new videos then go to the cells the presenter gives them).
    virtual BOOL FollowsPresenter() { return FALSE; }

    // --- Tray icon (TrayIcon.cpp), closing (MainClose.cpp), helper programs --------------------------------
    void AddTrayIcon(UINT nId);
    void RemoveTrayIcon(UINT nId);
    // Makes the default printer saved at start-up the default again (nothing when none was saved).
    void RestoreDefaultPrinter();
    // Starts the voting tool ("vote.exe" in the program directory) with the argument; TRUE when it started.
    BOOL RunVoteTool(int nArgument);
    // The voting tool's file name in the program directory (tests name one that is not there).
    static const char* s_pszVoteTool;
    // The vote commands (VoteCommands.cpp): the template list (32895), the outside tool's create (32898), edit
    // and results (32896), each with the IDS_LOADVOTEERR prompt when the tool does not start, and the vote
    // tools dialog (32899).
    void StartVoteFromFile();
    void CreateVoteTool();
    void EditVoteTool();
    void ViewVoteResultsTool();
    void OpenVoteTools();
    // The outside tool with the argument, or the prompt when it does not start.
    void RunVoteToolOrPrompt(int nArgument);
    // Ends the voting tools this window started (never another program's); the number ended.
    int KillHelperProcesses();
    // Ends the other running copies of this installation's program (the IDS_TOLVANE text + ".exe" in the
    // program directory), never this process; the number ended.
    int KillOtherInstances();

    // --- Keys and the mouse of the desktop hooks (MainKeys.cpp) --------------------------------------------
    // The Escape rules for the key (only Escape acts).
    void OnEscape(UINT nVirtualKey);
    // Escape of a user who may operate: leaves the video full screen, else the layout full screen.
    void OnEscapeKey();

    // --- Video windows (MainVideoWindows.cpp; sizing in MainWindowSize.cpp) --------------------------------
    // Gives the media id a video window (the one that shows it already, else the first free one) and
    // returns its handle; NULL for media id 0 or when all windows are busy.
    HWND AttachVideo(WORD wMediaID, int nRenderHandle);
    // Empties the window that shows the media id; 1 when one did, 0 otherwise.
    int DetachVideo(WORD wMediaID);
    void SetVideoOverlay(WORD wMediaID, const char* pszText, ISonoveilRenderer* pRenderer);
    Vdlgbase* FindVideoWindow(WORD wMediaID) const;
    Vdlgbase* GetVideoWindow(int nSlot) const;

    void SetWhiteboardPanel(CWnd* pWnd);
    void SetDocListPanel(CWnd* pWnd);
    // Destroys and deletes the panels in their fixed order (the whiteboard's two go with the whiteboard).
    void DestroyChildWindows();
    void FitWindowToScreen(BOOL bOn);
    void ToggleThickFrame();

    // --- Layouts (CMainLayout places the windows) -----------------------------------------------------------
    // Lays the window out in the current mode; nothing for an empty client area.
    void ApplyLayout(BOOL bRepaint) { m_mainLayout.ApplyLayout(bRepaint); }
    void LayoutSingle(BOOL bRepaint) { m_mainLayout.RunLayout(0, bRepaint); }
    void Layout4(BOOL bRepaint) { m_mainLayout.RunLayout(1, bRepaint); }
    void Layout1Plus4(BOOL bRepaint) { m_mainLayout.RunLayout(2, bRepaint); }
    void Layout1Plus5(BOOL bRepaint) { m_mainLayout.RunLayout(3, bRepaint); }
    void Layout1Plus7(BOOL bRepaint) { m_mainLayout.RunLayout(4, bRepaint); }
    void Layout2Plus8(BOOL bRepaint) { m_mainLayout.RunLayout(5, bRepaint); }
    void Layout13(BOOL bRepaint) { m_mainLayout.RunLayout(6, bRepaint); }
    void LayoutTraining(BOOL bRepaint) { m_mainLayout.RunLayout(7, bRepaint); }
    void Layout9(BOOL bRepaint) { m_mainLayout.RunLayout(8, bRepaint); }
    void Layout16(BOOL bRepaint) { m_mainLayout.RunLayout(9, bRepaint); }
    void Layout1Plus3(BOOL bRepaint) { m_mainLayout.RunLayout(10, bRepaint); }
    void Layout2(BOOL bRepaint) { m_mainLayout.RunLayout(11, bRepaint); }
    void Layout25(BOOL bRepaint) { m_mainLayout.RunLayout(12, bRepaint); }
    void Layout36(BOOL bRepaint) { m_mainLayout.RunLayout(13, bRepaint); }
    int GetLayoutMode() const { return m_layout.bMode; }
    int GetMainDisplay() const { return m_layout.bMainDisplay; }
    // TRUE when video window 0 took the data area.
    BOOL PlaceMainDisplay(const RECT& rcData) { return m_mainLayout.PlaceMainDisplay(rcData); }
    // Runs after every layout and video change: the presenter's synchronisation, the second display.
    void AfterLayout() { m_mainLayout.AfterLayout(); }
    void AfterHeldLayout() { m_mainLayout.AfterHeldLayout(); }
    // The presenter's sync waits for AfterHeldLayout (a relogin owns the session), or is given up.
    void HoldLayoutSync() { m_mainLayout.HoldSync(); }
    void DropHeldLayoutSync() { m_mainLayout.DropHeldSync(); }
    BOOL IsLayoutSyncHeld() const { return m_mainLayout.IsSyncHeld(); }
    void SwapVideoWindows(Vdlgbase* pA, Vdlgbase* pB) { m_mainLayout.SwapVideoWindows(pA, pB); }
    void LayoutTrainingColumn(int nDelta) { m_mainLayout.LayoutTrainingColumn(nDelta); }
    void ShowMainVideo() { m_mainLayout.ShowMainVideo(); }
    void ShowMainDocuments() { m_mainLayout.ShowMainDocuments(); }
    void ShowMainScreen() { m_mainLayout.ShowMainScreen(); }
    void ShowMainMedia() { m_mainLayout.ShowMainMedia(); }
    void ShowMainWeb() { m_mainLayout.ShowMainWeb(); }
    void ToggleChatArea() { m_mainLayout.ToggleChatArea(); }
    BOOL CanToggleChatArea() const { return TRUE; }
    // 1 hides the chat area; 0 shows it again as the user chose.
    void SetChatHidden(BOOL bForce) { m_mainLayout.SetChatHidden(bForce); }
    void SetDefaultUI() { m_mainLayout.SetDefaultUI(); }
    void RepaintSplitterBand() { m_mainLayout.RepaintSplitterBand(); }
    void RepaintEmptyVideoWindows() { m_mainLayout.RepaintEmptyVideoWindows(); }
    void SetVideoFullScreen(WORD wMediaID, CWnd* pSource) { m_mainLayout.SetVideoFullScreen(wMediaID, pSource); }
    void ShowVideoFullScreen(WORD wMediaID, CWnd* pSource) { m_mainLayout.ShowVideoFullScreen(wMediaID, pSource); }
    BOOL IsVideoFullScreen() const { return m_pFullScreenVideo != NULL; }
    void SetFullScreen(BOOL bOn) { m_mainLayout.SetFullScreen(bOn); }
    void UpdateFullScreenBar(BOOL bOn) { m_mainLayout.UpdateFullScreenBar(bOn); }
    void ToggleLayoutFullScreen() { m_mainLayout.ToggleLayoutFullScreen(); }
    void ApplyFullScreenFlag(const ConfLayoutBlock* pBlock) { m_mainLayout.ApplyFullScreenFlag(pBlock); }
    // With single view active, the layout mode it saved comes back; single view := bValue.
    void RestoreLayoutAfterSingle(BOOL bValue) { m_mainLayout.RestoreLayoutAfterSingle(bValue); }
    void ToggleSingleView() { m_mainLayout.ToggleSingleView(); }
    // What the full-screen bar asks: the main window, whether its leave button is enabled, leaving.
    CWnd* GetBarMainWindow() override { return this; }
    BOOL MayLeaveFullScreen() override { return IsOperator(); }
    void LeaveFullScreen() override { m_mainLayout.LeaveFullScreen(); }

    // --- The presenter's layout (CPresenterLayout) -----------------------------------------------------------
    // Applies a presenter's layout block; TRUE when it was taken (96 bytes that differ from the current block).
    BOOL ApplyPresenterLayout(const BYTE* pBlock, WORD wLength)
    {
        const BOOL bTaken = m_presenterLayout.ApplyPresenterLayout(pBlock, wLength);
        if (bTaken)
            RecordLayout(sizeof(ConfLayoutBlock));
        return bTaken;
    }
    void ApplyPresenterVideos() { m_presenterLayout.ApplyPresenterVideos(); }
    void ReconcileVideoSlot(int nSlot, WORD wOwn, WORD wPresenter)
    {
        m_presenterLayout.ReconcileVideoSlot(nSlot, wOwn, wPresenter);
    }
    // The first slot from nStart whose window shows the media id, or -1.
    int FindVideoSlot(int nStart, WORD wMediaID) { return m_presenterLayout.FindVideoSlot(nStart, wMediaID); }
    // The media id's index in the received block, or -1.
    int FindReceivedSlot(WORD wMediaID) const { return m_presenterLayout.FindReceivedSlot(wMediaID); }
    void ApplyPresenterSplitter() { m_presenterLayout.ApplyPresenterSplitter(); }
    void ClearUnreceivedIds(ConfLayoutBlock& block) { m_presenterLayout.ClearUnreceivedIds(block); }
    BOOL ToggleCheckReceivers() { return m_presenterLayout.ToggleCheckReceivers(); }
    // A video window starts dragging itself over the main window; dropped on another one, they swap.
    void BeginVideoDrag(Vdlgbase* pSource) { m_mainLayout.BeginVideoDrag(pSource); }
    void EndVideoDrag() { m_mainLayout.EndVideoDrag(); }
    BOOL IsVideoDragging() const { return m_mainLayout.IsVideoDragging(); }
    Vdlgbase* VideoWindowAt(POINT pt) const { return m_mainLayout.VideoWindowAt(pt); }
    // The chat splitter: a drop moves the data area's bottom and the chat panel's top by the delta; the
    // splitter's place (work-area height, chat top) goes into the layout block.
    void MoveSplitter(int nDelta) { m_splitter.MoveSplitter(nDelta); }
    void UpdateSplitterInfo() { m_splitter.UpdateSplitterInfo(); }
    const CChatSplitter& GetSplitter() const { return m_splitter; }
    const ConfLayoutBlock& GetLayoutBlock() const { return m_layout; }
    // The layout record (version 6) of the window as it stands: the current block, then each video window's
    // title in its 70-byte field.
    void BuildLayoutRecord(char pOut[CONF_LAYOUT_RECORD_BYTES]) const;
    const RECT& GetLayoutRect(int nIndex) const { return m_rcLayout[nIndex]; }
    // What ended the initialisation when it failed (empty when it succeeded).
    const CString& GetInitError() const { return m_strInitError; }

    // --- Video cycling (VideoCycleStep.cpp) -----------------------------------------------------------------
    // One step of video cycling, on the user-interface thread: the window stops its media id (returned in
    // *pwOldID) and shows wNewID under the video lock; then the user list's marks and the layout's
    // synchronisation follow.
    void CycleVideoWindow(Vdlgbase* pWnd, WORD wNewID, WORD* pwOldID);
    // The media object that renders the media id (none before the media engine) and the name its window
    // shows ("name" or "name-2" for the user's second camera); the name's length.
    virtual ISonoveilMedia* GetMediaObjectFor(WORD wMediaID) { return (void)wMediaID, (ISonoveilMedia*)NULL; }
    virtual int GetMediaDisplayName(WORD wMediaID, char* pszBuffer, int nSize)
    {
        (void)wMediaID;
        if (pszBuffer != NULL && nSize > 0)
            pszBuffer[0] = 0;
        return 0;
    }
    // A step the cycle's worker posted; the main frame checks that it still holds and applies it.
    virtual void OnCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID) { (void)pWnd, (void)wNewID, (void)wOldID; }

    // --- The audio panel's mutes (the menus tick them and their commands press its buttons) ----------------
    BOOL IsMicMuted() const;
    BOOL IsSpeakerMuted() const;
    void ToggleMicMute();
    void ToggleSpeakerMute();

    // --- The second display (SecondDisplayCommands.cpp) ----------------------------------------------------
    // The wall's mode (0 without a wall); whether a second monitor was found (the toolbar's menus ask).
    int GetSecondDisplayMode() const;
    BOOL HasSecondMonitor() const;
    // Commands 32875 (videos, one at a time), 32879 (videos in a grid), 32877 (share area), 32878 (media
    // page), 32876 (whiteboard): onto the wall, or back when the wall holds that already.
    void RunSecondDisplayCommand(UINT nID);
    // What the wall asks of the main window.
    CWnd* GetWallHomeWindow() override { return this; }
    // Timer 10000 runs every 100 ms while the wall shows, every second again when it hides.
    void EnableSecondDisplayTimer(BOOL bOn) override;
    int ShowShareAreaWnd(int nShow) override;
    // Whether a screen broadcast or a media share runs (the main frame knows; none before it exists).
    virtual BOOL IsScreenBroadcastRunning() { return FALSE; }
    virtual BOOL IsMediaShareRunning() { return FALSE; }

    // --- Skins (MainSkin.cpp) ------------------------------------------------------------------------------
    // The skin number n: the current skin, the configuration INI's [Skins] skin and [OEMVersion] OEMVer, then
    // ApplySkinChange.
    void SetSkinIndex(int nSkin);
    // Loads the current skin; unless the version follows a leader (bLeader or GLVer), the panels reload
    // their pictures. The window repaints.
    void ApplySkinChange();
    // The chair's skin change: the skin loaded again and every panel reloads its pictures (not the roll call),
    // whatever the version's leader settings; the window repaints.
    void RefreshSkin();
    // The version lock (the room's skin lock): the leader's skin stays.
    BOOL IsVersionLocked() const { return m_bVersionLocked; }
    void SetVersionLocked(BOOL bLocked) { m_bVersionLocked = bLocked; }

    // --- Panels (owning unless said otherwise) -------------------------------------------------------------
    CToolButton m_btnUserListTab;
    CToolButton m_btnFileListTab;
    HICON m_hIcon;
    CDlgReconnect* m_pReconnect;
    ConfLayoutBlock m_layout;
    CWebFrame* m_pWebFrame;
    CDlgSecondDisplay* m_pSecondDisplay;
    CDlgChat* m_pChat;
    ConfLayoutBlock m_recvLayout;
    ConfLayoutBlock m_sendLayout;
    ConfLayoutBlock m_lastSentLayout;
    BOOL m_bPendingLayout;
    ConfLayoutBlock m_pendingLayout;
    CTipNotifier m_tip;
    CDlgMainToolbar* m_pToolbar;
    CDlgShareArea* m_pShareArea;
    CDlgRemoteControl* m_pRemoteControl;
    CDlgConfInfoBar* m_pInfoBar;
    CDlgAudioLevel* m_pAudioLevel;
    CDlgDocList* m_pDocList;
    CDlgWhiteboard* m_pWhiteboard;
    CDlgUserList* m_pUserListDlg;
    CDlgDevice* m_pDevice;
    CDlgRollCall* m_pRollCall;
    Vdlgbase* m_pVideo[VIDEO_COUNT];
    RECT m_rcLayout[42];
    CWnd* m_pDocListRef;   // non-owning
    CWnd* m_pWhiteboardRef; // non-owning
    CDlgMediaPlayer* m_pMediaPlayer;
    CDlgFileTransfer* m_pFileTransfer;
    CDlgRoomList* m_pRoomList;
    COnlineNotifyDlg* m_pLoginPopup;
    uint16_t m_wTopMargin, m_wBottomMargin, m_wAudioMargin, m_wLeftMargin, m_wChatMargin;
    CWnd* m_pFullScreenSource; // non-owning
    Vdlgbase* m_pFullScreenVideo; // non-owning
    HCURSOR m_hDragCursor, m_hArrowCursor, m_hSplitCursor;
    CWnd* m_pDataAreaWnd; // non-owning
    BOOL m_bCheckReceivers;
    BOOL m_bTearingDown;
    CRecordSink* m_pRecordSink;           // the conference recording's sink while a recording runs
    IGlasscastRecorder* m_pScreenRecorder; // its screen recorder (NULL when the library made none)
    CDlgDocOpen* m_pDocOpen;
    CRITICAL_SECTION m_csVideo;
    int m_nLeftPage;
    BOOL m_bSuppressRepaint;
    CDlgFullScreenBar* m_pFullScreenBar;
    // The login sequence's fields (servers, guest login, room password).
    LoginFields m_login;
    CDlgVoteResult* m_pVoteResult;
    // Closing, printer and own-state flags.
    int m_hasRelease;
    BOOL m_bClosing;
    char* m_pszSavedPrinter; // 256 bytes while a default printer is saved
    BOOL m_bOwnSpeaking;
    BOOL m_bOwnPresenter;
    CTrayIcon m_tray;
    // The voting tools started from this window.
    CHelperProcesses m_helpers;
    // The splitter band the last splitter drop left (screen coordinates), repainted by timer 9889.
    RECT m_rcSplitBand;
    // Full-screen state: the layout covers the screen; the single view and the layout mode it saved.
    BOOL m_bLayoutFullScreen;
    BOOL m_bVersionLocked;
    BOOL m_bSingleView;
    uint8_t m_bSingleSavedMode;
    BOOL m_bSingleRestorePending; // leaving the single view brings the saved mode back
    // The window size that fits the client area to the screen while full screen (0 otherwise): the tracking
    // limit then allows it.
    CSize m_sizeFitted;

protected:
    // --- What the main frame part supplies to the dialog ------------------------------------------------
    virtual CConfSession& Session() = 0;
    // Once, when the child windows exist.
    virtual void Init() = 0;
    // Once, on timer 1023.
    virtual void InitEx() = 0;
    // The ordered teardown; safe to call twice.
    virtual void Release() = 0;
    // Set when the close must not ask and only removes the hooks.
    virtual BOOL IsForcedClose() const = 0;
    // Set when the close must not ask but cleans up fully.
    virtual BOOL IsExitWithoutAsking() const { return FALSE; }
    // Whether this client receives the video of the media id (the user list's mark).
    virtual BOOL IsVideoReceived(uint16_t wMediaID) = 0;
    // Whether the own user is the presenter.
    virtual BOOL IsOwnPresenter() = 0;

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // Builds the conference screen; FALSE (m_strInitError says why) when a panel that the screen cannot do
    // without could not be made.
    BOOL BuildScreen();
    // Creates the co-browsing frame as an empty child; FALSE when it could not be made.
    virtual BOOL CreateWebFrame();
    // The hook library's mouse (ordinal 2) or keyboard (ordinal 1) hook: install (TRUE) or remove.
    BOOL SetHook(int nOrdinal, BOOL bOn);
    void RemoveHooks();

    // Alt, Enter and Escape never reach the dialog's own processing (which would close it): see MainKeyRules.h.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConfNotifyMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReservedMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHookMouse(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHookKey(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLayoutCommand(UINT nID) { m_mainLayout.OnLayoutCommand(nID); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // A document opened or stored in the shared tree: the documents take the main area, the whiteboard the
    // focus.
    afx_msg LRESULT OnShowDocuments(WPARAM wParam, LPARAM lParam);
    // The whiteboard asks for its single view or back.
    afx_msg LRESULT OnWbToggleView(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnVideoFullScreen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCycleStepMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSecondDisplayCommand(UINT nID) { RunSecondDisplayCommand(nID); }
    afx_msg LRESULT OnRecordSizeLimitMsg(WPARAM, LPARAM)
    {
        OnRecordSizeLimit();
        return 0;
    }
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnWBMainTopmost(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWBMainNoTopmost(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMarqueeCommand();
    // 33010 to 33026: skin number id - 33009, unless it is the current one.
    afx_msg void OnSkinCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    // Timer 1023: the start-up work after the window opened.
    void OnStartupTimer();
    // Timer 101: the reconnection succeeded.
    void OnReconnectedTimer();
    void RepaintSplitBand();
    // The panels reload their skin pictures; the own choice (ApplySkinChange) also reloads the roll call,
    // the chair's skin (RefreshSkin) does not.
    void ReloadPanelSkins(BOOL bChairsSkin);
    friend class CMainLayout;
    friend class CPresenterLayout;
    friend class CChatSplitter;
    CMainLayout m_mainLayout;
    CPresenterLayout m_presenterLayout;
    CChatSplitter m_splitter;
    CString m_strInitError;
    BOOL m_bThickFrame;
};
