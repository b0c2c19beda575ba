// CWebTabCtrl: a strip of page tabs with a close button and two scroll buttons; notifies its parent like a tab control.
#pragma once

#include <afxmt.h>
#include <afxwin.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "SkinButton.h"

struct WebTabItem
{
    CString strLabel;
    uint32_t dwKey = 0; // the page id
    int nWidth = 0;     // pixels, from MeasureTab
};

class CWebTabCtrl : public CWnd
{
public:
    enum
    {
        ID_TAB_CLOSE = 1023,
        ID_TAB_SCROLL_LEFT = 1000,
        ID_TAB_SCROLL_RIGHT = 1001,
    };

    CWebTabCtrl();
    virtual ~CWebTabCtrl();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL AddTab(LPCTSTR lpszLabel, uint32_t dwKey);
    void SetTabText(uint32_t dwKey, LPCTSTR lpszLabel);
    void SelectTabByKey(uint32_t dwKey);
    // An index outside the list clears the selection.
    void SelectTab(int nIndex);
    void RemoveAllTabs();
    int GetTabCount();
    int GetSelectedIndex();
    int GetFirstVisibleIndex();
    CString GetTabText(int nIndex);
    // The label's width in the UI font plus 20, at least 50; 30 without a device context.
    int MeasureTab(LPCTSTR lpszLabel);
    // The client area less the room of the three buttons at the right.
    CRect GetTabArea();
    // The index of the tab under the point (client coordinates), or -1.
    int HitTest(CPoint point);
    void ScrollLeft();
    void ScrollRight();

    CSkinButton m_btnClose;
    CSkinButton m_btnScrollLeft;
    CSkinButton m_btnScrollRight;

protected:
    void LayoutButtons();
    void UpdateButtons();
    BOOL Overflows();
    void RepaintTabs();
    // Selects the hit tab after asking the parent; TRUE when a valid tab was hit.
    BOOL ClickAt(CPoint point);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<WebTabItem>> m_tabs; // in insertion order
    int m_nSelected;
    int m_nFirstVisible;
    CCriticalSection m_lock; // re-entrant: SelectTabByKey calls SelectTab under it
};
