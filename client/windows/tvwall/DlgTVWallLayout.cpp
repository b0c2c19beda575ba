// CDlgTVWallLayout: lays the cells out, moves videos between them by dragging, and runs the cells' menu.
#include "DlgTVWallLayout.h"

#include "LangText.h"
#include "SkinConfig.h"
#include "TVWallGeometry.h"

// Shared by every layout dialog and loaded once, by the first OnInitDialog.
HCURSOR CDlgTVWallLayout::s_hDragCursor = NULL;

BEGIN_MESSAGE_MAP(CDlgTVWallLayout, CDialog)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTVWallLayout::CDlgTVWallLayout(ITVWallHost& host) : CDialog(IDD, NULL), m_host(host) {}

CDlgTVWallLayout::~CDlgTVWallLayout() = default;

BOOL CDlgTVWallLayout::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetClientRect(&m_rcClient);
    // Cells are created at zero size; SetLayout gives them their rectangles once a record is set.
    for (int i = 0; i < TV_CELLS; i++)
    {
        m_apCells[i].reset(new CDlgTVWallCell);
        m_apCells[i]->m_pPreview = this;
        m_apCells[i]->m_nIndex = i;
        m_apCells[i]->Create(CDlgTVWallCell::IDD, this);
        m_apCells[i]->MoveWindow(0, 0, 0, 0, FALSE);
        m_apCells[i]->ShowWindow(SW_SHOW);
    }
    if (s_hDragCursor == NULL)
        s_hDragCursor = LoadSkinCursor(903);
    return TRUE;
}

void CDlgTVWallLayout::OnDestroy()
{
    // The cell windows are destroyed before their objects are released.
    for (auto& pCell : m_apCells)
        if (pCell && pCell->GetSafeHwnd() != NULL)
            pCell->DestroyWindow();
    for (auto& pCell : m_apCells)
        pCell.reset();
    CDialog::OnDestroy();
}

BOOL CDlgTVWallLayout::OnEraseBkgnd(CDC* pDC)
{
    // Fills m_rcClient, which OnInitDialog and OnSize keep up to date.
    pDC->FillSolidRect(&m_rcClient, RGB(0, 0, 0));
    return TRUE;
}

void CDlgTVWallLayout::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_rcClient.SetRect(0, 0, cx, cy);
}

// Points into the owner's screen array, so every edit made here changes that record directly. NULL
// only clears the pointer, with no redraw.
void CDlgTVWallLayout::SetRecord(TVScreenConfig* pRecord)
{
    m_pRecord = pRecord;
    if (m_pRecord == NULL)
        return;
    // The layout comes first, so the cells have their rectangles before Refresh loads and
    // invalidates them.
    SetLayout(m_pRecord->bLayout);
    Refresh();
}

void CDlgTVWallLayout::LoadCell(int i)
{
    if (!m_apCells[i] || m_pRecord == NULL)
        return;
    m_apCells[i]->m_bCycle = m_pRecord->abyCycle[i];
    m_apCells[i]->m_wMedia = m_pRecord->awMedia[i];
    if (m_apCells[i]->GetSafeHwnd() != NULL)
        m_apCells[i]->Invalidate();
}

void CDlgTVWallLayout::Refresh()
{
    for (int i = 0; i < TV_CELLS; i++)
        LoadCell(i);
}

void CDlgTVWallLayout::SetLayout(uint8_t bCode)
{
    // Returns without any rework when the code matches m_bLayout or when no record is set.
    if (bCode == m_bLayout || m_pRecord == NULL)
        return;
    m_bLayout = bCode;
    m_pRecord->bLayout = bCode;
    // Only the full layout keeps an enlarged cell index; any other code sets it to -1 before the
    // geometry is computed.
    if (bCode != TV_LAYOUT_FULL)
        m_pRecord->nFullIndex = -1;
    int32_t nFull = m_pRecord->nFullIndex;
    // The geometry helper fills m_rcCells and m_ptOffset for the current client size and receives
    // nFull by pointer; the value it leaves there is written back to the record.
    TVLayoutCells(bCode, m_rcClient.Width(), m_rcClient.Height(), &nFull, &m_ptOffset, m_rcCells);
    m_pRecord->nFullIndex = nFull;
    for (int i = 0; i < TV_CELLS; i++)
    {
        if (!m_apCells[i] || m_apCells[i]->GetSafeHwnd() == NULL)
            continue;
        const RECT& rc = m_rcCells[i];
        m_apCells[i]->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
        m_apCells[i]->Invalidate();
    }
}

// In the full layout, a cell counts as enlarged when it holds the same non-zero video as the cell
// at nFullIndex. With nFullIndex 2 and awMedia[2] = 15, every cell holding 15 counts; an empty
// cell never does.
bool CDlgTVWallLayout::IsEnlargedCell(int nCell) const
{
    if (m_pRecord == NULL || m_pRecord->bLayout != TV_LAYOUT_FULL)
        return false;
    const int32_t k = m_pRecord->nFullIndex;
    const uint16_t wMedia = m_pRecord->awMedia[nCell];
    return wMedia != 0 && k >= 0 && k < TV_CELLS && wMedia == m_pRecord->awMedia[k];
}

CString CDlgTVWallLayout::CellLabel(int nCell)
{
    if (m_pRecord == NULL || nCell < 0 || nCell >= TV_CELLS)
        return CString();
    // The cycle flag takes precedence over any video in the cell.
    if (m_pRecord->abyCycle[nCell] != 0)
        return GetLangString("IDS_TV_BTN_CYCLE");
    const uint16_t wMedia = m_pRecord->awMedia[nCell];
    if (wMedia == 0)
        return CString();
    const std::vector<ConfUserInfo> users = m_host.CopyUsers();
    // The user list is copied again on every call.
    return TVMediaLabel(users.data(), (int)users.size(), wMedia).c_str();
}

void CDlgTVWallLayout::BuildCellMenu(int nCell, BCMenu& menu)
{
    // Remembers the cell so that RunCellCommand, reached through OnCommand of the cell or of this
    // dialog, acts on it.
    m_nCurrent = nCell;
    // The menu is rebuilt each time, and the previous one is destroyed first.
    if (menu.GetSafeHmenu() != NULL)
        menu.DestroyMenu();
    menu.CreatePopupMenu();
    const bool bEnlarged = IsEnlargedCell(nCell);
    const bool bEmpty = m_pRecord == NULL || m_pRecord->awMedia[nCell] == 0;
    const bool bCycling = m_pRecord != NULL && m_pRecord->abyCycle[nCell] != 0;
    // Clear is greyed out on an empty cell. While the cell is enlarged, the cycle and layout
    // entries are greyed out and the enlarge entry becomes "not full".
    menu.AppendMenu(MF_OWNERDRAW | (bEmpty ? MF_GRAYED : 0), ID_CLEAR, GetLangString("IDS_MENU_CLOSEVIDEO"));
    menu.AppendMenu(MF_OWNERDRAW | (bCycling ? MF_CHECKED : 0) | (bEnlarged ? MF_GRAYED : 0), ID_CYCLE,
                    GetLangString("IDS_MENU_VIDEO_CYCLE"));
    if (bEnlarged)
        menu.AppendMenu(MF_OWNERDRAW, ID_ENLARGE_OFF, GetLangString("IDS_MENU_VIDEO_NOT_FULL"));
    else
        menu.AppendMenu(MF_OWNERDRAW | (bEmpty ? MF_GRAYED : 0), ID_ENLARGE,
                        GetLangString("IDS_MENU_VIDEO_FULL"));
    menu.AppendMenu(MF_SEPARATOR);
    // One entry per kTVLayouts item, with the current layout checked.
    for (const TVLayoutItem& item : kTVLayouts)
        menu.AppendMenu(MF_OWNERDRAW | (bEnlarged ? MF_GRAYED : 0) |
                            (item.bCode == m_bLayout ? MF_CHECKED : 0),
                        item.nCommand, GetLangString(item.pszKey));
}

void CDlgTVWallLayout::ShowCellMenu(int nCell)
{
    if (nCell < 0 || nCell >= TV_CELLS || !m_apCells[nCell])
        return;
    CDlgTVWallCell& cell = *m_apCells[nCell];
    BuildCellMenu(nCell, cell.m_menu);
    POINT pt;
    GetCursorPos(&pt);
    // The cell is the owner window, so the chosen command arrives at CDlgTVWallCell::OnCommand.
    cell.m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, &cell);
}

BOOL CDlgTVWallLayout::RunCellCommand(UINT nID)
{
    // Acts on the cell last set by BuildCellMenu or PressCell.
    const int i = m_nCurrent;
    if (m_pRecord == NULL || i < 0 || i >= TV_CELLS)
        return FALSE;
    switch (nID)
    {
    case ID_CLEAR:
        m_pRecord->awMedia[i] = 0;
        LoadCell(i);
        return TRUE;
    case ID_CYCLE:
        // Toggles the flag between 0 and 1.
        m_pRecord->abyCycle[i] = m_pRecord->abyCycle[i] != 0 ? 0 : 1;
        LoadCell(i);
        return TRUE;
    case ID_ENLARGE:
        // Only a cell that holds a video and is not cycling can be enlarged. The current layout is
        // saved so that ID_ENLARGE_OFF can restore it.
        if (m_pRecord->awMedia[i] != 0 && m_pRecord->abyCycle[i] == 0)
        {
            m_bPrevLayout = m_bLayout;
            m_pRecord->nFullIndex = i;
            SetLayout(TV_LAYOUT_FULL);
        }
        return TRUE;
    case ID_ENLARGE_OFF:
        m_pRecord->nFullIndex = -1;
        SetLayout(m_bPrevLayout);
        return TRUE;
    default: {
        // Any other ID is mapped to a layout code. 0 means it is not a layout command, and FALSE
        // lets the caller's default handling run.
        const uint8_t bCode = TVLayoutOfCommand(nID);
        if (bCode == 0)
            return FALSE;
        SetLayout(bCode);
        return TRUE;
    }
    }
}

BOOL CDlgTVWallLayout::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0 && RunCellCommand(LOWORD(wParam)))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgTVWallLayout::PressCell(int nCell, POINT ptScreen)
{
    // Starts a drag: the capture sends the release to this dialog even over a cell, and the
    // previous cursor is kept for ReleaseAt.
    m_nCurrent = nCell;
    m_bDragging = true;
    m_ptDragStart = ptScreen;
    SetCapture();
    m_hPrevCursor = SetCursor(s_hDragCursor != NULL ? s_hDragCursor : LoadCursor(NULL, IDC_ARROW));
}

int CDlgTVWallLayout::CellAt(POINT ptScreen)
{
    // Returns the first cell whose screen rectangle contains the point, or -1 if none does, for
    // example outside the layout.
    for (int i = 0; i < TV_CELLS; i++)
    {
        if (!m_apCells[i] || m_apCells[i]->GetSafeHwnd() == NULL)
            continue;
        RECT rc;
        m_apCells[i]->GetWindowRect(&rc);
        if (PtInRect(&rc, ptScreen))
            return i;
    }
    return -1;
}

void CDlgTVWallLayout::ReleaseAt(POINT ptScreen)
{
    if (!m_bDragging)
        return;
    // The source cell is found again from the stored press point.
    const int nSource = CellAt(m_ptDragStart);
    const int nTarget = CellAt(ptScreen);
    m_bDragging = false;
    ReleaseCapture();
    SetCursor(m_hPrevCursor);
    if (nSource < 0 || nTarget < 0 || m_pRecord == NULL)
        return;
    // Pressing and releasing on the same cell opens the video picker through the host instead of
    // moving anything.
    if (nSource == nTarget)
    {
        m_host.OpenVideoSelect();
        return;
    }
    // Otherwise the two cells swap both their cycle flag and their video.
    std::swap(m_pRecord->abyCycle[nSource], m_pRecord->abyCycle[nTarget]);
    std::swap(m_pRecord->awMedia[nSource], m_pRecord->awMedia[nTarget]);
    LoadCell(nSource);
    LoadCell(nTarget);
}

void CDlgTVWallLayout::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        POINT pt;
        // Uses the cursor's current screen position rather than the client-relative point.
        GetCursorPos(&pt);
        ReleaseAt(pt);
    }
    CDialog::OnLButtonUp(nFlags, point);
}
