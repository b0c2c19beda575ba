// GDI wrappers: CGdiObject and its kinds, CDC and the paint, client and window DCs, CRect helpers.
#include "WinState.h"

// CGdiObject and each of its kinds answer IsKindOf with the class named here, and NewTempGdi below
// picks among these same classes.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

void CRect::NormalizeRect()
{
    if (left > right)
    {
        int n = left;
        left = right;
        right = n;
    }
    if (top > bottom)
    {
        int n = top;
        top = bottom;
        bottom = n;
    }
}

namespace
{
// Makes the temporary wrapper for a handle the map does not hold yet. AfxLookupTemp receives it
// from FromHandle, together with ForgetTempGdi.
CObject* NewTempGdi(HANDLE h)
{
    // The wrapper's class follows the object's type, so IsKindOf works on it.
    CGdiObject* p;
    switch (GetObjectType((HGDIOBJ)h))
    {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        p = new CPen;
        break;
    case OBJ_BRUSH:
        p = new CBrush;
        break;
    case OBJ_FONT:
        p = new CFont;
        break;
    case OBJ_BITMAP:
        p = new CBitmap;
        break;
    case OBJ_PAL:
        p = new CPalette;
        break;
    case OBJ_REGION:
        p = new CRgn;
        break;
    default:
        // Types with no wrapper class in this switch get the base class, so IsKindOf on such a
        // wrapper matches only CGdiObject.
        p = new CGdiObject;
        break;
    }
    p->m_hObject = (HGDIOBJ)h;
    return p;
}

// Clears the handle so that, if the wrapper is destroyed afterwards, the destructor's DeleteObject
// finds NULL and leaves the GDI object alive.
void ForgetTempGdi(CObject* p)
{
    ((CGdiObject*)p)->m_hObject = NULL;
}

CObject* NewTempDC(HANDLE h)
{
    CDC* p = new CDC;
    p->m_hDC = p->m_hAttribDC = (HDC)h;
    return p;
}

// With both handles NULL, ~CDC skips DeleteDC, so dropping a temporary wrapper never deletes a DC
// it did not create.
void ForgetTempDC(CObject* p)
{
    ((CDC*)p)->m_hDC = ((CDC*)p)->m_hAttribDC = NULL;
}
} // namespace

// Deletes the object held, if any; to keep the object past the wrapper, take it out with Detach
// first.
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return (CGdiObject*)AfxLookupTemp(afxMapGdi, hObject, NewTempGdi, ForgetTempGdi);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A NULL handle, as a failed Create call returns, is refused before anything is deleted, so
    // the object held so far survives a failed creation.
    if (hObject == NULL)
        return FALSE;
    // Unlike CDC::Attach, this deletes and replaces an object already held rather than refusing
    // it.
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

// The caller takes ownership: once the handle is detached, the destructor no longer deletes the
// object.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = NULL;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // A temporary wrapper for the same handle would now name a dead object.
    HGDIOBJ h = Detach();
    AfxRemoveTemp(afxMapGdi, h);
    return ::DeleteObject(h);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    // Zeroed, so every field not set below keeps its zero default.
    LOGFONT lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    lstrcpynA(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    // Without a DC, the screen's DC gives the resolution and is released below. With a DC, its
    // attribute DC gives both the resolution and the mapping mode.
    HDC hDC = pDC != NULL ? pDC->m_hAttribDC : ::GetDC(NULL);
    // Tenths of a point to device units.
    POINT pt = {0, MulDiv(GetDeviceCaps(hDC, LOGPIXELSY), nPointSize, 720)};
    // The origin is converted as well and subtracted, so a window or viewport offset cancels and
    // only the scale remains.
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &pt, 1);
    ::DPtoLP(hDC, &ptOrg, 1);
    // At 96 pixels per inch and nPointSize 120, MulDiv(96, 120, 720) gives 16; under MM_TEXT it
    // stays 16, and lfHeight becomes -16, the negative sign asking for character height.
    lf.lfHeight = -abs(pt.y - ptOrg.y);
    if (pDC == NULL)
        ::ReleaseDC(NULL, hDC);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC->GetSafeHdc()));
}

/////////////////////////////////////////////////////////////////////////////
// CDC

CDC::~CDC()
{
    // Only a DC this object still holds is deleted; the paint, client and window DCs and the
    // temporaries clear m_hDC before this runs.
    if (m_hDC != NULL)
        ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return (CDC*)AfxLookupTemp(afxMapDC, hDC, NewTempDC, ForgetTempDC);
}

BOOL CDC::Attach(HDC hDC)
{
    // Refuses to replace a DC already held, so a second Attach cannot lose a DC from BeginPaint or
    // GetDC.
    if (hDC == NULL || m_hDC != NULL)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CGdiObject* CDC::SelectGdiObject(HGDIOBJ hObject)
{
    if (hObject == NULL)
        return NULL;
    // The object selected before comes back through the temporary map, so the caller can select it
    // again; a NULL argument selects nothing and returns NULL.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, hObject));
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    // Two points are converted and subtracted so that only scaling applies. With the viewport
    // origin at (100, 0) and no scaling, (0,0) and (50,0) map to (-100,0) and (-50,0), which gives
    // a width of 50.
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle in the background colour; that
    // colour is put back afterwards.
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // (10, 20, 5, 3) gives the rectangle from (10, 20) to (15, 23).
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // For (0, 0, 10, 5) the top strip is {0,0,9,1} and the left strip {0,0,1,4}. The negative
    // extents give the right strip as {10,0,9,5} and the bottom strip as {0,5,10,4}.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // The frame of the new rectangle is inverted with a half-tone pattern; the old frame, if any, is
    // inverted back where it differs from the new one.
    static const WORD c_grayPattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    // The half-tone bitmap and brush are made only when a brush is missing, and are deleted at the
    // end.
    HBITMAP hGray = NULL;
    HBRUSH hHalftone = NULL;
    if (pBrush == NULL || pBrushLast == NULL)
    {
        hGray = ::CreateBitmap(8, 8, 1, 1, c_grayPattern);
        hHalftone = ::CreatePatternBrush(hGray);
    }
    HBRUSH hBrush = pBrush != NULL ? (HBRUSH)pBrush->GetSafeHandle() : hHalftone;
    HBRUSH hBrushLast = pBrushLast != NULL ? (HBRUSH)pBrushLast->GetSafeHandle() : hHalftone;

    HRGN hRgnNew = ::CreateRectRgnIndirect(lpRect);
    // Intersecting with the outer rectangle turns a frame thicker than half the rectangle into an
    // empty inner one, so the frame then covers the whole rectangle.
    RECT rcInner = *lpRect;
    ::InflateRect(&rcInner, -size.cx, -size.cy);
    ::IntersectRect(&rcInner, &rcInner, lpRect);
    // The XOR keeps only the frame: {0,0,100,50} with size (2,2) leaves the ring outside
    // {2,2,98,48}.
    HRGN hRgnInner = ::CreateRectRgnIndirect(&rcInner);
    ::CombineRgn(hRgnNew, hRgnNew, hRgnInner, RGN_XOR);

    HRGN hRgnLast = NULL;
    HRGN hRgnUpdate = NULL;
    if (lpRectLast != NULL)
    {
        hRgnLast = ::CreateRectRgnIndirect(lpRectLast);
        RECT rcLastInner = *lpRectLast;
        ::InflateRect(&rcLastInner, -sizeLast.cx, -sizeLast.cy);
        ::IntersectRect(&rcLastInner, &rcLastInner, lpRectLast);
        ::SetRectRgn(hRgnInner, rcLastInner.left, rcLastInner.top, rcLastInner.right, rcLastInner.bottom);
        ::CombineRgn(hRgnLast, hRgnLast, hRgnInner, RGN_XOR);
        // With one brush a single inversion of the XOR of both frames is enough: pixels in both
        // frames are already inverted and stay that way, while the rest of the old frame is
        // restored and the rest of the new one is drawn.
        if (hBrush == hBrushLast)
        {
            hRgnUpdate = ::CreateRectRgn(0, 0, 0, 0);
            ::CombineRgn(hRgnUpdate, hRgnLast, hRgnNew, RGN_XOR);
        }
    }

    HGDIOBJ hOld;
    // With two brushes the old frame is first inverted back with its own brush, then the new frame
    // is drawn with the other.
    if (hBrush != hBrushLast && hRgnLast != NULL)
    {
        ::SelectClipRgn(m_hDC, hRgnLast);
        RECT rc;
        ::GetClipBox(m_hDC, &rc);
        hOld = ::SelectObject(m_hDC, hBrushLast);
        ::PatBlt(m_hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATINVERT);
        ::SelectObject(m_hDC, hOld);
    }
    ::SelectClipRgn(m_hDC, hRgnUpdate != NULL ? hRgnUpdate : hRgnNew);
    // The clip box bounds the PatBlt; the clip region keeps it to the frame's pixels.
    RECT rc;
    ::GetClipBox(m_hDC, &rc);
    hOld = ::SelectObject(m_hDC, hBrush);
    ::PatBlt(m_hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATINVERT);
    ::SelectObject(m_hDC, hOld);
    ::SelectClipRgn(m_hDC, NULL);

    ::DeleteObject(hRgnNew);
    ::DeleteObject(hRgnInner);
    if (hRgnLast != NULL)
        ::DeleteObject(hRgnLast);
    if (hRgnUpdate != NULL)
        ::DeleteObject(hRgnUpdate);
    if (hHalftone != NULL)
        ::DeleteObject(hHalftone);
    if (hGray != NULL)
        ::DeleteObject(hGray);
}

// BeginPaint fills m_ps with the area to repaint and is paired with EndPaint in the destructor.
CPaintDC::CPaintDC(CWnd* pWnd)
{
    m_hWnd = pWnd->m_hWnd;
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // Detached so that ~CDC finds no DC and does not delete one that EndPaint has already given
    // back.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd)
{
    m_hWnd = pWnd->GetSafeHwnd();
    Attach(::GetDC(m_hWnd));
}

// Detaching before ReleaseDC leaves m_hDC NULL, so ~CDC does not also call DeleteDC on a DC that
// came from GetDC.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd)
{
    m_hWnd = pWnd->GetSafeHwnd();
    // GetWindowDC draws over the whole window, nonclient area included.
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
