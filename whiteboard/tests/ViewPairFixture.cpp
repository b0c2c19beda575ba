// The two-view fixture of the view tests.
#include "ViewPairFixture.h"

#include "IconObj.h"
#include "SkinConfig.h"
#include "ViewRecords.h"

// PeekMessage with a NULL window takes every message of this thread. The 10000 cap ends the loop
// even if handlers keep posting new messages.
void DrainMessages()
{
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE); i++)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Copies the window's on-screen client area into a 32-bit DIB section and converts each pixel to a
// COLORREF. A client area of zero width or height gives an empty vector.
std::vector<COLORREF> CaptureClient(HWND hWnd)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    int cx = rc.right, cy = rc.bottom;
    std::vector<COLORREF> pixels;
    if (cx <= 0 || cy <= 0)
        return pixels;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so pixel i is at x = i % cx, y = i / cx, the
    // indexing ExpectSamePixels relies on.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HDC hDC = ::GetDC(hWnd);
    HBITMAP hBmp = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    pixels.resize((size_t)cx * cy);
    const DWORD* p = (const DWORD*)pBits;
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBmp);
    ::ReleaseDC(hWnd, hDC);
    return pixels;
}

void ViewPair::SetUpTestSuite()
{
    // Page pictures decode through COM.
    ::CoInitialize(NULL);
    InitAppPaths();
    LoadSkin();
    // Room for two views side by side (the shared window is this program's own).
    ::SetWindowPos(SharedTopWindow(), NULL, 0, 0, 920, 660, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ViewPair::TearDownTestSuite()
{
    FreeSkinModule();
    ::CoUninitialize();
}

// Keeps a copy of every record under the view that sent it. While m_bFeed is set, the record is
// applied to the other view: pointer records through ShowRemotePointer, all others through
// ProcessViewData. A test clears m_bFeed to collect records without the peer receiving them.
int __cdecl ViewPair::OnRecord(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength)
{
    ViewPair* pThis = (ViewPair*)pContext;
    bool bFromA = pView == pThis->m_pA;
    (bFromA ? pThis->m_fromA : pThis->m_fromB).push_back(RecordBytes(pRecord, pRecord + nLength));
    CWBView* pPeer = bFromA ? pThis->m_pB : pThis->m_pA;
    if (pThis->m_bFeed && pPeer != NULL)
    {
        if (pRecord[0] == VD_POINTER)
            pPeer->ShowRemotePointer(pRecord, nLength);
        else
            pPeer->ProcessViewData(pRecord, nLength);
    }
    return 1;
}

void ViewPair::SetUp()
{
    // The host window must exist before MakeView, because both views are created as its children.
    ASSERT_TRUE(m_host.CreateHost(900, 640));
    for (WBDrawSettings* s : {&m_sA, &m_sB})
    {
        s->pfnRecord = &ViewPair::OnRecord;
        s->pContext = this;
        s->nZoom = 100;
    }
}

// Ctrl is released in the thread's keyboard state and any mouse capture dropped, so neither
// carries into the next test. The views go before their host, and the final drain handles messages
// posted during destruction.
void ViewPair::TearDown()
{
    SetCtrl(false);
    if (::GetCapture() != NULL)
        ::ReleaseCapture();
    CloseViews();
    m_host.DestroyWindow();
    DrainMessages();
}

void ViewPair::CloseViews()
{
    for (CWBView** pp : {&m_pA, &m_pB})
    {
        // DestroyWindow only on a live window. The pointer is nulled after delete, so a second
        // call, from a test and then TearDown, finds nothing to free.
        if (*pp != NULL && (*pp)->GetSafeHwnd() != NULL)
            (*pp)->DestroyWindow();
        delete *pp;
        *pp = NULL;
    }
}

CWBView* ViewPair::MakeView(WBDrawSettings& settings, const RECT& rc)
{
    CWBView* pView = new CWBView;
    // On failure the object is deleted and NULL returned; OpenBoth asserts against that.
    if (!pView->Create(&settings, rc, &m_host))
    {
        delete pView;
        return NULL;
    }
    pView->OnInitialUpdate();
    return pView;
}

void ViewPair::OpenBoth(int nZoom)
{
    m_sA.nZoom = m_sB.nZoom = nZoom;
    // Each view is 440 pixels wide with a 10-pixel gap between them, all inside the 900 by 640
    // host.
    m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
    m_pB = MakeView(m_sB, CRect(450, 0, 890, 620));
    ASSERT_TRUE(m_pA != NULL && m_pB != NULL);
    ASSERT_TRUE(m_pA->OpenLocal("A", 1, 0, NULL));
    BYTE fileId[16] = {};
    // B opens as the remote copy of A's board, taking A's page size and page count.
    ASSERT_TRUE(m_pB->OpenRemote("A", 1, m_pA->GetPageSize(), m_pA->GetPageCount(), 0, fileId));
    // Both views paint and drain before the test starts drawing, so the first paint cannot mix
    // with test input.
    m_pA->UpdateWindow();
    m_pB->UpdateWindow();
    DrainMessages();
}

void ViewPair::Post(CWBView* pView, UINT message, POINT pt, WPARAM wFlags)
{
    // Posting and then draining means the message has been handled when Post returns. x goes in
    // the low word of lParam and y in the high word.
    pView->PostMessage(message, wFlags, MAKELPARAM(pt.x, pt.y));
    DrainMessages();
}

void ViewPair::Drag(POINT a, POINT b, CWBView* pView)
{
    Down(a, pView);
    // Four equal steps: from (0, 0) to (100, 40) the moves land on (25, 10), (50, 20), (75, 30)
    // and (100, 40).
    for (int i = 1; i <= 4; i++)
        Move(POINT{a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4}, pView);
    Up(b, pView);
}

void ViewPair::SetTool(int nTool)
{
    // Both views change tool together, and each is told through OnToolChanged so it reacts as to a
    // user's choice.
    m_sA.nTool = m_sB.nTool = nTool;
    for (CWBView* pView : {m_pA, m_pB})
        if (pView != NULL)
            pView->OnToolChanged();
}

void ViewPair::Key(CWBView* pView, UINT vk)
{
    MSG msg = {};
    msg.hwnd = pView->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    // As the program's loop does: the window's PreTranslateMessage first.
    if (!pView->PreTranslateMessage(&msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    DrainMessages();
}

void ViewPair::SetCtrl(bool bDown)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    // Setting the high bit marks the key as down for this thread's GetKeyState. No key message is
    // sent.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = bDown ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

std::vector<std::pair<int, DWORD>> ViewPair::Objects(CWBView* pView, int nPage)
{
    return PageObjects(pView, nPage);
}

std::vector<std::pair<int, DWORD>> PageObjects(CWBView* pView, int nPage)
{
    std::vector<std::pair<int, DWORD>> out;
    // A null view or a page number the document does not have gives an empty list.
    WBPage* pPage = pView != NULL ? pView->GetDoc().GetPage(nPage) : NULL;
    if (pPage == NULL)
        return out;
    for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = pPage->m_objects.GetNext(pos);
        out.push_back({pObj->GetType(), pObj->GetObjectId()});
    }
    return out;
}

void ViewPair::ExpectSamePixels(bool bWhole)
{
    for (CWBView* pView : {m_pA, m_pB})
    {
        // With bWhole false, only the areas the views had already marked invalid are painted,
        // which tests their own repaint areas.
        if (bWhole)
            pView->Invalidate(TRUE);
        pView->UpdateWindow();
    }
    DrainMessages();
    std::vector<COLORREF> a = CaptureClient(m_pA->GetSafeHwnd());
    std::vector<COLORREF> b = CaptureClient(m_pB->GetSafeHwnd());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    RECT rcClient;
    ::GetClientRect(m_pA->GetSafeHwnd(), &rcClient);
    // A's width indexes both captures; the equal sizes asserted above make that valid for B.
    const int cx = rcClient.right;
    size_t nDiffer = 0, nFirst = 0;
    RECT rcDiffer = {0, 0, 0, 0};
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i])
        {
            if (nDiffer == 0)
                nFirst = i;
            RECT rcPixel = {(LONG)(i % cx), (LONG)(i / cx), (LONG)(i % cx) + 1, (LONG)(i / cx) + 1};
            ::UnionRect(&rcDiffer, &rcDiffer, &rcPixel);
            nDiffer++;
        }
    EXPECT_EQ(0u, nDiffer) << "within (" << rcDiffer.left << ", " << rcDiffer.top << ") - (" << rcDiffer.right
                           << ", " << rcDiffer.bottom << ") of the client area; first at (" << nFirst % cx << ", "
                           << nFirst / cx << "): " << std::hex << a[nFirst] << " in A, " << b[nFirst] << " in B";
}

std::vector<RecordBytes> ViewPair::SentOfType(int nType) const
{
    std::vector<RecordBytes> out;
    // Only A's records are searched, and an empty record, having no type byte, is skipped.
    for (const RecordBytes& r : m_fromA)
        if (!r.empty() && r[0] == nType)
            out.push_back(r);
    return out;
}
