// CDlgTabBar: the whiteboard's tab bar: one tab per board, scroll arrows when they do not fit, the
// maximise and close buttons.
#pragma once

#include <afxwin.h>

#include <vector>

#include "DlgTabItem.h"
#include "SkinButton.h"
#include "TabLayout.h"

class CDlgTabBar : public CDialog
{
public:
    CDlgTabBar();
    ~CDlgTabBar();
    enum
    {
        IDD = 1062,
        TIMER_ARROWS = 100,
    };

    void AddTab(LPCSTR lpszTitle, DWORD dwViewId);
    void RemoveTab(DWORD dwViewId);
    void SetCurrentTab(DWORD dwViewId);
    DWORD GetCurrentTab() const { return m_dwCurrent; }
    int GetTabCount() const { return (int)m_tabs.size(); }
    void RemoveAllTabs();
    void EnableOperate(BOOL bAllowed);
    void SetMaxState(BOOL bMax);
    void RefreshSkin();

    // For the frame and tests: the tabs in order, the visible run, the blank item.
    const std::vector<CDlgTabItem*>& GetTabs() const { return m_tabs; }
    TabRun GetVisibleRun() const { return m_run; }
    CDlgTabItem* GetBlankItem() { return m_pBlank; }
    CDlgTabItem* FindTab(DWORD dwViewId);
    void ScrollLeft();
    void ScrollRight();
    void UpdateArrows();

    CSkinButton m_btnRight, m_btnLeft, m_btnMax, m_btnClose;
    BOOL m_bSkinLoaded;
    BOOL m_bOperate;
    BOOL m_bOverflow;
    DWORD m_dwCurrent;

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    std::vector<int> Widths() const;
    int CurrentIndex() const;
    int ClientWidth();
    // Overflow, the visible run and the layout, recomputed in this order.
    void Relayout(bool bRecomputeRun);
    void UpdateOverflow();
    void PlaceButtons();
    void PlaceTabs();
    void UpdateCloseButton();
    void LoadBackgrounds();
    void FreeBackgrounds();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnTabCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::vector<CDlgTabItem*> m_tabs;
    TabRun m_run;
    CDlgTabItem* m_pBlank;
    HBITMAP m_hbmBack[7]; // skin bitmaps 619-625
    CRITICAL_SECTION m_cs;
};
