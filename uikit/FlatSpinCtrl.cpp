// CFlatSpinCtrl: an up-down control painted flat that greys the arrow at its limit and reports typed numbers.
#include "FlatSpinCtrl.h"

#include <map>
#include <stdlib.h>

namespace
{

// Buddy edit -> the spin that owns it, for the whole program (UI thread only); the hook exists exactly
// while the table is not empty.
std::map<HWND, HWND>& BuddyTable()
{
    // A function-local static is built on first use, so it is ready before any spin registers.
    static std::map<HWND, HWND> s_table;
    return s_table;
}
// One hook handle is shared by all spins on the thread and kept in step with BuddyTable.
HHOOK g_hSpinHook = NULL;

void DrawLine(CDC* pDC, CPen* pPen, int x1, int y1, int x2, int y2)
{
    CPen* pOld = pDC->SelectObject(pPen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2); // LineTo stops one pixel short of its end point
    pDC->SelectObject(pOld);
}

} // namespace

BEGIN_MESSAGE_MAP(CFlatSpinCtrl, CSpinButtonCtrl)
ON_NOTIFY_REFLECT_EX(UDN_DELTAPOS, OnDeltaPos)
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

CFlatSpinCtrl::CFlatSpinCtrl()
    : m_hBuddy(NULL), m_byOwnPaint(1), m_byBuddyIsEdit(0), m_byReversed(1), m_byCapturePressed(0),
      m_byVertical(1), m_nPos(0), m_nLow(0), m_nHigh(0), m_nBuddySide(0), m_nLimit(0)
{
}

// The window is destroyed first so OnDestroy takes this spin out of the buddy table before the
// pens go.
CFlatSpinCtrl::~CFlatSpinCtrl()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    m_penLight.DeleteObject();
    m_penDkShadow.DeleteObject();
    m_penShadow.DeleteObject();
    m_penHighlight.DeleteObject();
    m_penFace.DeleteObject();
}

HWND CFlatSpinCtrl::SpinOfBuddy(HWND hBuddy)
{
    std::map<HWND, HWND>::const_iterator it = BuddyTable().find(hBuddy);
    return it != BuddyTable().end() ? it->second : NULL;
}

BOOL CFlatSpinCtrl::IsHookInstalled()
{
    return g_hSpinHook != NULL;
}

void CFlatSpinCtrl::PreSubclassWindow()
{
    // The pens are made once, with the system colours as they are at that time.
    if (m_penLight.m_hObject == NULL)
    {
        m_penLight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
        m_penDkShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        m_penHighlight.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        m_penFace.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
    }
    Init();
    CSpinButtonCtrl::PreSubclassWindow();
}

void CFlatSpinCtrl::Init()
{
    // Init re-reads buddy, style, range and position from the control. WindowProc calls it again
    // after buddy or range changes.
    m_hBuddy = (HWND)SendMessage(UDM_GETBUDDY);
    DWORD dwStyle = GetStyle();
    if (dwStyle & UDS_WRAP)
    {
        // With UDS_WRAP, Init returns before any buddy registration, and OnPaint and OnDeltaPos
        // hand everything to the base control.
        m_byOwnPaint = 0; // the system's look, for good
        return;
    }
    // 1 means the buddy edge is drawn on the right, 2 on the left, and 0 means no buddy edge.
    m_nBuddySide = (dwStyle & UDS_ALIGNRIGHT) ? 1 : (dwStyle & UDS_ALIGNLEFT) ? 2 : 0;
    m_byVertical = (dwStyle & UDS_HORZ) ? 0 : 1;
    int nFirst = 0, nSecond = 0;
    SendMessage(UDM_GETRANGE32, (WPARAM)&nFirst, (LPARAM)&nSecond);
    // A range set high-first, such as (100, 0), gives m_nLow 0, m_nHigh 100 and m_byReversed 1;
    // equal ends also count as reversed.
    m_byReversed = nFirst >= nSecond ? 1 : 0;
    m_nLow = m_byReversed ? nSecond : nFirst;
    m_nHigh = m_byReversed ? nFirst : nSecond;
    GetClientRect(&m_rcClient);
    BOOL bError = FALSE;
    // m_nLimit marks which end the position sits at: 1 at the high end, 2 at the low end, 3 both,
    // and 0 neither.
    m_nPos = (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)&bError);
    // A range of one value is at both ends: neither arrow is greyed.
    if (m_nLow == m_nHigh)
        m_nLimit = 3;
    else
        m_nLimit = m_nPos == m_nLow ? 2 : m_nPos == m_nHigh ? 1 : 0;

    // GetClassNameA truncates to 7 characters, so the check asks for exactly "Edit" followed by
    // the terminator.
    char szClass[8] = "";
    if (m_hBuddy != NULL && ::IsWindow(m_hBuddy) && ::GetClassNameA(m_hBuddy, szClass, sizeof szClass) > 0 &&
        strncmp(szClass, "Edit", 4) == 0 && szClass[4] == '\0')
    {
        m_byBuddyIsEdit = 1;
        // The first spin with an edit buddy installs one WH_CALLWNDPROC hook for this thread. The
        // hook sees messages sent to this thread's windows, including the edit's WM_COMMAND to its
        // parent.
        if (g_hSpinHook == NULL)
            g_hSpinHook =
                ::SetWindowsHookExA(WH_CALLWNDPROC, &SpinBuddyHookProc, NULL, ::GetCurrentThreadId());
        // A later spin given the same buddy takes the entry over.
        BuddyTable()[m_hBuddy] = m_hWnd;
    }
    else
        m_byBuddyIsEdit = 0;
    Invalidate(FALSE);
}

void CFlatSpinCtrl::Unregister()
{
    if (!m_byBuddyIsEdit)
        return;
    std::map<HWND, HWND>& table = BuddyTable();
    std::map<HWND, HWND>::iterator it = table.find(m_hBuddy);
    // The entry is removed only while it still names this spin, so a spin that took over the buddy
    // keeps its entry.
    if (it != table.end() && it->second == m_hWnd)
        table.erase(it);
    // The hook is removed as soon as the last entry goes.
    if (table.empty() && g_hSpinHook != NULL)
    {
        ::UnhookWindowsHookEx(g_hSpinHook);
        g_hSpinHook = NULL;
    }
}

// Copies at most 63 bytes. atoi stops at the first non-digit, so "1\xA0234" reads as 1234 but "1
// 234" reads as 1; "-12abc" gives -12.
int SpinBuddyNumber(const char* pszText)
{
    // Thousands separators of some locales (byte 0xA0) are dropped before reading the number.
    char szDigits[64];
    int n = 0;
    for (const char* p = pszText; *p != '\0' && n < (int)sizeof szDigits - 1; p++)
        if ((BYTE)*p != 0xA0)
            szDigits[n++] = *p;
    szDigits[n] = '\0';
    return atoi(szDigits);
}

LRESULT CALLBACK SpinBuddyHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* pMsg = (const CWPSTRUCT*)lParam;
    // EN_UPDATE reaches the edit's parent as WM_COMMAND with the edit's handle in lParam. The hook
    // sees it before that parent's window procedure.
    if (nCode == HC_ACTION && pMsg != NULL && pMsg->message == WM_COMMAND &&
        HIWORD(pMsg->wParam) == EN_UPDATE)
    {
        HWND hEdit = (HWND)pMsg->lParam;
        HWND hSpin = CFlatSpinCtrl::SpinOfBuddy(hEdit);
        if (hSpin != NULL && ::IsWindow(hSpin))
        {
            char szText[64] = "";
            ::GetWindowTextA(hEdit, szText, sizeof szText);
            // A typed number is passed off as a UDN_DELTAPOS with iDelta 0 and iPos set to the
            // number. It is sent to the spin's parent, whose reflection of the notification
            // reaches OnDeltaPos, where it is clamped and the limit state is updated.
            NMUPDOWN nm = {};
            nm.hdr.hwndFrom = hSpin;
            nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(hSpin);
            nm.hdr.code = UDN_DELTAPOS;
            nm.iPos = SpinBuddyNumber(szText);
            nm.iDelta = 0;
            ::SendMessageA(::GetParent(hSpin), WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
        }
    }
    // The next hook is always called, whatever happened above, so other hooks still see every
    // message.
    return ::CallNextHookEx(g_hSpinHook, nCode, wParam, lParam);
}

BOOL CFlatSpinCtrl::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_byOwnPaint)
        return FALSE;
    const NMUPDOWN* pUD = (const NMUPDOWN*)pNMHDR;
    // The sum is taken in long long so it cannot overflow before clamping. With m_nHigh 100, iPos
    // 99 and iDelta 5, it gives 104, which is clamped to 100.
    long long nNew = (long long)pUD->iPos + pUD->iDelta;
    if (nNew < m_nLow)
        nNew = m_nLow;
    if (nNew > m_nHigh)
        nNew = m_nHigh;
    // If the position would not change, the result 1 refuses it and TRUE keeps the notification
    // from the parent.
    if ((int)nNew == m_nPos)
    {
        *pResult = 1; // refused, and the dialog hears nothing
        return TRUE;
    }
    // Only arrow clicks, which have a nonzero delta, get the pressed look; typed numbers do not.
    if (pUD->iDelta != 0)
        m_byCapturePressed = 1;
    if (nNew == m_nHigh)
    {
        // Reaching an end clears the pressed look, because that half is drawn greyed instead.
        m_nLimit = m_nLow == m_nHigh ? 3 : 1;
        m_byCapturePressed = 0;
    }
    else if (nNew == m_nLow)
    {
        m_nLimit = 2;
        m_byCapturePressed = 0;
    }
    else
        m_nLimit = 0;
    m_nPos = (int)nNew;
    Invalidate(FALSE);
    // FALSE lets the parent handle the accepted change as well.
    return FALSE;
}

LRESULT CFlatSpinCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unregister runs while m_hBuddy still names the old buddy, and Init afterwards reads the new
    // one. The spin is then placed just after the buddy in z-order.
    if (message == UDM_SETBUDDY)
    {
        Unregister();
        LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        Init();
        HWND hBuddy = (HWND)wParam;
        if (hBuddy != NULL && ::IsWindow(hBuddy))
            ::SetWindowPos(m_hWnd, hBuddy, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return lResult;
    }
    LRESULT lResult = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
    // A new range re-runs Init, so the ends, the reversal and m_nLimit are recomputed.
    if (message == UDM_SETRANGE || message == UDM_SETRANGE32)
        Init();
    return lResult;
}

void CFlatSpinCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Emptying the pressed rectangle makes Paint choose the half under the cursor again.
    m_rcPressed.SetRectEmpty();
    CSpinButtonCtrl::OnLButtonDown(nFlags, point);
}

BOOL CFlatSpinCtrl::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Nothing is erased, because Paint fills the whole client area in the memory bitmap.
    return TRUE;
}

void CFlatSpinCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Repainting at once on release shows the control without the pressed half.
    Invalidate(TRUE);
    UpdateWindow();
    CSpinButtonCtrl::OnLButtonUp(nFlags, point);
}

void CFlatSpinCtrl::OnDestroy()
{
    // Removes this spin's buddy entry, and the hook if that entry was the last one.
    Unregister();
    CSpinButtonCtrl::OnDestroy();
}

void CFlatSpinCtrl::DrawLimitHalf(CDC* pDC, const CRect& rcHalf)
{
    // Embossed: the black arrow pixels turn shadow-coloured over a highlight copy one pixel right and down.
    COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW), crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // An empty half has nothing to scan.
    int w = rcHalf.Width(), h = rcHalf.Height();
    if (w <= 0 || h <= 0)
        return;
    std::map<int, bool> black;
    for (int y = rcHalf.top; y < rcHalf.bottom; y++)
        for (int x = rcHalf.left; x < rcHalf.right; x++)
            if (pDC->GetPixel(x, y) == RGB(0, 0, 0))
                black[y * 10000 + x] = true;
    for (const auto& e : black)
    {
        int x = e.first % 10000 + 1, y = e.first / 10000 + 1;
        // The highlight copy lands one pixel right and down, only inside the half and not on
        // another black pixel. The loop that follows then turns every original black pixel into
        // shadow.
        if (x < rcHalf.right && y < rcHalf.bottom && black.find(y * 10000 + x) == black.end())
            pDC->SetPixel(x, y, crHighlight);
    }
    for (const auto& e : black)
        pDC->SetPixel(e.first % 10000, e.first / 10000, crShadow);
}

void CFlatSpinCtrl::DrawPressedHalf(CDC* pDC, const CRect& rcHalf)
{
    CRect rc = rcHalf;
    // The half's contents are shifted one pixel right and down so the face looks pushed in. Three
    // frame rings follow: shadow and highlight, then dark shadow and light, then face.
    pDC->BitBlt(rc.left + 1, rc.top + 1, rc.Width() - 1, rc.Height() - 1, pDC, rc.left, rc.top, SRCCOPY);
    rc.bottom -= 1;
    DrawLine(pDC, &m_penShadow, rc.left, rc.bottom, rc.left, rc.top);
    DrawLine(pDC, &m_penShadow, rc.left, rc.top, rc.right, rc.top);
    DrawLine(pDC, &m_penHighlight, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
    DrawLine(pDC, &m_penHighlight, rc.left, rc.bottom, rc.right, rc.bottom);
    DrawLine(pDC, &m_penDkShadow, rc.left + 1, rc.bottom - 1, rc.left + 1, rc.top + 1);
    DrawLine(pDC, &m_penDkShadow, rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1);
    DrawLine(pDC, &m_penLight, rc.right - 2, rc.top + 1, rc.right - 2, rc.bottom - 1);
    DrawLine(pDC, &m_penLight, rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom - 1);
    DrawLine(pDC, &m_penFace, rc.left + 2, rc.bottom - 2, rc.left + 2, rc.top + 2);
    DrawLine(pDC, &m_penFace, rc.left + 2, rc.top + 2, rc.right - 2, rc.top + 2);
}

void CFlatSpinCtrl::Paint(CDC* pDC)
{
    CRect C;
    GetClientRect(&C);
    pDC->FillSolidRect(&C, ::GetSysColor(COLOR_BTNFACE));
    // The buddy edge is drawn only when a live buddy exists and the control is aligned to one
    // side.
    BOOL bBuddyEdge = m_hBuddy != NULL && ::IsWindow(m_hBuddy) && m_nBuddySide != 0;
    CRect D = C;
    if (bBuddyEdge)
    {
        // D gives up 2 pixels at top and bottom, and on the side where the edge frame is drawn:
        // the right when m_nBuddySide is 1.
        D.top += 2, D.bottom -= 2;
        if (m_nBuddySide == 1)
            D.right -= 2;
        else
            D.left += 2;
    }
    CRect Q, P;
    if (m_byVertical)
    {
        // With an odd height the middle row belongs to neither half: a height of 21 gives Q over
        // rows 0..10 and P over 11..21.
        int nHalf = D.Height() / 2;
        Q = CRect(D.left, D.top, D.right, D.top + nHalf);
        P = CRect(D.left, D.bottom - nHalf, D.right, D.bottom);
        CBrush brFace(RGB(215, 215, 215)), brBlack(RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&m_penShadow);
        CBrush* pOldBrush = pDC->SelectObject(&brFace);
        pDC->Rectangle(&Q);
        pDC->Rectangle(&P);
        pDC->SelectObject(&brBlack);
        // The arrow points are fixed client coordinates and do not scale with the control's size.
        POINT up[3] = {{9, 3}, {6, 7}, {12, 7}};
        POINT down[3] = {{9, 17}, {6, 13}, {12, 13}};
        pDC->Polygon(up, 3);
        pDC->Polygon(down, 3);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
    else
    {
        int nHalf = D.Width() / 2;
        Q = CRect(D.left, D.top, D.left + nHalf, D.bottom);
        P = CRect(D.right - nHalf, D.top, D.right, D.bottom);
        // Horizontal spins use the system's left and right scroll arrows.
        pDC->DrawFrameControl(&Q, DFC_SCROLL, DFCS_SCROLLLEFT);
        pDC->DrawFrameControl(&P, DFC_SCROLL, DFCS_SCROLLRIGHT);
    }

    if (bBuddyEdge)
    {
        int L = C.left, T = C.top, R = C.right, B = C.bottom;
        if (m_nBuddySide == 1)
        {
            DrawLine(pDC, &m_penShadow, L, T, R, T);
            DrawLine(pDC, &m_penDkShadow, L, T + 1, R - 1, T + 1);
            CPen* pOld = pDC->SelectObject(&m_penHighlight);
            pDC->MoveTo(R - 1, T + 1);
            pDC->LineTo(R - 1, B - 1);
            pDC->LineTo(L - 1, B - 1);
            pDC->SelectObject(pOld);
        }
        else
        {
            CPen* pOld = pDC->SelectObject(&m_penShadow);
            pDC->MoveTo(R, T);
            pDC->LineTo(L, T);
            pDC->LineTo(L, B);
            pDC->SelectObject(&m_penDkShadow);
            pDC->MoveTo(R, T + 1);
            pDC->LineTo(L + 1, T + 1);
            pDC->LineTo(L + 1, B - 1);
            pDC->SelectObject(&m_penHighlight);
            pDC->LineTo(R + 1, B - 1);
            pDC->SelectObject(pOld);
        }
    }

    // F chooses which half is greyed. At the high end (1) it is P when F holds, otherwise Q; at
    // the low end (2) it is the other half. A vertical, non-reversed range (0, 100) at 100 greys
    // Q.
    BOOL F = (m_byReversed && m_byVertical) || (!m_byReversed && !m_byVertical);
    if (m_nLimit == 1)
        DrawLimitHalf(pDC, F ? P : Q);
    else if (m_nLimit == 2)
        DrawLimitHalf(pDC, F ? Q : P);

    if (m_byCapturePressed)
    {
        if (m_rcPressed.IsRectEmpty())
        {
            // The pressed half is found once per press from the last message's screen position,
            // converted to client coordinates.
            DWORD dwPos = ::GetMessagePos();
            CPoint pt((short)LOWORD(dwPos), (short)HIWORD(dwPos));
            ScreenToClient(&pt);
            if (Q.PtInRect(pt))
                m_rcPressed = Q;
            else if (P.PtInRect(pt))
                m_rcPressed = P;
        }
        if (!m_rcPressed.IsRectEmpty())
            DrawPressedHalf(pDC, m_rcPressed);
        // The flag is cleared, so the pressed look lasts one paint only.
        m_byCapturePressed = 0;
    }
}

void CFlatSpinCtrl::OnPaint()
{
    if (!m_byOwnPaint)
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDC mem;
    CBitmap bm;
    // If the memory DC or bitmap cannot be made, nothing is drawn, though the paint DC still
    // validates the window.
    if (!mem.CreateCompatibleDC(&dc) || !bm.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()))
        return;
    CBitmap* pOld = mem.SelectObject(&bm);
    Paint(&mem);
    // The finished picture is copied in one blit, so no half-drawn state shows on screen.
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
}
