// The whiteboard's drawing-tool palette.
#include "DlgWBTools.h"

#include "SkinConfig.h"
#include "WBUtil.h"

namespace
{
struct PaletteButton
{
    // The command sent to the owner. It is also used as the button's control id.
    UINT nCommand;
    int nBitmaps[4]; // normal, pressed, hover, disabled
};

// In the column's order.
const PaletteButton kButtons[PALETTE_BUTTONS] = {
    {32779, {654, 655, 656, 657}}, // select
    {32806, {661, 662, 663, 664}}, // freehand pen
    {32775, {731, 732, 733, 734}}, // eraser
    {32793, {745, 747, 746, 748}}, // pointer icon
    {32780, {668, 669, 670, 671}}, // line
    {32794, {675, 676, 677, 678}}, // arrow
    {32795, {682, 683, 684, 685}}, // rectangle
    {32797, {689, 690, 691, 692}}, // filled rectangle
    {32798, {696, 697, 698, 699}}, // rounded rectangle
    {32799, {703, 704, 705, 706}}, // filled rounded rectangle
    {32800, {710, 711, 712, 713}}, // ellipse
    {32801, {717, 718, 719, 720}}, // filled ellipse
    {32807, {724, 725, 726, 727}}, // text
};
// Must equal the pen entry's command, because the pen is the tool latched when the palette is
// created.
const UINT kPenCommand = 32806;
} // namespace

BEGIN_MESSAGE_MAP(CDlgWBTools, CDialog)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWBTools::CDlgWBTools() : CDialog(IDD), m_bReady(FALSE) {}

UINT CDlgWBTools::CommandOf(int k)
{
    // Out-of-range indices give 0. For example, CommandOf(13) returns 0.
    return k >= 0 && k < PALETTE_BUTTONS ? kButtons[k].nCommand : 0;
}

CSkinButton* CDlgWBTools::ButtonOf(UINT nCommand)
{
    // Linear search over the table. NULL for a command the palette does not own, so OnCommand
    // hands such commands to the base class.
    for (int k = 0; k < PALETTE_BUTTONS; k++)
        if (kButtons[k].nCommand == nCommand)
            return &m_buttons[k];
    return NULL;
}

BOOL CDlgWBTools::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int k = 0; k < PALETTE_BUTTONS; k++)
    {
        const PaletteButton& b = kButtons[k];
        // Using the command as the control id means a button's WM_COMMAND already carries the
        // command to forward.
        m_buttons[k].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 23, 21), this, b.nCommand);
        // The latched states show the pressed picture.
        m_buttons[k].SetBitmaps(b.nBitmaps[0], b.nBitmaps[1], b.nBitmaps[2], b.nBitmaps[3], b.nBitmaps[1],
                                b.nBitmaps[1], b.nBitmaps[1]);
    }
    // The pen is latched before the first layout. At this point the buttons exist but are not yet
    // placed.
    Latch(kPenCommand);
    m_bReady = TRUE;
    Layout();
    return TRUE;
}

void CDlgWBTools::Latch(UINT nCommand)
{
    // A command not in the table releases every button.
    for (int k = 0; k < PALETTE_BUTTONS; k++)
        m_buttons[k].SetCheck(kButtons[k].nCommand == nCommand);
}

BOOL CDlgWBTools::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    CSkinButton* pButton = ButtonOf(nId);
    // Only clicks from the palette's own buttons are forwarded. Menu and accelerator commands,
    // which have lParam 0, go to the base class.
    if (pButton == NULL || lParam == 0 || HIWORD(wParam) != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    CWnd* pOwner = GetParent();
    if (pOwner != NULL)
        pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
    // The owner may have closed the whiteboard meanwhile.
    if (::IsWindow(m_hWnd))
        Latch(nId);
    return TRUE;
}

void CDlgWBTools::SetEnabled(BOOL bEnabled)
{
    for (int k = 0; k < PALETTE_BUTTONS; k++)
        if (m_buttons[k].GetSafeHwnd() != NULL)
            m_buttons[k].EnableWindow(bEnabled);
}

void CDlgWBTools::ReloadSkin()
{
    for (int k = 0; k < PALETTE_BUTTONS; k++)
        m_buttons[k].LoadBitmaps();
    if (m_hWnd != NULL)
    {
        Layout();
        Invalidate();
    }
}

void CDlgWBTools::Layout()
{
    if (!m_bReady)
        return;
    CRect rc;
    GetClientRect(&rc);
    PaletteSlot slots[PALETTE_BUTTONS];
    // Any nonzero g_bKPVersion hides the filled shapes. This differs from the status bar, which
    // depends on KPVersion being exactly 1.
    LayoutPalette(rc.Height(), g_bKPVersion != 0, slots);
    for (int k = 0; k < PALETTE_BUTTONS; k++)
    {
        const RECT& r = slots[k].rc;
        m_buttons[k].SetWindowPos(NULL, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        // Hidden slots have an empty rectangle, and the SW_HIDE keeps them from showing.
        m_buttons[k].ShowWindow(slots[k].bShown ? SW_SHOW : SW_HIDE);
    }
}

void CDlgWBTools::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout();
}

BOOL CDlgWBTools::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    // A 1-pixel line on the right edge separates the palette from the board area.
    pDC->FillSolidRect(rc.right - 1, 0, 1, rc.Height(), g_crLineCol);
    return TRUE;
}
