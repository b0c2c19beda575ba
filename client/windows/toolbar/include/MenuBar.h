// CMenuBar: a row of skinned entries that imitates a window menu; reports the clicked entry to its parent.
#pragma once

#include <afxwin.h>
#include <vector>

class CHoverButton;

class CMenuBar : public CWnd
{
public:
    CMenuBar();
    virtual ~CMenuBar();

    enum
    {
        ENTRY_WIDTH = 62,
        ENTRY_HEIGHT = 26,
        EDGE_WIDTH = 11,
        FIRST_ENTRY_ID = 1000,
    };

    // Loads the skin bitmaps and creates the bar, of width 0 until entries are added.
    BOOL Create(int nLeft, int nTop, CWnd* pParent, UINT nID);
    // Adds an entry at the right end and widens the bar.
    void AddItem(const CString& strText);
    // The entries' texts again from the language file.
    void UpdateTexts();
    // Reloads the bitmaps from the current skin into the same objects the entries point at.
    void ReloadBitmaps();
    // Screen rectangle of an entry; -1 means the highlighted one. FALSE (rectangle untouched) when there is
    // no such entry.
    BOOL GetItemRect(CRect& rect, int nIndex) const;
    static void SetPopupOpen(BOOL bOpen) { s_bPopupOpen = bOpen; }
    // Index of the first entry that tracks the mouse, -1 when none.
    int FindTrackingItem() const;
    int GetItemCount() const { return (int)m_entries.size(); }
    CHoverButton* GetItem(int nIndex) const;
    int GetBarHeight() const { return m_nHeight; }

    // Shared by every bar: the highlighted entry's control id (-1 none) and whether a popup is open.
    static int s_nHoverId;
    static BOOL s_bPopupOpen;

    CBitmap m_bmpNormal, m_bmpFirst, m_bmpLast, m_bmpHover, m_bmpLeftEdge, m_bmpRightEdge;

protected:
    afx_msg LRESULT OnHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClick(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadBitmaps();
    void FreeEntries();
    // Repaints an entry and the edges it shares with its neighbours and the bar.
    void RepaintEntry(int nIndex);

    std::vector<CHoverButton*> m_entries; // owned
    int m_nHeight;
};
