// CDlgReplayPanel: the child window above the control bar that shows a recording: 37 video windows, the
// screen view, the media view and the chat pane, and the three replay engines that draw into them. Records
// arrive on the reader's play thread: media goes straight to the engines; layout (command) and chat records
// are queued and applied on the UI thread by a 20 ms timer. The play thread never waits for the UI thread
// once the UI thread has said it is pausing, seeking or stopping.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <string>
#include <vector>

#include "BufferPool.h"
#include "ConfLayoutRecord.h"
#include "DlgChatReplay.h"
#include "DlgMediaView.h"
#include "DlgScreenView.h"
#include "ReplayEngines.h"
#include "ReplayGeometry.h"
#include "ReplayLayoutForms.h"
#include "ReplayVideoWnd.h"
#include "resource.h"

class CDlgReplayPanel : public CDialog
{
public:
    enum
    {
        IDD = IDD_REPLAY_PANEL
    };
    enum
    {
        QUEUE_BUFFERS = 1000,
        QUEUE_BUFFER_BYTES = 1000,
        CHAT_TEXT_BYTES = 1024,
        CHAT_QUEUE_BUFFERS = 256,
        CONTENT_VIDEO = 2,
        CONTENT_DOCUMENTS = 4,
        CONTENT_MEDIA = 8,
        CONTENT_SCREEN = 16,
    };
    CDlgReplayPanel();
    virtual ~CDlgReplayPanel();

    BOOL CreatePanel(CWnd* pParent);
    // Releases the engines and deletes the child windows first.
    virtual BOOL DestroyWindow();
    // The engines' entry points (tests give their own); the program loads them from its folder.
    void SetEngineApi(const ReplayEngineApi& api) { m_api = api; }

    // UI thread.
    void CreateEngines(int nArg);
    void DestroyEngines();
    void RecreateScreenPlayer();
    void ClearChat();
    void ShowMediaViews(BOOL bShow);
    void SetLayoutVersion(int nVersion);
    int GetLayoutVersion() const { return m_nLayoutVersion; }
    void SetAudioMuted(BOOL bMuted) { m_bAudioMuted = bMuted; }
    BOOL IsAudioMuted() const { return m_bAudioMuted; }
    BOOL HasEngines() const { return m_bEngines; }
    // Set while the UI thread pauses, seeks or stops the reader: a play thread waiting for room in a
    // queue gives up and drops the record instead of waiting for the UI thread.
    void SetHalting(BOOL bHalting) { m_bHalting = bHalting ? TRUE : FALSE; }
    // Applies what is queued now (the 20 ms timer does the same).
    void DrainCommandQueue();
    void DrainChatQueue();

    // Play thread: one record of the recording.
    void Dispatch(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength);

    // Layout (UI thread).
    void ApplyLayoutRecord(const BYTE* pRecord, int nSize);
    void Layout(int nLayout);
    void SingleView(WORD wMediaID, BOOL bOn);

    // State for the main window and for tests.
    const ConfLayoutBlock& CurrentBlock() const { return m_current; }
    int GetChatMode() const { return m_nChatMode; }
    int GetVMargin() const { return m_nVMargin; }
    const ReplayRects& Rects() const { return m_rects; }
    CReplayVideoWnd* VideoWindow(int nSlot) const
    {
        return nSlot >= 0 && nSlot < REPLAY_SLOTS ? m_pVideo[nSlot] : NULL;
    }
    CDlgScreenView* ScreenView() const { return m_pScreenView; }
    CDlgMediaView* MediaView() const { return m_pMediaView; }
    CDlgChatReplay* ChatPane() const { return m_pChatPane; }
    const char* ChatText() const { return m_szChatText; }
    LONG DroppedRecords() const { return m_nDropped.load(); }

    // What was asked of the panel, in order ("CreateEngines 0", "DestroyEngines", "LayoutVersion 6", ...),
    // and how many records arrived (with the stream of the last one).
    std::vector<std::string> Calls();
    void ClearCalls();
    LONG DispatchCount() const { return m_nDispatched.load(); }
    unsigned int LastStream() const { return m_nLastStream.load(); }

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void Note(const std::string& strCall);
    void QueueRecord(CBufferPool& pool, DWORD dwFlags, const void* pPayload, DWORD dwLength, BOOL bWithFlags);
    void OnChatRecord(DWORD dwFlags, const BYTE* pPayload, int nLength);
    void RepositionScreenPlayer();
    void RepositionMediaView();
    BOOL IsMainMinimized();

    // Layout replay (ReplayPanelLayout.cpp).
    void ApplyBlock(const ConfLayoutBlock& block, int nSlots = REPLAY_SLOTS);
    void ApplyCaptions(const BYTE* pFields, int nCount);
    void ReassignWindows(int nSlots);
    void ReplaceWindowMedia(int nSlot, WORD wOld, WORD wNew, int nSlots);
    void SwapWindows(int i, int j);
    void StartStopMedia(WORD wMediaID, BOOL bStart);
    CReplayVideoWnd* AssignWindow(WORD wMediaID);
    void ReleaseWindow(WORD wMediaID);
    int FindSlotShowing(WORD wMediaID) const;
    void ApplySplit();
    // Window placement (ReplayPanelLayout.cpp).
    void ApplyLayout(int nLayout);
    void PlaceScreenInset();
    void PlaceChatPane(int nLayout);
    // Moves a child window, or, while a drain collects places, notes where it goes.
    void MoveChild(CWnd* pWnd, const RECT& rc, BOOL bRepaint = TRUE);
    // A child's place in panel coordinates: where it was last sent, noted or not.
    CRect ChildRect(CWnd* pWnd);
    // Moves the noted windows to their last places and shows the stored captions.
    void ApplyCollectedPlaces();
    void RefreshStream();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

    CBufferPool m_commandQueue;
    CBufferPool m_chatQueue;
    ConfLayoutBlock m_current;
    ConfLayoutBlock m_newIds;
    BYTE m_stored100[REPLAY_RECORD_V3_BYTES];
    BYTE m_stored144[REPLAY_RECORD_V4_BYTES];
    BYTE m_stored1264[REPLAY_RECORD_V5_BYTES];
    BYTE m_stored2688[REPLAY_RECORD_V6_BYTES];
    BYTE m_stored1248[REPLAY_RECORD_V6S_BYTES];
    BOOL m_bRepaintPending;
    std::atomic<BOOL> m_bAudioMuted;
    BOOL m_bCreated;
    int m_nHMargin;
    int m_nVMargin;
    CDlgScreenView* m_pScreenView;
    CDlgMediaView* m_pMediaView;
    CReplayVideoWnd* m_pVideo[REPLAY_SLOTS];
    ReplayRects m_rects;
    RECT m_rcAux;
    ISonoveilPlayer* m_pMediaEngine;
    IGlasscastPlayer* m_pScreenEngine;
    FLUMECAST_HANDLE m_hStreamEngine;
    char m_szChatText[CHAT_TEXT_BYTES];
    int m_nLayoutVersion;
    CDlgChatReplay* m_pChatPane;
    int m_nChatMode;
    int m_nLeftStripWidth;

    // While set, window places and captions are collected and applied once when the drain ends: a burst
    // of records (nothing is painted inside one drain) costs one move per window.
    BOOL m_bCollectPlaces;
    struct CollectedPlace
    {
        CWnd* pWnd;
        RECT rc;
        BOOL bRepaint;
    };
    std::vector<CollectedPlace> m_places;

    ReplayEngineApi m_api;
    std::atomic<BOOL> m_bHalting;
    std::atomic<LONG> m_nDropped;
    BOOL m_bEngines;
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_calls;
    std::atomic<LONG> m_nDispatched;
    std::atomic<unsigned int> m_nLastStream;
};
