// CWBViewManView: the whiteboard frame's view window, holding one board view per open board and showing
// the active one.
#pragma once

#include <afxwin.h>

#include <vector>

class CWBView;
struct WBDrawSettings;

class CWBViewManView : public CView
{
    DECLARE_DYNCREATE(CWBViewManView)
public:
    CWBViewManView();
    virtual ~CWBViewManView();

    // A blank board (no paths), a picture or a whiteboard document; NULL when it cannot be made. The title
    // NULL gives "IDS_WB" with the count of views made.
    CWBView* CreateLocalView(WBDrawSettings* pSettings, int nCount, LPCSTR lpszTitle, const CString* pPaths);
    CWBView* CreateRemoteView(WBDrawSettings* pSettings, DWORD dwViewId, LPCSTR lpszTitle, SIZE sizePage,
                              int nPageCount, WORD wImageCount, const BYTE* pFileId);
    void ActivateView(DWORD dwViewId);
    BOOL CloseView(DWORD dwViewId);
    void CloseAll();
    CWBView* FindView(DWORD dwViewId);
    CWBView* FindViewByFileId(const BYTE* pFileId);
    CWBView* GetActiveWBView() const { return m_pActive; }
    int GetViewCount() const { return (int)m_views.size(); }
    void RefitAll();
    void NotifyToolChanged();
    void SetOperate(BOOL bOperate);
    BOOL EnablePointerSync(BOOL bOn);
    void ResizeViews(int cxDelta, int cyDelta);
    void RefreshSkin();
    DWORD NewViewId();

    virtual void OnDraw(CDC* pDC);

protected:
    // Registers the view, or destroys it when opening failed.
    CWBView* Adopt(CWBView* pView, BOOL bOpened);
    CWBView* MakeView(WBDrawSettings* pSettings);
    void FillClient(CWBView* pView);
    void DestroyView(CWBView* pView);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    int m_nCreated;
    std::vector<CWBView*> m_views;
    BOOL m_bOperate;
    CWBView* m_pActive;
};
