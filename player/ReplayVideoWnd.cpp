// CReplayVideoWnd: background by state (empty, waiting, playing), renderer rectangle and caption.
#include "ReplayVideoWnd.h"

#include "PlayerMessages.h"
#include "SkinConfig.h"

namespace
{
const char* const WAITING_TEXT = "正在接收视频.....";
const COLORREF PLAYING_FILL = RGB(229, 229, 229);
} // namespace

// The caption text starts as "Test" but is not stored, so ShowStoredCaption does nothing until
// StoreCaption or SetCaption runs.
CReplayVideoWnd::CReplayVideoWnd()
    : m_pRenderer(NULL), m_wMediaID(0), m_bVideoArrived(FALSE), m_nSlot(0), m_strCaption("Test"),
      m_bCaptionStored(FALSE), m_hBack(NULL)
{
}

CReplayVideoWnd::~CReplayVideoWnd()
{
    if (m_hBack != NULL)
        DeleteObject(m_hBack);
}

BOOL CReplayVideoWnd::CreateInPanel(CWnd* pPanel)
{
    if (!Create(IDD, pPanel))
        return FALSE;
    SetDlgCtrlID(IDD);
    return TRUE;
}

BOOL CReplayVideoWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The picture is loaded from a file path relative to the current directory. When it fails,
    // m_hBack stays NULL and PaintBackground shows only the fill.
    m_hBack = (HBITMAP)LoadImageA(NULL, "skins\\VedioBack.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    return TRUE;
}

void CReplayVideoWnd::SetMediaId(WORD wMediaID)
{
    // The repaint lets the background switch between the empty and waiting states.
    m_wMediaID = wMediaID;
    if (m_hWnd != NULL)
        Invalidate();
}

void CReplayVideoWnd::GiveRendererRect()
{
    if (m_pRenderer == NULL || m_hWnd == NULL)
        return;
    CRect rc;
    GetClientRect(&rc);
    // The renderer draws one pixel inside each edge of the window's client area.
    rc.DeflateRect(1, 1);
    m_pRenderer->SetRect(&rc);
}

void CReplayVideoWnd::SetRenderer(ISonoveilRenderer* pRenderer)
{
    m_pRenderer = pRenderer;
    // A renderer given to a window without media gets no rectangle until the window is resized.
    if (m_wMediaID != 0 && pRenderer != NULL)
        GiveRendererRect();
}

void CReplayVideoWnd::SetCaption(const char* pszText)
{
    StoreCaption(pszText);
    ShowStoredCaption();
}

void CReplayVideoWnd::StoreCaption(const char* pszText)
{
    m_strCaption.Format("%s", pszText != NULL ? pszText : "");
    m_bCaptionStored = TRUE;
}

void CReplayVideoWnd::ShowStoredCaption()
{
    if (!m_bCaptionStored)
        return;
    m_bCaptionStored = FALSE;
    // The window's text is its caption too (it has no title bar): what reads windows finds the name.
    if (m_hWnd != NULL)
        SetWindowText(m_strCaption);
    if (m_pRenderer != NULL)
        m_pRenderer->SetCaption(m_strCaption, 8, 5, 1);
}

// Three states are drawn. With no media, the skin colour and the centred picture. With media whose
// video has arrived, a light grey fill. With media still waiting, black with the waiting text
// centred in white.
void CReplayVideoWnd::PaintBackground(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_wMediaID == 0)
    {
        pDC->FillSolidRect(&rc, g_crBackCol);
        BITMAP bm;
        if (m_hBack == NULL || !GetObject(m_hBack, sizeof(bm), &bm))
            return;
        // Centred; on an axis where the window is smaller, the picture's middle part shows.
        int x = (rc.Width() - bm.bmWidth) / 2, y = (rc.Height() - bm.bmHeight) / 2;
        // For example, a window 100 wide and a picture 160 wide give x = -30. Picture columns 30
        // to 129 are then copied to window column 0 onward.
        int sx = x < 0 ? -x : 0, sy = y < 0 ? -y : 0;
        int cx = x < 0 ? rc.Width() : bm.bmWidth, cy = y < 0 ? rc.Height() : bm.bmHeight;
        HDC hMem = CreateCompatibleDC(pDC->GetSafeHdc());
        HGDIOBJ hOld = SelectObject(hMem, m_hBack);
        BitBlt(pDC->GetSafeHdc(), x < 0 ? 0 : x, y < 0 ? 0 : y, cx, cy, hMem, sx, sy, SRCCOPY);
        SelectObject(hMem, hOld);
        DeleteDC(hMem);
        return;
    }
    if (m_bVideoArrived)
    {
        pDC->FillSolidRect(&rc, PLAYING_FILL);
        return;
    }
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    HDC hDC = pDC->GetSafeHdc();
    SetTextColor(hDC, RGB(255, 255, 255));
    SetBkMode(hDC, TRANSPARENT);
    SIZE size = {0, 0};
    int nLen = (int)strlen(WAITING_TEXT);
    GetTextExtentPoint32A(hDC, WAITING_TEXT, nLen, &size);
    TextOutA(hDC, (rc.Width() - size.cx) / 2, rc.Height() / 2 - size.cy / 2, WAITING_TEXT, nLen);
}

LRESULT CReplayVideoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
    {
        CDC* pDC = CDC::FromHandle((HDC)wParam);
        PaintBackground(pDC);
        // Returning TRUE tells Windows the background is erased, so the default erase does not
        // paint over it.
        return TRUE;
    }
    case WM_VIDEO_RECEIVED:
        // The flag changes the background from waiting to playing; no repaint is requested here.
        m_bVideoArrived = TRUE;
        return 0;
    case WM_SIZE:
    {
        // The base class handles the size first, so the client rectangle passed to the renderer is
        // already the new one.
        LRESULT lr = CDialog::WindowProc(message, wParam, lParam);
        GiveRendererRect();
        return lr;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // Button messages go to the parent panel with their window-relative coordinates, and the
        // window itself does not handle them.
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(message, wParam, lParam);
        return 0;
    case WM_DESTROY:
    {
        LRESULT lr = CDialog::WindowProc(message, wParam, lParam);
        // After destruction the window shows no media and holds no renderer.
        m_wMediaID = 0;
        m_pRenderer = NULL;
        return lr;
    }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
