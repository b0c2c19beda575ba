// CDlgCameraControl: press a direction button to send its command now and every 100 ms, release to stop. The
// buttons are skinned; their pictures load when the bar is made, which happens each time it opens.
#include "DlgCameraControl.h"

#include <string.h>

#include "PtzCommandSink.h"
#include "Vdlgbase.h"
#include "VideoWindowIds.h"

namespace
{
struct BarButton
{
    UINT nID;
    int nCommand;
    int nLeft;
    const char* pszText; // the window text (not drawn: the picture shows what the button does)
    int nBitmap;         // skin bitmap when released or pressed
    int nHoverBitmap;
};

const BarButton kButtons[CDlgCameraControl::BUTTON_COUNT] = {
    {CDlgCameraControl::IDC_PAN_LEFT, 1, 1, "<", 456, 457},
    {CDlgCameraControl::IDC_PAN_RIGHT, 2, 14, ">", 460, 461},
    {CDlgCameraControl::IDC_TILT_UP, 3, 27, "^", 462, 463},
    {CDlgCameraControl::IDC_TILT_DOWN, 4, 40, "v", 452, 453},
    {CDlgCameraControl::IDC_ZOOM_WIDE, 5, 53, "-", 454, 455},
    {CDlgCameraControl::IDC_ZOOM_TELE, 6, 66, "+", 458, 459},
    {CDlgCameraControl::IDC_CLOSE_BAR, 0, 79, "x", 450, 451},
};

// An in-memory child dialog template without controls.
struct EmptyTemplate
{
    DLGTEMPLATE head;
    WORD wMenu, wClass, wTitle, wPad;
};
} // namespace

BEGIN_MESSAGE_MAP(CDlgCameraControl, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_CLOSE_BAR, OnCloseButton)
END_MESSAGE_MAP()

CDlgCameraControl::CDlgCameraControl(IPtzCommandSink* pSink)
    : m_pSink(pSink), m_wMediaID(0), m_wOwnerValue(0), m_nRepeat(0)
{
    m_brBack.CreateSolidBrush(RGB(237, 237, 237));
}

CDlgCameraControl::~CDlgCameraControl()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

int CDlgCameraControl::CommandOf(UINT nID)
{
    for (const BarButton& b : kButtons)
        if (b.nID == nID)
            return b.nCommand;
    return 0;
}

BOOL CDlgCameraControl::CreateBar(Vdlgbase* pParent)
{
    EmptyTemplate t;
    memset(&t, 0, sizeof(t));
    t.head.style = WS_CHILD | WS_CLIPSIBLINGS;
    if (!CreateIndirect(&t.head, pParent))
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, IDD);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, BAR_CX, BAR_CY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CDlgCameraControl::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < BUTTON_COUNT; i++)
    {
        const BarButton& b = kButtons[i];
        const CRect rc(b.nLeft, 2, b.nLeft + BUTTON_SIZE, 2 + BUTTON_SIZE);
        m_btnBar[i].m_pBar = this;
        m_btnBar[i].Create(b.pszText, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rc, this, b.nID);
        m_btnBar[i].SetBitmaps(b.nBitmap, b.nBitmap, b.nHoverBitmap);
    }
    return TRUE;
}

void CDlgCameraControl::SetTarget(WORD wMediaID, Vdlgbase* pWnd)
{
    m_wMediaID = wMediaID;
    m_wOwnerValue = (WPARAM)pWnd;
}

void CDlgCameraControl::Send(int nCommand)
{
    if (m_pSink != NULL)
        m_pSink->SendPtzCommand(m_wMediaID, nCommand);
}

BOOL CDlgCameraControl::PreTranslateMessage(MSG* pMsg)
{
    const bool bMine = pMsg->hwnd == m_hWnd || ::GetParent(pMsg->hwnd) == m_hWnd;
    if (bMine && pMsg->message == WM_LBUTTONDOWN)
    {
        const int nCommand = CommandOf((UINT)::GetDlgCtrlID(pMsg->hwnd));
        if (pMsg->hwnd != m_hWnd && nCommand != 0)
        {
            m_nRepeat = nCommand;
            SetTimer(TIMER_REPEAT, REPEAT_MS, NULL);
            Send(nCommand);
        }
    }
    else if (bMine && pMsg->message == WM_LBUTTONUP)
    {
        if (m_nRepeat != 0)
            KillTimer(TIMER_REPEAT);
        m_nRepeat = 0;
        Send(0);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgCameraControl::EndHeldMove()
{
    if (m_nRepeat == 0)
        return;
    if (m_hWnd != NULL)
        KillTimer(TIMER_REPEAT);
    m_nRepeat = 0;
    Send(0);
}

LRESULT CDlgCameraControl::CHoldButton::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The button lets the capture go on its own release too, after the bar has already sent stop.
    if (nMsg == WM_CAPTURECHANGED && m_pBar != NULL)
        m_pBar->EndHeldMove();
    return CSkinButton::WindowProc(nMsg, wParam, lParam);
}

void CDlgCameraControl::OnDestroy()
{
    // A bar deleted while a button is held (its window's video changed or was cleared) leaves no camera moving.
    EndHeldMove();
    CDialog::OnDestroy();
}

void CDlgCameraControl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_REPEAT && m_nRepeat != 0)
        Send(m_nRepeat);
}

HBRUSH CDlgCameraControl::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_DLG)
        return (HBRUSH)m_brBack.GetSafeHandle();
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgCameraControl::OnCloseButton()
{
    // The owner deletes the bar while handling the message: nothing of this object is touched afterwards.
    const HWND hParent = ::GetParent(m_hWnd);
    const WPARAM wValue = m_wOwnerValue;
    ::SendMessageA(hParent, WM_CLOSE_CAMERA_BAR, wValue, 0);
}
