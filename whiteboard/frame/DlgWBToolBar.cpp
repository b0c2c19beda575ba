// The whiteboard's toolbar.
#include "DlgWBToolBar.h"

#include <afxdlgs.h>

#include "FrameLayout.h"
#include "IWBFrame.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "WBFrameRes.h"
#include "WBUtil.h"

namespace
{
struct ToolBarButton
{
    // A pointer to the member field lets this one table drive creation, layout, command
    // forwarding, enabling and skin reloading of the six buttons.
    CSkinButton CDlgWBToolBar::*pButton;
    // The child control's id, which arrives in WM_COMMAND.
    UINT nId;
    UINT nCommand; // 0: the colour dialog
    // The index into the rectangles filled by LayoutToolBar. The table's order is not the layout
    // order.
    int nLayout;
    // The button's four skin bitmap ids, passed to SetBitmaps in this order.
    int nBitmaps[4];
    const char* pszTip; // in the edition with KPVersion 1
};

// The colour button is kept outside the table because its click opens a dialog instead of sending
// a command.
const ToolBarButton kButtons[] = {
    {&CDlgWBToolBar::m_btnNew, IDC_WB_NEW, ID_WB_NEW, TB_NEW, {626, 627, 628, 629}, "增加白板"},
    {&CDlgWBToolBar::m_btnOpen, IDC_WB_OPEN, ID_WB_OPEN, TB_OPEN, {630, 631, 632, 633}, "打开白板文件"},
    {&CDlgWBToolBar::m_btnSave, IDC_WB_SAVE, ID_WB_SAVE, TB_SAVE, {634, 635, 636, 637}, "保存白板"},
    {&CDlgWBToolBar::m_btnFont, IDC_WB_FONT, ID_WB_FONT, TB_FONT, {638, 639, 640, 641}, "字体设置"},
    {&CDlgWBToolBar::m_btnPrev, IDC_WB_PREV, ID_WB_PAGE_PREV, TB_PREV, {642, 643, 644, 645}, "前一页"},
    {&CDlgWBToolBar::m_btnNext, IDC_WB_NEXT, ID_WB_PAGE_NEXT, TB_NEXT, {646, 647, 648, 649}, "后一页"},
};
const int kColorBitmaps[4] = {650, 651, 652, 653};
const char* const kColorTip = "颜色选择";
// Each step is appended to the localised prefix after a first entry, so zoom list index k ≥ 1 is
// step k - 1. For example, index 1 is 25%.
const char* const kZoomSteps[] = {"25%", "50%", "75%", "100%", "125%", "150%"};
} // namespace

BEGIN_MESSAGE_MAP(CDlgWBToolBar, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWBToolBar::CDlgWBToolBar() : CDialog(IDD), m_bReady(FALSE), m_bEnabled(TRUE), m_crCurrent(0) {}

BOOL CDlgWBToolBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    const DWORD dwButton = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    for (const ToolBarButton& b : kButtons)
    {
        CSkinButton& button = this->*(b.pButton);
        // The 23×21 rectangle is only a start. Layout moves every control to its slot.
        button.Create("", dwButton, CRect(0, 0, 23, 21), this, b.nId);
        button.SetBitmaps(b.nBitmaps[0], b.nBitmaps[1], b.nBitmaps[2], b.nBitmaps[3]);
        // Tooltips are set only when g_bKPVersion is 1.
        if (g_bKPVersion == 1)
            button.SetToolTipText(b.pszTip);
    }
    m_btnColor.Create("", dwButton, CRect(0, 0, 23, 21), this, IDC_WB_COLOR);
    m_btnColor.SetBitmaps(kColorBitmaps[0], kColorBitmaps[1], kColorBitmaps[2], kColorBitmaps[3]);
    if (g_bKPVersion == 1)
        m_btnColor.SetToolTipText(kColorTip);
    const DWORD dwList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    // For a drop-down list the rectangle's 200-pixel height is the height of the opened list.
    m_cbZoom.Create(dwList, CRect(140, 2, 232, 200), this, ID_WB_ZOOM_LIST);
    m_cbPage.Create(dwList, CRect(255, 2, 324, 200), this, ID_WB_PAGE_LIST);
    for (CFlatComboBox* pList : {&m_cbZoom, &m_cbPage})
    {
        pList->SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
        // Index -1 sets the height of the selection field, not of the list items.
        pList->SetItemHeight(-1, 15);
    }
    FillZoomList();
    m_cbPage.AddString("1/1");
    m_cbPage.SetCurSel(0);
    // Layout, and OnSize calls made while the dialog is being created, do nothing until this is
    // set, because the controls do not exist before then.
    m_bReady = TRUE;
    Layout();
    return TRUE;
}

void CDlgWBToolBar::FillZoomList()
{
    // ResetContent empties the list, so calling this again does not duplicate entries. The
    // selection returns to the best display entry.
    m_cbZoom.ResetContent();
    m_cbZoom.AddString(GetLangString("IDS_BEST_DISPLAY_MODE"));
    CString strScale = GetLangString("IDS_ZOOM_SCALE");
    for (const char* pszStep : kZoomSteps)
        m_cbZoom.AddString(strScale + pszStep);
    m_cbZoom.SetCurSel(0);
}

void CDlgWBToolBar::RefreshZoomTexts()
{
    if (!m_bReady)
        return;
    // The refilled list's enabled state is set again from m_bEnabled.
    FillZoomList();
    m_cbZoom.EnableWindow(m_bEnabled);
}

void CDlgWBToolBar::Layout()
{
    if (!m_bReady)
        return;
    RECT rects[TB_COUNT];
    LayoutToolBar(rects);
    auto place = [&](CWnd& wnd, int i) {
        wnd.SetWindowPos(NULL, rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                         rects[i].bottom - rects[i].top, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const ToolBarButton& b : kButtons)
        place(this->*(b.pButton), b.nLayout);
    place(m_btnColor, TB_COLOR);
    // A combo box's height is its list's: the selection field keeps its own.
    m_cbZoom.SetWindowPos(NULL, rects[TB_ZOOM].left, rects[TB_ZOOM].top, rects[TB_ZOOM].right - rects[TB_ZOOM].left,
                          200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_cbPage.SetWindowPos(NULL, rects[TB_PAGE].left, rects[TB_PAGE].top, rects[TB_PAGE].right - rects[TB_PAGE].left,
                          200, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgWBToolBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout();
}

BOOL CDlgWBToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    CWnd* pOwner = GetParent();
    // From the two lists only CBN_SELENDOK is passed on, as a WM_COMMAND carrying the list's id
    // with code 0 and lParam 0. Their other notifications are consumed here.
    if (lParam != 0 && (nId == ID_WB_ZOOM_LIST || nId == ID_WB_PAGE_LIST))
    {
        if (nCode == CBN_SELENDOK && pOwner != NULL)
            pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
        return TRUE;
    }
    // lParam 0 means the command did not come from a control, so it goes to the base class.
    if (lParam == 0 || nCode != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    if (nId == IDC_WB_COLOR)
    {
        PickColor();
        return TRUE;
    }
    for (const ToolBarButton& b : kButtons)
    {
        if (b.nId == nId)
        {
            if (pOwner != NULL)
                pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(b.nCommand, 0), 0);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgWBToolBar::PickColor()
{
    // The system dialog without a parent; a cancelled dialog returns the initial colour.
    CColorDialog dlg(m_crCurrent, 0, NULL);
    // The modal loop runs other messages, so the bar may already be destroyed when it returns. An
    // unchanged colour sends nothing.
    COLORREF cr = dlg.DoModal() == IDOK ? dlg.GetColor() : m_crCurrent;
    if (cr == m_crCurrent || !::IsWindow(m_hWnd))
        return;
    m_crCurrent = cr;
    CWnd* pOwner = GetParent();
    if (pOwner != NULL)
        pOwner->SendMessage(WM_WB_SET_COLOR, (WPARAM)cr, 0);
    // The colour is sent to the owner before the button is repainted with it.
    m_btnColor.SetColor(cr);
}

void CDlgWBToolBar::SetEnabled(BOOL bEnabled)
{
    // Both flags are compared as booleans, so two different nonzero values count as the same state
    // and cause no work.
    if ((bEnabled != FALSE) == (m_bEnabled != FALSE))
        return;
    m_bEnabled = bEnabled;
    // Before OnInitDialog only the flag is stored.
    if (!m_bReady)
        return;
    m_btnColor.EnableWindow(bEnabled);
    for (const ToolBarButton& b : kButtons)
        (this->*(b.pButton)).EnableWindow(bEnabled);
    m_cbZoom.EnableWindow(bEnabled);
    m_cbPage.EnableWindow(bEnabled);
}

void CDlgWBToolBar::ReloadSkin()
{
    m_btnColor.LoadBitmaps();
    for (const ToolBarButton& b : kButtons)
        (this->*(b.pButton)).LoadBitmaps();
    // Layout and repainting need the window, but the bitmaps can be reloaded without it.
    if (m_hWnd != NULL)
    {
        Layout();
        Invalidate();
    }
}

BOOL CDlgWBToolBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    // Below the toolbar, a 1-pixel line runs along the bottom edge from x = 25 to the right edge,
    // drawn only when the bar is wider than that.
    if (rc.right > 25)
        pDC->FillSolidRect(25, rc.bottom - 1, rc.right - 25, 1, g_crLineCol);
    return TRUE;
}
