// The transfer status strip: the skinned open button, its three hidden status texts and the strip's
// background drawn from three skin bitmaps.
#include "DlgTransferBar.h"

#include "SaveTaskQueue.h"
#include "SkinConfig.h"
#include "SlatemillRes.h"

namespace
{
// The bitmap ids are in the same order as the m_hBitmaps slots.
const UINT kBitmapIds[4] = {619, 623, 621, 738};
const UINT kTextIds[3] = {IDC_BAR_DOWNLOAD, IDC_BAR_UPLOAD, IDC_BAR_CONVERT};
} // namespace

BEGIN_MESSAGE_MAP(CDlgTransferBar, CDialog)
ON_BN_CLICKED(IDC_BAR_OPEN, OnOpen)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTransferBar::CDlgTransferBar() : m_bReady(FALSE)
{
    // Starting from NULL lets FreeBitmaps skip bitmaps that were never loaded.
    for (HBITMAP& h : m_hBitmaps)
        h = NULL;
}

CDlgTransferBar::~CDlgTransferBar()
{
    FreeBitmaps();
}

BOOL CDlgTransferBar::CreateBar(CWnd* pParent)
{
    return Create(IDD, pParent);
}

BOOL CDlgTransferBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnOpen.SubclassDlgItem(IDC_BAR_OPEN, this);
    m_btnOpen.SetBitmaps(119, 116, 118, 117);
    m_btnOpen.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(192, 192, 192));
    m_btnOpen.SetCheck(FALSE);
    m_btnOpen.ShowCaption(TRUE);
    m_btnOpen.SetWindowText("打开");
    LoadBitmaps();
    for (UINT nId : kTextIds)
        if (CWnd* pText = GetDlgItem(nId))
            pText->ShowWindow(SW_HIDE);
    // The flag is set before this explicit OnSize, so the button is placed now. OnSize calls made
    // during creation, before subclassing, are ignored.
    m_bReady = TRUE;
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

void CDlgTransferBar::LoadBitmaps()
{
    for (int i = 0; i < 4; i++)
        m_hBitmaps[i] = LoadSkinBitmap(kBitmapIds[i]);
}

void CDlgTransferBar::FreeBitmaps()
{
    // Each handle is reset after deletion, so OnDestroy followed by the destructor frees it only
    // once.
    for (HBITMAP& h : m_hBitmaps)
        if (h != NULL)
            ::DeleteObject(h), h = NULL;
}

void CDlgTransferBar::ReloadSkin()
{
    FreeBitmaps();
    LoadBitmaps();
    m_btnOpen.LoadBitmaps();
    Invalidate();
}

void CDlgTransferBar::OnOpen()
{
    // Nothing happens when the downloader shows no window.
    CSaveTaskQueue::ShowDownloaderWindow();
}

void CDlgTransferBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_bReady && m_btnOpen.GetSafeHwnd() != NULL)
        m_btnOpen.MoveWindow(BUTTON_LEFT, 0, BUTTON_WIDTH, BUTTON_HEIGHT);
    // Every size change repaints, because the middle piece is stretched to the width.
    Invalidate();
}

BOOL CDlgTransferBar::OnEraseBkgnd(CDC* pDC)
{
    // If any of the three pieces is missing, the default erase is used.
    if (!m_bReady || m_hBitmaps[0] == NULL || m_hBitmaps[1] == NULL || m_hBitmaps[2] == NULL)
        return CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, m_hBitmaps[0]);
    // The left end is 3 columns taken from source x 1. The middle is one source column stretched.
    // The right end is drawn at rc.right-3. With a width of 200, the middle spans x 3 to 197 and
    // the right end starts at 197.
    pDC->BitBlt(0, 0, 3, BAR_HEIGHT, &dcMem, 1, 0, SRCCOPY);
    ::SelectObject(dcMem.m_hDC, m_hBitmaps[1]);
    pDC->StretchBlt(3, 0, rc.right - 6, BAR_HEIGHT, &dcMem, 0, 0, 1, BAR_HEIGHT, SRCCOPY);
    ::SelectObject(dcMem.m_hDC, m_hBitmaps[2]);
    pDC->BitBlt(rc.right - 3, 0, 4, BAR_HEIGHT, &dcMem, 0, 0, SRCCOPY);
    ::SelectObject(dcMem.m_hDC, hOld);
    return TRUE;
}

void CDlgTransferBar::OnDestroy()
{
    FreeBitmaps();
    CDialog::OnDestroy();
}
