// CDlgTVWallLayout: the preview of one TV-wall screen: 64 cells placed by the layout code, edited in place.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <memory>
#include <string>
#include "BCMenu.h"
#include "DlgTVWallCell.h"
#include "TVScreenConfig.h"
#include "TVWallHost.h"

class CDlgTVWallLayout : public CDialog
{
public:
    enum
    {
        IDD = 448,
        ID_ENLARGE_OFF = 33098,
        ID_ENLARGE = 33099,
        ID_CLEAR = 33100,
        ID_CYCLE = 33104,
    };
    explicit CDlgTVWallLayout(ITVWallHost& host);
    ~CDlgTVWallLayout() override;

    // Edits this record: its layout, then every cell's flag and video.
    void SetRecord(TVScreenConfig* pRecord);
    // Lays the cells out for the code (nothing when it is the current one).
    void SetLayout(uint8_t bCode);
    // Every cell takes its flag and video from the record again.
    void Refresh();
    int GetCurrentCell() const { return m_nCurrent; }
    uint8_t GetLayout() const { return m_bLayout; }
    CDlgTVWallCell& Cell(int i) { return *m_apCells[i]; }

    // The cell's context menu with its checks and grey items; the cell becomes the current one.
    void BuildCellMenu(int nCell, BCMenu& menu);
    // Clear, cycle, enlarge, restore and the layouts, on the current cell. FALSE for another command.
    BOOL RunCellCommand(UINT nID);
    // A left press on a cell starts a drag from the screen point; the release moves, swaps or opens the
    // picker.
    void PressCell(int nCell, POINT ptScreen);
    void ReleaseAt(POINT ptScreen);
    bool IsDragging() const { return m_bDragging; }
    // A right press on a cell: its menu at the cursor.
    void ShowCellMenu(int nCell);
    // The text a cell shows (the cycle text, the video's label or nothing).
    CString CellLabel(int nCell);

protected:
    BOOL OnInitDialog() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    bool IsEnlargedCell(int nCell) const;
    int CellAt(POINT ptScreen);
    void LoadCell(int i);

    ITVWallHost& m_host;
    TVScreenConfig* m_pRecord = NULL;
    uint8_t m_bLayout = 0, m_bPrevLayout = 0;
    std::unique_ptr<CDlgTVWallCell> m_apCells[TV_CELLS];
    RECT m_rcCells[TV_CELLS] = {};
    CRect m_rcClient;
    POINT m_ptOffset = {0, 0};
    int m_nCurrent = -1;
    bool m_bDragging = false;
    POINT m_ptDragStart = {0, 0};
    HCURSOR m_hPrevCursor = NULL;
    static HCURSOR s_hDragCursor;
};
