// CDlgFloatButton: one button that closes the viewer; the window is dragged by any point, Enter and Escape
// do nothing.
#include "DlgFloatButton.h"

#include "LangText.h"
#include "PanelTemplate.h"
#include "SkinConfig.h"
#include "SkinDialog.h"

namespace
{
// These are bitmap IDs and the button's place and size in pixels. MoveWindow uses these values,
// replacing the template's dialog-unit layout.
enum
{
    BMP_BUTTON = 472,
    BMP_BUTTON_HOVER = 473,
    BUTTON_AT = 4,
    BUTTON_SIZE = 24,
};
} // namespace

BEGIN_MESSAGE_MAP(CDlgFloatButton, CDialog)
ON_WM_CLOSE()
ON_WM_NCHITTEST()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgFloatButton::CDlgFloatButton() : CDialog(), m_hTarget(NULL) {}

// The template is built in memory, with one owner-draw button whose ID is IDOK. The owner is the
// desktop, and the tool-window style keeps the window off the taskbar.
BOOL CDlgFloatButton::Create()
{
    CPanelTemplate t(WS_POPUP, WS_EX_TOOLWINDOW, 20, 18);
    t.AddControl(BS_OWNERDRAW, 3, 2, 16, 15, IDOK, CPanelTemplate::CLASS_BUTTON);
    return CreateIndirect(t.Get(), CWnd::GetDesktopWindow());
}

BOOL CDlgFloatButton::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The button must be subclassed before its bitmaps are set.
    m_btn.SubclassDlgItem(IDOK, this);
    m_btn.SetBitmaps(BMP_BUTTON, BMP_BUTTON, BMP_BUTTON_HOVER);
    m_btn.MoveWindow(BUTTON_AT, BUTTON_AT, BUTTON_SIZE, BUTTON_SIZE);
    m_btn.ShowWindow(SW_SHOW);
    // What the button does names the window (it has no title bar to show it).
    SetWindowText(GetLangString("IDS_CLOSING"));
    return TRUE;
}

// WM_CLOSE is posted, so the button does not wait for the target. The window hides even when the
// target is unset or already gone.
void CDlgFloatButton::CloseTarget()
{
    if (m_hTarget != NULL && ::IsWindow(m_hTarget))
        ::PostMessageA(m_hTarget, WM_CLOSE, 0, 0);
    ShowWindow(SW_HIDE);
}

// Clicking the IDOK button arrives here. Overriding this keeps the dialog from being ended.
void CDlgFloatButton::OnOK()
{
    CloseTarget();
}

void CDlgFloatButton::OnClose()
{
    CloseTarget();
}

LRESULT CDlgFloatButton::OnNcHitTest(CPoint point)
{
    return DragAnywhereHitTest(*this, point);
}

// WM_SIZE can arrive before OnInitDialog subclasses the button, hence the handle check.
void CDlgFloatButton::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_btn.GetSafeHwnd() != NULL)
        m_btn.MoveWindow(BUTTON_AT, BUTTON_AT, BUTTON_SIZE, BUTTON_SIZE);
}

BOOL CDlgFloatButton::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    return TRUE;
}

// Swallowing Enter and Escape keeps the dialog's default OK and Cancel handling from running.
BOOL CDlgFloatButton::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
