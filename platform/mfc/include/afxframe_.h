// Frame windows and views of the MFC subset: CCreateContext, CFrameWnd, CView, CScrollView (afxwin.h
// includes this file). There are no documents or document templates: a frame has views, commands go
// from the active view to the frame and on to the application.
#pragma once

#include "afxres.h"

class CView;
class CDocument;
class CDocTemplate;
class CControlBar;
struct CPrintInfo;

// What a frame needs to make its view: the view's run-time class (the document members stay NULL).
struct CCreateContext
{
    CCreateContext() : m_pNewViewClass(NULL), m_pCurrentDoc(NULL), m_pNewDocTemplate(NULL), m_pLastView(NULL),
                       m_pCurrentFrame(NULL) {}
    CRuntimeClass* m_pNewViewClass;
    CDocument* m_pCurrentDoc;
    CDocTemplate* m_pNewDocTemplate;
    CView* m_pLastView;
    CFrameWnd* m_pCurrentFrame;
};

// Frame styles (the title styles have no effect here).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// Style of the views a frame makes (WS_BORDER becomes a client edge).
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

/////////////////////////////////////////////////////////////////////////////
// CFrameWnd: a window with control bars at its sides and one view (pane AFX_IDW_PANE_FIRST) over the rest.
// Made on the heap: the object deletes itself when its window is destroyed. It may be a child window (of
// a dialog, say): Create with a NULL class and no menu.

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    virtual ~CFrameWnd();

    static const CRect rectDefault; // CW_USEDEFAULT position and size

    // lpszClassName NULL: the framework's frame class. lpszMenuName: a menu resource of this module, or
    // NULL for none. pContext reaches OnCreateClient (through WM_CREATE).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
        const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL, DWORD dwExStyle = 0,
        CCreateContext* pContext = NULL);

    // Makes a view of pContext->m_pNewViewClass as a child with id nID; NULL when that fails.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    CView* GetActiveView() const { return m_pViewActive; }
    // bNotify: the views are told (OnActivateView) and the new view takes the focus when the frame's
    // top-level window is active.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Places the control bars and the view (RepositionBars with m_rectBorder as extra borders).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The same at the next idle time.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // Makes the first pane the active view when there is none; with bMakeVisible the views get their
    // initial update (WM_INITIALUPDATE) and the frame is shown.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);

    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    BOOL m_bAutoMenuEnable; // commands without a handler are disabled in the frame's menus and bars
    CRect m_rectBorder;     // space kept free around the view

protected:
    // Makes the view of pContext, when it names one.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    virtual void PostNcDestroy();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // Tip of a control bar's button: the text after '\n' in the string resource of the command id.
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive;
    BOOL m_bInRecalcLayout;
    UINT m_nIdleFlags;
    enum
    {
        idleLayout = 1,
        idleNotify = 2
    };
    friend class CView;
};

/////////////////////////////////////////////////////////////////////////////
// CView: a child window of a frame that paints through OnPrepareDC and OnDraw. Made on the heap: the object
// deletes itself when its window is destroyed (override PostNcDestroy to keep it).

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
protected:
    CView();

public:
    virtual ~CView();
    CDocument* GetDocument() const { return m_pDocument; } // always NULL: there are no documents

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Sent through WM_INITIALUPDATE by InitialUpdateFrame; the default calls OnUpdate.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Prepares a DC before OnDraw (mapping mode, origin); the default does nothing.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

protected:
    virtual void PostNcDestroy();

    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument;
};

/////////////////////////////////////////////////////////////////////////////
// CScrollView: a view over a larger area, with scroll bars when the area does not fit. Positions are
// logical units of the mapping mode (MM_TEXT: pixels); OnPrepareDC moves the origin by the position.

class CScrollView : public CView
{
    DECLARE_DYNAMIC(CScrollView)
protected:
    CScrollView();

public:
    virtual ~CScrollView();

    static const SIZE sizeDefault; // {0, 0}: a page is a tenth of the total, a line a tenth of a page

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    CPoint GetScrollPosition() const;       // logical units
    CPoint GetDeviceScrollPosition() const; // pixels: the scroll bars' positions
    // Scrolls to a logical position, kept inside the scroll range.
    void ScrollToPosition(POINT pt);
    // Fills what lies outside the scroll area in the client area.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);

    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);
    // One scroll-bar step (nScrollCode: LOBYTE the horizontal code, HIBYTE the vertical, 0xFF for none);
    // computes the move and hands it to OnScrollBy.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // Scrolls by a device amount, kept inside the range; FALSE when nothing moves. Every step of the bars
    // and of the mouse wheel comes here once.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);
    BOOL DoMouseWheel(UINT fFlags, short zDelta, CPoint point);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate;
};
