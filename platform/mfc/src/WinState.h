// Per-thread and per-module state of the window half of the library: handle maps and loop state.
#pragma once

#include <afxwin.h>

// What a thread's windows and loops share. Plain data: it lives in thread-local storage and needs no
// destructor; the temporary objects are freed by AfxDeleteTempMaps.
struct AfxWinThreadState
{
    MSG lastSentMsg;            // the message AfxWndProc is handling (for Default and reflection)
    CWnd* pWndInit;             // the object whose window is being created
    HHOOK hHookCbt;             // creation hook while pWndInit is set
    HWND hLockoutNotifyWindow;  // UpdateData runs on it: its control notifications are dropped
    int nLoopDepth;             // message loops running on this thread
    CWinThread* pCurrentThread; // the CWinThread of this thread, if any
    HMENU hTrackingMenu;        // popup menu shown by CMenu::TrackPopupMenu
    MSG msgCur;                 // the message last pulled by a loop
    POINT ptCursorLast;         // for IsIdleMessage
    UINT nMsgLast;
    struct AfxModalRecord* pModalRecords; // the modal loops running on this thread, innermost first
    // Tips (EnableToolTips): this module's tip control of the thread and the tool it holds.
    class CToolTipCtrl* pToolTip;
    BOOL bToolActive;      // a tool is in the tip control
    INT_PTR nLastHit;      // its id as OnToolHitTest returned it
    HWND hWndLastTool;     // its TOOLINFO's window and id
    UINT_PTR uLastToolId;
    UINT uLastToolFlags;
    // Idle-time command UI after timer messages only runs every AFX_TIMER_IDLE_UPDATE_MS (see
    // AfxIdleUpdateCmdUI): the tick of the last walk, whether other messages came since, and the thread
    // timer that brings a put-off walk.
    DWORD dwLastIdleUpdate;
    BOOL bIdleUpdateNow;
    UINT_PTR nIdleUpdateTimer;
    BOOL bInRunIdle; // CWinThread::Run is calling OnIdle
};

AfxWinThreadState* AfxGetWinThreadState();

// What a modal loop (RunModalLoop, DoModal) needs after its window object is gone: a window may delete
// itself in its own handler while its loop runs. The record lives on the loop's stack and is linked into
// the thread state; EndModalLoop writes the result into it and ~CWnd marks it.
struct AfxModalRecord
{
    CWnd* pWnd;
    int nResult;
    BOOL bDeleted;
    AfxModalRecord* pNext;
};

class AfxModalRecordScope
{
public:
    explicit AfxModalRecordScope(CWnd* pWnd);
    ~AfxModalRecordScope();
    AfxModalRecordScope(const AfxModalRecordScope&) = delete;
    AfxModalRecordScope& operator=(const AfxModalRecordScope&) = delete;
    BOOL Deleted() const { return m_rec.bDeleted; }
    int Result() const { return m_rec.nResult; }
    void SetResult(int nResult) { m_rec.nResult = nResult; }

private:
    AfxModalRecord m_rec;
};

// Called by EndModalLoop and ~CWnd for the records of pWnd on this thread.
void AfxSetModalRecordsResult(CWnd* pWnd, int nResult);
void AfxMarkModalRecordsDeleted(CWnd* pWnd);

// A WM_CTLCOLOR* reflected to the control: the lParam of WM_REFLECT_BASE + WM_CTLCOLOR.
struct AfxCtlColorInfo
{
    HDC hDC;
    UINT nCtlType;
};

// Handle maps of this module. Permanent entries are the objects that own a handle (any thread);
// temporary wrappers are per thread and live until the thread's outermost loop goes idle.
enum AfxMapKind
{
    afxMapWnd,
    afxMapMenu,
    afxMapDC,
    afxMapGdi,
    afxMapImageList,
    afxMapKinds
};
CObject* AfxLookupPermanent(AfxMapKind kind, HANDLE h);
void AfxSetPermanent(AfxMapKind kind, HANDLE h, CObject* pObject);
void AfxRemovePermanent(AfxMapKind kind, HANDLE h);
// The temporary wrapper of h, made by pfnNew on first use; pfnForget clears the wrapper's handle before
// it is deleted, so that deleting it never frees the handle.
CObject* AfxLookupTemp(AfxMapKind kind, HANDLE h, CObject* (*pfnNew)(HANDLE), void (*pfnForget)(CObject*));
void AfxRemoveTemp(AfxMapKind kind, HANDLE h);
void AfxDeleteTempMaps();

// Creation hook: the next window created on this thread is attached to pWnd and subclassed.
void AfxHookWindowCreate(CWnd* pWnd);
// Ends the hook; FALSE when no window was attached.
BOOL AfxUnhookWindowCreate();

// One message pulled by a loop, with PreTranslateMessage; FALSE on WM_QUIT (left in msgCur).
BOOL AfxInternalPumpMessage();
BOOL AfxInternalIsIdleMessage(MSG* pMsg);
BOOL AfxPreTranslateMessage(MSG* pMsg);

// Registers the framework's default window class once.
LPCTSTR AfxDefaultWndClass();
// Common controls and rich edit classes, registered once per process.
void AfxInitControls();
// The framework's class of frames and views (this module's), registered on first use.
LPCTSTR AfxFrameOrViewClass();
// Moves a control bar or the leftover window of RepositionBars (deferred when the layout has a HDWP).
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);
// Whether a CWnd of some module of this process owns the window.
BOOL AfxIsPermanentOfAnyModule(HWND hWnd);
// WM_IDLEUPDATECMDUI (disable commands without a handler) to the windows of this thread whose message map
// answers it (of any module) and that are hWndRoot or its descendants while it is shown, or a shown
// top-level window hWndRoot owns or its descendants.
void AfxSendIdleUpdateCmdUI(HWND hWndRoot);
// A CWnd attached to or detached from its window: one whose message map answers WM_IDLEUPDATECMDUI enters or
// leaves the process's table of idle-update targets.
void AfxIdleTargetAttached(CWnd* pWnd);
void AfxIdleTargetDetached(HWND hWnd);
// The loops' idle-time update: AfxSendIdleUpdateCmdUI at once when a message other than WM_TIMER ended idle
// time, otherwise at most every AFX_TIMER_IDLE_UPDATE_MS. The program's 10 ms and 50 ms timers made it walk
// its hundreds of windows a hundred times a second, each a server call under Wine; a timer's change now
// shows within that time.
#define AFX_TIMER_IDLE_UPDATE_MS 250
void AfxIdleUpdateCmdUI(HWND hWndRoot);
// The message loops offer each mouse and key message to the window that shows tips for its target.
void AfxRelayToolTipMessage(MSG* pMsg);
// Tips of a window being attached to or detached from its CWnd.
void AfxToolTipsAttach(CWnd* pWnd);
void AfxToolTipsDetach(CWnd* pWnd);
