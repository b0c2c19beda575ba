// Window half of the MFC subset: geometry, GDI wrappers, menus, message maps, CWnd, CDialog, data
// exchange, the standard controls, CWinThread and CWinApp.
#pragma once

#include "afx.h"
#include <shellapi.h>

// CWnd::GetNextWindow replaces the Windows macro of that name.
#undef GetNextWindow

// Forward declarations of the classes below, so that GDI wrappers, menus, windows, dialogs and
// threads can name one another by pointer before each class is defined.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDialog;
class CDC;
class CMenu;
class CScrollBar;
class CFrameWnd;
class CWinThread;
class CWinApp;
class CDataExchange;

#define afx_msg

// Private messages of the framework.
#define WM_REFLECT_BASE 0xBC00 // a notification reflected to the control that sent it: WM_REFLECT_BASE + msg
#define WM_CTLCOLOR 0x0019     // all WM_CTLCOLOR* messages are dispatched through this entry
#define WM_KICKIDLE 0x036A     // sent to a modal window while its loop is idle
#define WM_SIZEPARENT 0x0361      // lParam: AFX_SIZEPARENTPARAMS*; a control bar takes its space from the rect
#define WM_IDLEUPDATECMDUI 0x0363 // wParam: disable commands without a handler; sent at idle to every window
#define WM_INITIALUPDATE 0x0364   // sent to the views of a frame by InitialUpdateFrame

/////////////////////////////////////////////////////////////////////////////
// Geometry

class CSize : public tagSIZE
{
public:
    // Starts at a zero extent, unlike the plain SIZE base, whose fields hold no set value until
    // assigned.
    CSize() { cx = cy = 0; }
    CSize(int initCX, int initCY) { cx = initCX, cy = initCY; }
    CSize(SIZE initSize) { cx = initSize.cx, cy = initSize.cy; }
    CSize(POINT initPt) { cx = initPt.x, cy = initPt.y; }
    // Unpacks a packed DWORD, low word to cx and high word to cy. Each word is cast to short, so
    // it is sign-extended: 0xFFFF0005 gives cx 5 and cy -1, not 65535.
    CSize(DWORD dwSize) { cx = (short)LOWORD(dwSize), cy = (short)HIWORD(dwSize); }
    // Comparisons and arithmetic take a plain SIZE, so a CSize, a tagSIZE or a Win32 result
    // combine without conversion. Each operator works component by component.
    BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size) { cx += size.cx, cy += size.cy; }
    void operator-=(SIZE size) { cx -= size.cx, cy -= size.cy; }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    // Unary minus negates both extents, which undoes an offset: a CRect moved by s and then by -s
    // is back where it began.
    CSize operator-() const { return CSize(-cx, -cy); }
};

// CPoint derives from POINT and adds no data members, so it has POINT's layout. CRect::TopLeft and
// BottomRight rely on that to treat a RECT as two CPoints.
class CPoint : public tagPOINT
{
public:
    CPoint() { x = y = 0; }
    CPoint(int initX, int initY) { x = initX, y = initY; }
    CPoint(POINT initPt) { x = initPt.x, y = initPt.y; }
    CPoint(SIZE initSize) { x = initSize.cx, y = initSize.cy; }
    // Unpacks the coordinates packed into a mouse message's lParam. The casts to short keep
    // negative values: lParam 0x0010FFF6 gives x -10 and y 16. Negative values appear when a
    // captured mouse moves left of or above the client area.
    CPoint(LPARAM dwPoint) { x = (short)LOWORD(dwPoint), y = (short)HIWORD(dwPoint); }
    // The three Offset overloads all end in the two-int form, which moves the point in place.
    void Offset(int xOffset, int yOffset) { x += xOffset, y += yOffset; }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return !(*this == point); }
    void operator+=(SIZE size) { x += size.cx, y += size.cy; }
    void operator-=(SIZE size) { x -= size.cx, y -= size.cy; }
    void operator+=(POINT point) { x += point.x, y += point.y; }
    void operator-=(POINT point) { x -= point.x, y -= point.y; }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // Subtracting one point from another gives the distance between them as a CSize, not a point:
    // (30,40) - (10,10) gives cx 20, cy 30.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
};

// A RECT with helper members. Right and bottom are the exclusive edges of the Win32 convention, so
// Width and Height are plain differences.
class CRect : public tagRECT
{
public:
    // Starts as the all-zero rectangle, which both IsRectNull and IsRectEmpty report.
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    CRect(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    CRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    // Puts the top-left corner at point and adds the size to it. Point (10,20) with size (30,40)
    // gives left 10, top 20, right 40, bottom 60. The inner assignments set left and top before
    // right and bottom are computed from them.
    CRect(POINT point, SIZE size) { right = (left = point.x) + size.cx, bottom = (top = point.y) + size.cy; }
    CRect(POINT topLeft, POINT bottomRight) { left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y; }

    // Neither Width nor Height normalises, so left 10 and right 5 give a width of -5. Call
    // NormalizeRect first when the corners may be swapped.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // Treats the first two LONGs (left, top) as one CPoint and the next two (right, bottom) as the
    // second. The result is a reference, so writing through it moves that corner of this
    // rectangle.
    CPoint& TopLeft() { return *((CPoint*)this); }
    CPoint& BottomRight() { return *((CPoint*)this + 1); }
    const CPoint& TopLeft() const { return *((const CPoint*)this); }
    const CPoint& BottomRight() const { return *((const CPoint*)this + 1); }
    // Integer division truncates toward zero: (0,0,5,5) has centre (2,2), and (-5,-5,0,0) has
    // centre (-2,-2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // These conversions let a CRect go wherever Win32 wants an LPRECT or LPCRECT, which many
    // wrappers in this header rely on.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty and null differ. IsRectEmpty is true when the width or height is zero or negative;
    // IsRectNull only when all four coordinates are zero. So (5,5,5,10) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }
    void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) { ::InflateRect(this, size.cx, size.cy); }
    // Each field of *lpRect is an amount for one side, not a corner. {1,2,3,4} moves the left edge
    // out by 1, the top by 2, the right by 3 and the bottom by 4.
    void InflateRect(LPCRECT lpRect) { left -= lpRect->left, top -= lpRect->top, right += lpRect->right, bottom += lpRect->bottom; }
    void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // Deflating by (x, y) is inflating by (-x, -y): (0,0,100,50) deflated by (10,5) becomes
    // (10,5,90,45).
    void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) { ::InflateRect(this, -size.cx, -size.cy); }
    // The per-side counterpart of InflateRect(LPCRECT): {1,2,3,4} pulls the left edge in by 1, the
    // top by 2, the right by 3 and the bottom by 4.
    void DeflateRect(LPCRECT lpRect) { left += lpRect->left, top += lpRect->top, right -= lpRect->right, bottom -= lpRect->bottom; }
    void DeflateRect(int l, int t, int r, int b) { left += l, top += t, right -= r, bottom -= b; }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) { ::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) { ::OffsetRect(this, point.x, point.y); }
    // None of the geometry members above call it, so a rectangle with swapped corners stays
    // swapped unless a caller normalises it.
    void NormalizeRect();
    // When the two sources do not overlap, Win32 sets this rectangle to (0,0,0,0) and returns
    // FALSE. The call therefore serves both as a test and as the overlap.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    // Gives the smallest rectangle that holds both sources; Win32 ignores a source that is empty.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    // Win32 shrinks the result only when the second rectangle covers a whole side of the first;
    // otherwise the first is copied unchanged.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return ::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

    // Returns void, so assignments cannot be chained (a = b = c does not compile). The copy goes
    // through ::CopyRect.
    void operator=(const RECT& srcRect) { ::CopyRect(this, &srcRect); }
    BOOL operator==(const RECT& rect) const { return ::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const { return !::EqualRect(this, &rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    // Both in-place operators pass this as the destination and the first source, an overlap Win32
    // accepts. When there is no overlap, &= leaves the rectangle at (0,0,0,0).
    void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }
    // The binary operators copy this rectangle and change the copy, leaving the operand as it was.
    // + and - with a POINT or SIZE move it; & and | intersect or join.
    CRect operator+(POINT pt) const { CRect r(*this); r.OffsetRect(pt); return r; }
    CRect operator-(POINT pt) const { CRect r(*this); r.OffsetRect(-pt.x, -pt.y); return r; }
    CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator&(const RECT& rect2) const { CRect r; ::IntersectRect(&r, this, &rect2); return r; }
    CRect operator|(const RECT& rect2) const { CRect r; ::UnionRect(&r, this, &rect2); return r; }
};

/////////////////////////////////////////////////////////////////////////////
// GDI objects. FromHandle gives a temporary wrapper that the thread's idle time deletes (never the handle).

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    // NULL until a Create or Load method of a derived class, CreateStockObject or Attach gives it
    // a handle.
    CGdiObject() : m_hObject(NULL) {}
    virtual ~CGdiObject();

    HGDIOBJ m_hObject;
    // The this == NULL test gives a NULL handle to a caller holding a null wrapper pointer. CDC,
    // CRgn and CWnd members below pass optional objects through it, so NULL reaches Win32 as no
    // object.
    HGDIOBJ GetSafeHandle() const { return this == NULL ? NULL : m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // Pointers it returns live in the thread's temporary map. Keep the handle, not the pointer,
    // beyond the current message.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // Each Create* method below hands its new handle to Attach and returns Attach's result. The
    // handle is NULL when the Win32 call failed, so callers cannot tell a failed creation from a
    // failed attach.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Copies the object's description into lpObject. With nCount 0 and lpObject NULL, Win32
    // returns the size needed instead.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    // Stores the stock handle in m_hObject directly rather than through Attach.
    BOOL CreateStockObject(int nIndex) { return (m_hObject = ::GetStockObject(nIndex)) != NULL; }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() {}
    // The constructor ignores CreatePen's result; check GetSafeHandle to learn whether the pen
    // exists. The brush constructors below behave the same way.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    static CPen* PASCAL FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    // The GetLog* helpers return the byte count GetObject wrote, which is 0 when the handle is not
    // a valid object of that kind.
    int GetLogPen(LOGPEN* pLogPen) { return ::GetObject(m_hObject, sizeof(LOGPEN), pLogPen); }
    operator HPEN() const { return (HPEN)m_hObject; }
};

class CBitmap;

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() {}
    // explicit keeps a bare COLORREF from turning silently into a temporary brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    // nIndex is a hatch style such as HS_CROSS.
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // GetSysColorBrush returns a brush that the system owns and caches; it is attached here like a
    // created brush.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    int GetLogBrush(LOGBRUSH* pLogBrush) { return ::GetObject(m_hObject, sizeof(LOGBRUSH), pLogBrush); }
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    CFont() {}
    static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
        BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality,
        BYTE nPitchAndFamily, LPCTSTR lpszFacename)
    {
        return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
            cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
    }
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    int GetLogFont(LOGFONT* pLogFont) { return ::GetObject(m_hObject, sizeof(LOGFONT), pLogFont); }
    operator HFONT() const { return (HFONT)m_hObject; }
};

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() {}
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    // MAKEINTRESOURCE packs the integer id into the pointer argument, so both overloads reach the
    // same loader.
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    // A NULL instance makes ::LoadBitmap load one of the system's predefined OBM_ bitmaps, chosen
    // by nIDBitmap.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmap(NULL, MAKEINTRESOURCE(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Builds an ordinary compatible bitmap; it takes no other path.
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) { return CreateCompatibleBitmap(pDC, nWidth, nHeight); }
    int GetBitmap(BITMAP* pBitMap) { return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap); }
    // Raw bit access by byte count; both calls return the number of bytes copied, 0 on failure.
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) { return ::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const { return ::GetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits); }
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
};

class CPalette : public CGdiObject
{
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() {}
    static CPalette* PASCAL FromHandle(HPALETTE hPalette) { return (CPalette*)CGdiObject::FromHandle(hPalette); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
    BOOL CreateHalftonePalette(CDC* pDC);
    // For a palette handle, GetObject writes only the entry count as a WORD. n starts at 0, so a
    // failed call reports 0 entries.
    UINT GetEntryCount() { WORD n = 0; ::GetObject(m_hObject, sizeof(WORD), &n); return n; }
    operator HPALETTE() const { return (HPALETTE)m_hObject; }
};

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() {}
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) { return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode)); }
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    // Reshapes an existing region in place without creating one, so m_hObject must already hold a
    // region.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode)
    {
        // The result is written into this object's region, which must already exist (for example
        // from CreateRectRgn(0,0,0,0)). The return is the region type (NULLREGION, SIMPLEREGION or
        // COMPLEXREGION), or ERROR.
        return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), (HRGN)pRgn2->GetSafeHandle(), nCombineMode);
    }
    // RGN_COPY ignores the second source, so NULL is passed for it.
    int CopyRgn(CRgn* pRgnSrc) { return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->GetSafeHandle(), NULL, RGN_COPY); }
    BOOL EqualRgn(CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->GetSafeHandle()); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
    int OffsetRgn(POINT point) { return ::OffsetRgn((HRGN)m_hObject, point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
    // The point is in the region's own coordinates, not a device's.
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT point) const { return ::PtInRegion((HRGN)m_hObject, point.x, point.y); }
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
    operator HRGN() const { return (HRGN)m_hObject; }
};

/////////////////////////////////////////////////////////////////////////////
// Device contexts

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    // Both handles start NULL; Attach, CreateDC or CreateCompatibleDC gives them a value.
    CDC() : m_hDC(NULL), m_hAttribDC(NULL) {}
    virtual ~CDC();

    HDC m_hDC;       // output
    HDC m_hAttribDC; // queries; the same as m_hDC here
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return this == NULL ? NULL : m_hDC; }
    static CDC* PASCAL FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData));
    }
    // pDC may be NULL. GetSafeHdc then yields NULL, and Win32 makes a memory DC compatible with
    // the screen.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC->GetSafeHdc())); }
    // SaveDC returns a level number. RestoreDC with that number, or with -1 for the most recent
    // save, brings back the selected objects, mapping mode and other state.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    // Queries of device state read m_hAttribDC while drawing goes to m_hDC. New wrappers should
    // keep that split.
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
    CWnd* GetWindow() const;

    // Selection: the previous object comes back as a temporary wrapper.
    CPen* SelectObject(CPen* pPen) { return (CPen*)SelectGdiObject(pPen->GetSafeHandle()); }
    // Each typed overload passes the new object's handle and casts what SelectGdiObject hands back
    // to the matching wrapper type.
    CBrush* SelectObject(CBrush* pBrush) { return (CBrush*)SelectGdiObject(pBrush->GetSafeHandle()); }
    CFont* SelectObject(CFont* pFont) { return (CFont*)SelectGdiObject(pFont->GetSafeHandle()); }
    CBitmap* SelectObject(CBitmap* pBitmap) { return (CBitmap*)SelectGdiObject(pBitmap->GetSafeHandle()); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return SelectGdiObject(pObject->GetSafeHandle()); }
    // Selecting a region copies it into the clip region, and Win32 returns a region type rather
    // than a previous object, so this overload returns int.
    int SelectObject(CRgn* pRgn) { return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->GetSafeHandle()); }
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    // Selects a stock object by its index, for example NULL_BRUSH or SYSTEM_FONT.
    CGdiObject* SelectStockObject(int nIndex) { return SelectGdiObject(::GetStockObject(nIndex)); }
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground)
    {
        // bForceBackground TRUE makes the palette act as a background palette even when the window
        // has the focus.
        return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // The GetCurrent* helpers read what is selected now through GetCurrentObject and wrap it with
    // FromHandle, so the returned object is temporary.
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    // Attributes
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
    // Returns the old origin, so drawing code can put it back: CPoint old = dc.SetBrushOrg(4,4);
    // then dc.SetBrushOrg(old) afterwards.
    CPoint SetBrushOrg(int x, int y) { CPoint pt; ::SetBrushOrgEx(m_hDC, x, y, &pt); return pt; }
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
    CPoint GetBrushOrg() const { CPoint pt; ::GetBrushOrgEx(m_hDC, &pt); return pt; }

    // Mapping
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    // The origin and extent setters return the previous value through the Ex call's out parameter.
    // Extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC.
    CPoint SetViewportOrg(int x, int y) { CPoint pt; ::SetViewportOrgEx(m_hDC, x, y, &pt); return pt; }
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const { CPoint pt; ::GetViewportOrgEx(m_hAttribDC, &pt); return pt; }
    CPoint OffsetViewportOrg(int nWidth, int nHeight) { CPoint pt; ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt); return pt; }
    CSize SetViewportExt(int cx, int cy) { CSize s; ::SetViewportExtEx(m_hDC, cx, cy, &s); return s; }
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const { CSize s; ::GetViewportExtEx(m_hAttribDC, &s); return s; }
    CPoint SetWindowOrg(int x, int y) { CPoint pt; ::SetWindowOrgEx(m_hDC, x, y, &pt); return pt; }
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const { CPoint pt; ::GetWindowOrgEx(m_hAttribDC, &pt); return pt; }
    CPoint OffsetWindowOrg(int nWidth, int nHeight) { CPoint pt; ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &pt); return pt; }
    CSize SetWindowExt(int cx, int cy) { CSize s; ::SetWindowExtEx(m_hDC, cx, cy, &s); return s; }
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const { CSize s; ::GetWindowExtEx(m_hAttribDC, &s); return s; }
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
    // A RECT is passed as two POINTs, so both corners convert. After a conversion that flips an
    // axis, the rectangle may need NormalizeRect.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    void LPtoDP(LPSIZE lpSize) const;

    // Clipping
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    // A NULL pRgn reaches Win32 as a NULL region, which removes the clip region.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle()); }
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), nMode); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    // The rectangle overloads spread the RECT into four coordinates and call the int form.
    int ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // Lines and shapes
    CPoint GetCurrentPosition() const { CPoint pt; ::GetCurrentPositionEx(m_hAttribDC, &pt); return pt; }
    // Returns the previous current position. LineTo then draws from the current position up to,
    // but not including, its end point and makes that point the new position.
    CPoint MoveTo(int x, int y) { CPoint pt; ::MoveToEx(m_hDC, x, y, &pt); return pt; }
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
    {
        return ::Arc(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT lpRect) { return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT lpRect) { return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    // Paints up to, but not including, the right and bottom edges of the rectangle.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    // Draws a one-unit border inside the rectangle with the brush.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->GetSafeHandle()); }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle()); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, (HRGN)pRgn->GetSafeHandle(), (HBRUSH)pBrush->GetSafeHandle(), nWidth, nHeight);
    }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = NULL)
    {
        // DST_BITMAP is OR'd in, so nFlags carries only state flags such as DSS_DISABLED. The next
        // two overloads add DST_ICON, or DST_PREFIXTEXT / DST_TEXT, the same way.
        return ::DrawState(m_hDC, hBrush, NULL, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
    }
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, NULL, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
    }
    // With the default nTextLen of 0, Win32 treats the text as null-terminated. bPrefixText
    // chooses whether an ampersand underlines the character after it.
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
        HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, NULL, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
            nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
    }
    void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush = NULL,
        CBrush* pBrushLast = NULL);
    BOOL FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }

    // Bitmaps
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    // pSrcDC may be NULL for raster operations that use no source, such as PATCOPY; GetSafeHdc
    // then passes NULL.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    // Scales the source rectangle to the destination size, using the mode set by
    // SetStretchBltMode.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
        int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
    }
    // Returns CLR_INVALID when the point lies outside the clip region.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }

    // Text
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
    // The count comes from GetLength, so the string is drawn to its stored length.
    BOOL TextOut(int x, int y, const CString& str) { return ::TextOut(m_hDC, x, y, str, str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths)
    {
        return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    // Returns the height of the text. With DT_CALCRECT in nFormat, it only measures and widens or
    // heightens *lpRect instead of drawing.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return ::DrawText(m_hDC, str, str.GetLength(), lpRect, nFormat); }
    // Measures with the attribute DC; GetOutputTextExtent below measures with the output DC. The
    // two differ only if the handles do.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const
    {
        CSize size;
        ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
        return size;
    }
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    CSize GetOutputTextExtent(const CString& str) const
    {
        CSize size;
        ::GetTextExtentPoint32(m_hDC, str, str.GetLength(), &size);
        return size;
    }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }

protected:
    CGdiObject* SelectGdiObject(HGDIOBJ hObject);
};

class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    virtual ~CPaintDC();
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    virtual ~CWindowDC();

protected:
    HWND m_hWnd;
};

/////////////////////////////////////////////////////////////////////////////
// Menus. A CMenu attached to a handle is found again by FromHandle, so an owner-drawn menu class gets its
// MeasureItem and DrawItem calls.

class CMenu : public CObject
{
    DECLARE_DYNAMIC(CMenu)
public:
    // NULL until CreateMenu, CreatePopupMenu, LoadMenu or Attach gives it a handle.
    CMenu() : m_hMenu(NULL) {}
    virtual ~CMenu();

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return this == NULL ? NULL : m_hMenu; }
    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static CMenu* PASCAL FromHandlePermanent(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // Both create methods pass a fresh handle (NULL on failure) to Attach and return its result.
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
    BOOL DestroyMenu();

    // When nFlags has MF_POPUP, nIDNewItem carries the submenu's HMENU instead of a command id,
    // which is why it is UINT_PTR.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    // nPosition is a command id or a zero-based position, chosen by MF_BYCOMMAND or MF_BYPOSITION
    // in nFlags. The modify, remove and delete calls follow the same rule.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL)
    {
        return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    // RemoveMenu detaches a submenu without destroying it, so the caller can keep or reuse it.
    // DeleteMenu destroys the submenu as well.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
    // Returns the previous check state, or -1 (0xFFFFFFFF after the cast) when the item does not
    // exist.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
    // Returns the previous state (MF_ENABLED, MF_GRAYED or MF_DISABLED), or -1 as 0xFFFFFFFF when
    // the item does not exist.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
    {
        return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
    }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
    // A failed count of -1 becomes 0xFFFFFFFF through the cast, so test against (UINT)-1 rather
    // than below zero.
    UINT GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
    // An item that opens a submenu has no command id; Win32 then returns -1, seen here as
    // 0xFFFFFFFF.
    UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
    UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
    {
        return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
    }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // ::GetSubMenu returns NULL when the item at nPos opens no submenu, and that NULL handle is
    // what reaches FromHandle.
    CMenu* GetSubMenu(int nPos) const { return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos)); }
    // Here fByPos comes last, but it is the third argument of the Win32 call; it says whether
    // uItem is a position or a command id. The caller must fill cbSize and fMask, since this
    // wrapper sets neither.
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
    {
        return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
    }
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
    {
        return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
    }
    // Shows the menu and returns when it closes; owner-drawn items are measured and drawn by this object.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};

/////////////////////////////////////////////////////////////////////////////
// Message maps

typedef void (CCmdTarget::*AFX_PMSG)(void);

// One row of a class's message table; END_MESSAGE_MAP adds the row with AfxSig_end that closes it.
// A command range 100 to 105 is one row with nID 100 and nLastID 105. A reflected notification has
// nMessage WM_REFLECT_BASE + WM_NOTIFY, that is 0xBC4E.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message, or WM_COMMAND / WM_NOTIFY (+ WM_REFLECT_BASE when reflected)
    UINT nCode;    // control notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;      // first control or command id (0 for window messages)
    UINT nLastID;  // last id of a range (equal to nID otherwise)
    UINT_PTR nSig; // handler signature (AfxSig)
    // Stored as a member pointer of one fixed type whatever the handler's real signature;
    // AfxMsgCast turns it back into the type nSig names.
    AFX_PMSG pfn;
};

// One class's table plus a link to its base class's table. The chain starts at the class that
// GetMessageMap reports and follows pfnGetBaseMap toward CCmdTarget.
struct AFX_MSGMAP
{
    // END_MESSAGE_MAP sets it to TheBaseClass::GetThisMessageMap, so the base named in
    // BEGIN_MESSAGE_MAP must declare a map or inherit one.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Handler signatures, named by return type and arguments.
enum AfxSig
{
    // Zero in nSig marks the closing row, so no real entry can use it.
    AfxSig_end = 0,
    AfxSig_v_v,       // void ()
    AfxSig_i_CS,      // int (LPCREATESTRUCT)
    AfxSig_v_up,      // void (UINT_PTR)
    AfxSig_v_u_ii,    // void (UINT, int, int)
    AfxSig_v_ii,      // void (int, int)
    AfxSig_v_u_pr,    // void (UINT, LPRECT)
    AfxSig_v_mmi,     // void (MINMAXINFO*)
    AfxSig_v_u_l,     // void (UINT, LPARAM)
    AfxSig_b_D,       // BOOL (CDC*)
    AfxSig_hb_D_W_u,  // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_hb_D_u,    // HBRUSH (CDC*, UINT), reflected WM_CTLCOLOR
    AfxSig_l_p,       // LRESULT (CPoint)
    AfxSig_v_u_p,     // void (UINT, CPoint)
    AfxSig_b_W_u_u,   // BOOL (CWnd*, UINT, UINT)
    AfxSig_b_u_s_p,   // BOOL (UINT, short, CPoint)
    AfxSig_v_b_u,     // void (BOOL, UINT)
    AfxSig_v_u_W_b,   // void (UINT, CWnd*, BOOL)
    AfxSig_b_b,       // BOOL (BOOL)
    AfxSig_v_b,       // void (BOOL)
    AfxSig_u_v,       // UINT ()
    AfxSig_v_W,       // void (CWnd*)
    AfxSig_v_wp,      // void (WINDOWPOS*)
    AfxSig_v_u_u_SB,  // void (UINT, UINT, CScrollBar*)
    AfxSig_v_u_u,     // void (UINT, UINT), reflected scrolling
    AfxSig_v_u_u_u,   // void (UINT, UINT, UINT)
    AfxSig_hc_v,      // HCURSOR ()
    AfxSig_v_hd,      // void (HDROP)
    AfxSig_b_hi,      // BOOL (HELPINFO*)
    AfxSig_v_i_dis,   // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_i_mis,   // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_v_b_ncs,   // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_v_W_p,     // void (CWnd*, CPoint)
    AfxSig_l_w_l,     // LRESULT (WPARAM, LPARAM)
    AfxSig_i_W_u_u,   // int (CWnd*, UINT, UINT)
    AfxSigCmd_v,      // void ()
    AfxSigCmd_b,      // BOOL ()
    AfxSigCmd_RANGE,  // void (UINT nID)
    AfxSigCmdUI,      // void (CCmdUI*)
    AfxSigNotify_v,   // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,   // BOOL (NMHDR*, LRESULT*)
    AfxSigNotify_RANGE, // void (UINT nID, NMHDR*, LRESULT*)
    AfxSigNotify_EX,  // BOOL (UINT nID, NMHDR*, LRESULT*)
};

// Stores a member-function pointer of any handler signature in an entry; the dispatcher converts it back
// to the signature the entry names.
template <class F> inline AFX_PMSG AfxMsgPtr(F pfn)
{
    // memcpy needs both types to be the same size. With MSVC, member pointers of classes with
    // multiple or virtual inheritance can be larger, and this assertion then stops the handler at
    // compile time.
    static_assert(sizeof(F) == sizeof(AFX_PMSG), "member function pointers differ in size");
    AFX_PMSG pmsg;
    // Copying the bytes avoids a cast between unrelated member-pointer types. The stored value is
    // only callable after AfxMsgCast restores the handler's own type.
    memcpy(&pmsg, &pfn, sizeof pmsg);
    return pmsg;
}
// The inverse of AfxMsgPtr. F must be exactly the type the handler had when stored, as nSig
// records; otherwise the call that follows uses the wrong signature.
template <class F> inline F AfxMsgCast(AFX_PMSG pmsg)
{
    F pfn;
    memcpy(&pfn, &pmsg, sizeof pfn);
    return pfn;
}

// The macro ends in protected:, so any member written right after it in a class is protected
// unless another access label follows.
#define DECLARE_MESSAGE_MAP()                                                                              \
protected:                                                                                                 \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                   \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// Opens both function bodies and the entry array. The entry macros go between this and
// END_MESSAGE_MAP, and they reach the class and its base through the ThisClass and TheBaseClass
// typedefs.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                             \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                      \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                                 \
    {                                                                                                      \
        typedef theClass ThisClass;                                                                        \
        typedef baseClass TheBaseClass;                                                                    \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Closes the array with the terminating row and builds the map once, as a function-local static
// linked to the base class's map, so every object of the class shares one table.
#define END_MESSAGE_MAP()                                                                                  \
    {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};                                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};          \
    return &messageMap;                                                                                    \
    }

#include "afxmsg_.h"

// Command codes carried through OnCmdMsg.
#define CN_COMMAND 0
// All bits set; passed through OnCmdMsg's int nCode, it reads as -1 there.
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// What a handler search found, when OnCmdMsg is asked only whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    // Filled instead of calling the handler: the object that would handle the command and the
    // handler it would run.
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The two halves of a WM_NOTIFY handed to a notification handler.
struct AFX_NOTIFY
{
    // pResult receives the value the WM_NOTIFY message returns; pNMHDR is the header the control
    // sent.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The base of every class here that handles messages or commands. CWnd and CWinThread derive from
// it, and its message map ends every chain.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() {}

    // Looks the command up in this object's message map chain and calls the handler: TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // BeginWaitCursor keeps the cursor that SetCursor replaced. EndWaitCursor puts that cursor
    // back, or the arrow when none was saved.
    void BeginWaitCursor() { m_hcurSaved = ::SetCursor(::LoadCursor(NULL, IDC_WAIT)); }
    void EndWaitCursor() { ::SetCursor(m_hcurSaved != NULL ? m_hcurSaved : ::LoadCursor(NULL, IDC_ARROW)); }
    // Shows the wait cursor again, for use after something else changed the cursor, without
    // touching the saved one.
    void RestoreWaitCursor() { ::SetCursor(::LoadCursor(NULL, IDC_WAIT)); }

protected:
    // The cursor to restore at EndWaitCursor; NULL means the arrow.
    HCURSOR m_hcurSaved = NULL;

public:
    // CCmdTarget's own map, the last link of every chain.
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Finds the entry for a message, notification code and id in one map's entries, or NULL.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

// Command UI: asks the handlers of a command whether it is enabled, checked or named.
class CCmdUI
{
public:
    CCmdUI();
    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;
    CWnd* m_pOther;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;
    CMenu* m_pParentMenu;

    virtual ~CCmdUI() {}
    // The setters are virtual, so a derived class can apply Enable, SetCheck, SetRadio and SetText
    // to a control or item of its own kind.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Routes CN_UPDATE_COMMAND_UI to pTarget; disables the item when no handler exists and asked to.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

/////////////////////////////////////////////////////////////////////////////
// CWnd

// m_nFlags
#define WF_CONTINUEMODAL 0x0001 // the modal loop goes on
#define WF_MODALLOOP 0x0002     // a modal loop runs for this window
#define WF_TEMPORARY 0x0004     // a wrapper made by FromHandle
#define WF_TOOLTIPS 0x0008      // EnableToolTips: the window shows tips for the tools OnToolHitTest finds

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Threads of this module that hold temporary wrappers made by FromHandle (freed when the thread's
// outermost loop goes idle and when the thread ends); for leak tests.
int AFXAPI AfxGetTempMapCount();

// Custom window-class helper for Create/CreateEx: registers (once) a class with these properties.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0, HICON hIcon = 0);

// Only declared here; Create takes a pointer to it.
struct CCreateContext;
// Declared by its struct tag, so this header need not include commctrl.h. OnToolHitTest takes the
// ANSI TOOLINFO through that tag.
struct tagTOOLINFOA; // TOOLINFO of <commctrl.h>

// The layout that RepositionBars hands each control bar with WM_SIZEPARENT.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;      // NULL when only asked (reposQuery)
    RECT rect;      // the space left: each bar takes its part from it
    SIZE sizeTotal; // the bars' total size
    BOOL bStretch;  // bars stretch over the whole side
};

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    virtual ~CWnd();

    HWND m_hWnd;
    // Yields NULL through a null object pointer, so calls such as SetWindowPos and MapWindowPoints
    // below can take an optional CWnd*.
    operator HWND() const { return this == NULL ? NULL : m_hWnd; }
    HWND GetSafeHwnd() const { return this == NULL ? NULL : m_hWnd; }
    // Compares handles, not addresses, so two wrapper objects of the same window compare equal.
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Placeholders for SetWindowPos's insert-after argument.
    static const CWnd wndTop;
    // Each placeholder is built by the protected CWnd(HWND) constructor. SetWindowPos passes
    // pWndInsertAfter->GetSafeHwnd(), so the placeholder's m_hWnd is what Win32 receives as the
    // insert-after value.
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Handle map of this module: the object that owns a window, or a temporary wrapper.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Creation and destruction
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL);
    // For a child window the control id travels in the HMENU slot, as CreateWindowEx expects.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = NULL);
    // The same creation with a RECT and a parent object instead of separate coordinates and a
    // handle.
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();

    // Styles
    DWORD GetStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE); }
    // Both members forward this window's handle to the static forms, which also serve raw HWNDs.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0) { return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags); }
    static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessage(m_hWnd, message, wParam, lParam); }
    // Returns once the message is queued, without waiting for it to be handled, unlike
    // SendMessage.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessage(m_hWnd, message, wParam, lParam); }
    // Waits for the result only when the target window belongs to the calling thread; otherwise it
    // returns at once.
    BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const { return ::SendNotifyMessage(m_hWnd, message, wParam, lParam); }
    // bOnlyPerm: only windows that a CWnd owns (of any module of the process); the walk goes on below others.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
        BOOL bOnlyPerm = FALSE);

    // Text and font
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    // A NULL pFont sends a NULL handle, which makes the control use the system font. bRedraw
    // travels in lParam.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw); }
    // WM_GETFONT returns NULL for a control that uses the system font. Any wrapper returned is
    // temporary.
    CFont* GetFont() const { return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

    // Size and position
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
    // Turns the corners into width and height: (10,20,110,70) moves the window to (10,20) with a
    // size of 100 by 50. For a child these are the parent's client coordinates.
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
    }
    // A NULL pWndInsertAfter passes NULL, which Win32 reads as HWND_TOP. SWP_NOZORDER in nFlags
    // makes the argument ignored.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
    }
    // Win32 requires length to be set before the call, so it is filled in here.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { lpwndpl->length = sizeof(WINDOWPLACEMENT); return ::GetWindowPlacement(m_hWnd, lpwndpl); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), lpPoint, nCount); }
    // Maps both corners of the rectangle; a NULL pwndTo maps into screen coordinates.
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, pwndTo->GetSafeHwnd(), (LPPOINT)lpRect, 2); }
    // Centres the window over its owner (a child: over its parent's client area), or the work area.
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    // After a successful call the system owns hRgn, so the caller must not delete or reuse it.
    int SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
    // hRgn must already be a region; Win32 copies the window's region into it.
    int GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

    // State
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
    BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }
    void DragAcceptFiles(BOOL bAccept = TRUE) { ::DragAcceptFiles(m_hWnd, bAccept); }

    // Painting
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
    // A NULL lpRect invalidates the whole client area, the same as Invalidate.
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE) { ::InvalidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle(), bErase); }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    void ValidateRgn(CRgn* pRgn) { ::ValidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle()); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // The default flags invalidate, erase and paint at once. A NULL prgnUpdate passes no region,
    // leaving lpRectUpdate or the whole window.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
        UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
    }
    // Each GetDC or GetWindowDC must be matched by ReleaseDC on the same window. The CDC they
    // return is a wrapper from FromHandle.
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    int ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()); }
    // Belongs only in a WM_PAINT handler, and must be followed by EndPaint with the same
    // PAINTSTRUCT.
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
    void EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
    // Moves the client-area bits by the amounts given and invalidates the part uncovered.
    BOOL ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = NULL, LPCRECT lpClipRect = NULL)
    {
        return ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
    }
    // bBigIcon maps onto ICON_BIG or ICON_SMALL, which are 1 and 0. The previous icon is returned.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) { return (HICON)::SendMessage(m_hWnd, WM_SETICON, bBigIcon, (LPARAM)hIcon); }
    HICON GetIcon(BOOL bBigIcon) const { return (HICON)::SendMessage(m_hWnd, WM_GETICON, bBigIcon, 0); }

    // Timers
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = NULL) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    // Does not remove WM_TIMER messages already in the queue, so a handler can still see one after
    // the call.
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    // Focus, capture, activation
    CWnd* SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
    // The focus, capture and activation helpers return wrappers from FromHandle: the owning object
    // when one exists, else a temporary one.
    static CWnd* PASCAL GetFocus() { return CWnd::FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* PASCAL GetCapture() { return CWnd::FromHandle(::GetCapture()); }
    CWnd* SetActiveWindow() { return CWnd::FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* PASCAL GetActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* PASCAL GetForegroundWindow() { return CWnd::FromHandle(::GetForegroundWindow()); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    CWnd* GetLastActivePopup() const { return CWnd::FromHandle(::GetLastActivePopup(m_hWnd)); }
    static CWnd* PASCAL GetDesktopWindow() { return CWnd::FromHandle(::GetDesktopWindow()); }
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
    {
        return CWnd::FromHandle(::FindWindow(lpszClassName, lpszWindowName));
    }
    static CWnd* PASCAL WindowFromPoint(POINT point) { return CWnd::FromHandle(::WindowFromPoint(point)); }

    // Relations
    CWnd* GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
    // A NULL new parent makes the desktop the parent. The previous parent comes back wrapped.
    CWnd* SetParent(CWnd* pWndNewParent) { return CWnd::FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT nCmd) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nFlag)); }
    CWnd* GetTopWindow() const { return CWnd::FromHandle(::GetTopWindow(m_hWnd)); }
    // point is in this window's client coordinates. Win32 returns this window itself when the
    // point is inside it but on no child.
    CWnd* ChildWindowFromPoint(POINT point) const { return CWnd::FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
    // The nearest parent that is a CFrameWnd of this module, or NULL.
    CFrameWnd* GetParentFrame() const;
    // The descendant with this control id (bOnlyPerm: one that a CWnd of this module owns), or NULL.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;

    // Control bars: each child with an id from nIDFirst to nIDLast takes its space (WM_SIZEPARENT) from the
    // client area (or lpRectClient), the child nIDLeftOver gets the rest. reposQuery moves nothing and
    // writes the rest (with bStretch FALSE: the bars' total size) to lpRectParam; reposExtra takes the
    // borders in lpRectParam off the rest before the leftover child is placed.
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,
        reposExtra = 2,
        reposNoPosLeftOver = 0x8000
    };
    // Example: a client area of (0,0,800,600) with one bar taking 28 pixels at the top leaves
    // (0,28,800,600) for the child nIDLeftOver.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
        LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL, BOOL bStretch = TRUE);

    // Command UI of the child controls: each asks pTarget's update handlers (its id as the command);
    // without a handler a push button is disabled when bDisableIfNoHndler is set.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Tool tips: with tips enabled, the message loops ask OnToolHitTest for the tool under the mouse and
    // show its tip through the thread's tip control; the text comes from TTN_NEEDTEXT sent to the tool's
    // window (ON_NOTIFY_EX(TTN_NEEDTEXT, 0, ...)).
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // The tool at point (client coordinates) filled into pTI, with its id, or -1. The default: the visible
    // child window under the point, as a tool identified by its handle, with the child's control id.
    virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const;
    // What every loop does with each message for the window that shows tips (called by the loops).
    void FilterToolTipMessage(MSG* pMsg);
    // Hides the thread's tip (this module's).
    static void PASCAL CancelToolTips(BOOL bKeys = FALSE);

    // Dialog items
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the previous id, read back from GWLP_ID.
    int SetDlgCtrlID(int nID) { return (int)::SetWindowLongPtr(m_hWnd, GWLP_ID, nID); }
    CWnd* GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
    // Gives the raw handle without making a wrapper object.
    void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
    void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const { return ::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount); }
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    // When the text is not a number or is out of range, lpTrans receives FALSE and the result is
    // 0.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    // Returns BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    // Checks nIDCheckButton and clears every other button whose id lies from nIDFirstButton to
    // nIDLastButton.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
    {
        ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
    }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
    }
    // A NULL pWndCtl starts the search at the first control, or at the last one with bPrevious.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const
    {
        return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
    }
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const
    {
        return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
    }

    // Menus
    CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
    // A NULL pMenu removes the window's menu; the old menu is not destroyed.
    BOOL SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    // With bRevert TRUE, Win32 resets the system menu to the default and returns a NULL handle.
    // With FALSE it returns a copy the caller may change.
    CMenu* GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

    // Scrolling
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    // Returns the previous position.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw); }
    // Fills cbSize and fMask before the call, so the caller supplies only nMask. SIF_ALL fetches
    // range, page, position and track position.
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
    }
    // Fills cbSize, ignores the position Win32 returns and reports TRUE in every case.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
        return TRUE;
    }
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, nBar, bShow); }
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, nSBFlags, nArrowFlags); }

    // Message box owned by this window; answered by the test hook when one is installed.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    // Data exchange
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Overrides list DDX_ and DDV_ calls, each reading pDX->m_bSaveAndValidate to pick the
    // direction. A failed check ends the exchange through pDX->Fail.
    virtual void DoDataExchange(CDataExchange* pDX);

    // Modal loop, used by CDialog::DoModal: PreTranslateMessage for every message; a WM_QUIT it pulls is
    // posted again and ends the loop with -1.
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // PreTranslateMessage of the target window and its parents, up to and including hWndStop.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Overridables
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called for a notification this control sent to its parent; TRUE when the control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void PostNcDestroy();
    // CWnd asks for centring in every case; CDialog overrides this.
    virtual BOOL CheckAutoCenter() { return TRUE; }

    // Default processing of the message being handled (the original window procedure).
    LRESULT Default();
    // Offers the current message to the child control that sent it.
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Default handlers of the framework; derived handlers call them for default processing.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) { (void)lpCreateStruct; return (int)Default(); }
    afx_msg void OnDestroy() { Default(); }
    afx_msg void OnNcDestroy();
    afx_msg void OnClose() { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnNcPaint() { Default(); }
    afx_msg void OnCancelMode() { Default(); }
    afx_msg void OnSysColorChange() { Default(); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { (void)nIDEvent; Default(); }
    // The arguments are discarded: Default processes the current message with its own wParam and
    // lParam. A derived OnSize that calls this with changed cx and cy still passes the original
    // size on.
    afx_msg void OnSize(UINT nType, int cx, int cy) { (void)nType, (void)cx, (void)cy; Default(); }
    afx_msg void OnMove(int x, int y) { (void)x, (void)y; Default(); }
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect) { (void)fwSide, (void)pRect; Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) { (void)lpMMI; Default(); }
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { (void)nID, (void)lParam; Default(); }
    // Returns what the default procedure returned; nonzero tells Windows the background is erased.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { (void)pDC; return (BOOL)Default(); }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Returns an HT* code such as HTCLIENT. An override that returns HTCAPTION lets a drag in the
    // client area move the window.
    afx_msg LRESULT OnNcHitTest(CPoint point) { (void)point; return Default(); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point) { (void)nFlags, (void)point; Default(); }
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point) { (void)nHitTest, (void)point; Default(); }
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point) { (void)nHitTest, (void)point; Default(); }
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point) { (void)nHitTest, (void)point; Default(); }
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point) { (void)nHitTest, (void)point; Default(); }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) { (void)pWnd, (void)nHitTest, (void)message; return (BOOL)Default(); }
    // zDelta comes in multiples of WHEEL_DELTA (120) and is positive when the wheel turns away
    // from the user.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) { (void)nFlags, (void)zDelta, (void)pt; return (BOOL)Default(); }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { (void)bShow, (void)nStatus; Default(); }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) { (void)nState, (void)pWndOther, (void)bMinimized; Default(); }
    afx_msg BOOL OnNcActivate(BOOL bActive) { (void)bActive; return (BOOL)Default(); }
    afx_msg void OnEnable(BOOL bEnable) { (void)bEnable; Default(); }
    // Returns DLGC_* flags that tell the dialog manager which keys the control wants for itself.
    afx_msg UINT OnGetDlgCode() { return (UINT)Default(); }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { (void)pOldWnd; Default(); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { (void)pNewWnd; Default(); }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { (void)pWnd; Default(); }
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos) { (void)lpwndpos; Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos) { (void)lpwndpos; Default(); }
    // The scroll handlers receive the scroll bar control as pScrollBar; for the window's own
    // standard bars, the Win32 message carries no control handle.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; Default(); }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; Default(); }
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; Default(); }
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; Default(); }
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; Default(); }
    afx_msg HCURSOR OnQueryDragIcon() { return (HCURSOR)Default(); }
    afx_msg void OnDropFiles(HDROP hDropInfo) { (void)hDropInfo; Default(); }
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo) { (void)pHelpInfo; return (BOOL)Default(); }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) { (void)bCalcValidRects, (void)lpncsp; Default(); }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos) { (void)pWnd, (void)pos; Default(); }
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) { (void)pDesktopWnd, (void)nHitTest, (void)message; return (int)Default(); }
    // WM_COMPAREITEM, WM_DELETEITEM, WM_VKEYTOITEM, WM_CHARTOITEM: offered to the control first.
    afx_msg LRESULT OnOwnerItemMsg(WPARAM wParam, LPARAM lParam);

public:
    // Set when SubclassWindow or similar replaces the procedure; Default passes unhandled messages
    // on to it.
    WNDPROC m_pfnSuper; // the window procedure this object subclassed
    UINT m_nFlags;      // WF_*
    int m_nModalResult; // result of the modal loop, -1 until it ends

protected:
    // Builds the wndTop family of placeholders; the handle given here is what SetWindowPos later
    // sends on.
    explicit CWnd(HWND hWnd); // the wndTop... placeholders

    // AfxWndProc dispatches into the protected members, so it is a friend.
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend void AfxIdleTargetAttached(CWnd* pWnd); // reads the message map
    DECLARE_MESSAGE_MAP()
};

// Window procedure of every window a CWnd owns in this module.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

/////////////////////////////////////////////////////////////////////////////
// Data exchange between a window's controls and its members

class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() {}
};
// Marked noreturn: control never comes back to the caller.
[[noreturn]] void AFXAPI AfxThrowUserException();

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate; // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int nIDC);     // the control's handle; remembers it for Fail
    HWND PrepareEditCtrl(int nIDC); // the same, for an edit whose text is selected on failure
    // Puts the focus back on the last control and ends the exchange (UpdateData returns FALSE).
    [[noreturn]] void Fail();

    // m_idLastControl and m_bEditLastControl are set by PrepareCtrl and PrepareEditCtrl. Fail uses
    // them to pick the control that gets the focus back and to decide whether its text is
    // selected.
    UINT m_idLastControl;
    BOOL m_bEditLastControl;
};

// Each DDX_Text overload copies the control's text into the member when m_bSaveAndValidate is
// TRUE, and the member into the control otherwise.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Fail returns the focus to the control prepared last, so a DDV check belongs right after the DDX
// call for its own control.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);

/////////////////////////////////////////////////////////////////////////////
// Test hook for modal user interaction. A test installs it; CDialog::DoModal, message boxes and the
// kit's prompts ask it first, so that a path that asks the user runs without a window that blocks.
// Production code never installs it. The hook is process-wide: dialogs of every module see it.

enum AfxModalStage
{
    afxModalBefore = 0, // nothing shown yet: returning TRUE answers with *pnResult and shows nothing
    afxModalShown = 1,  // dialog created and initialised, its loop about to run: the hook may post input
                        // or call EndDialog; the return value is ignored
};

// One modal request. A message box has pWnd NULL and lpszText set; a dialog has pWnd and, when
// made from an integer template, nIDTemplate.
struct AFX_MODAL_REQUEST
{
    int nStage;          // AfxModalStage
    CWnd* pWnd;          // the dialog object, or NULL for a message box
    UINT nIDTemplate;    // the dialog's template id, 0 when none
    LPCTSTR lpszText;    // message box text, else NULL
    LPCTSTR lpszCaption; // message box caption, else NULL
    UINT nType;          // message box style, else 0
};

// pParam is the value given to AfxSetModalHook. Example: a test that answers every message box
// with IDOK sets *pnResult = IDOK and returns TRUE when nStage is afxModalBefore and pWnd is NULL,
// and returns FALSE otherwise so dialogs still run.
typedef BOOL(CALLBACK* AFX_MODAL_HOOK)(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam);

// Installs the hook for the whole process (NULL removes it).
void AFXAPI AfxSetModalHook(AFX_MODAL_HOOK pfnHook, void* pParam);
// Asks the installed hook, if any; TRUE when it answered (only at afxModalBefore).
BOOL AFXAPI AfxCallModalHook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult);

/////////////////////////////////////////////////////////////////////////////
// CDialog

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    // For dialogs built from an in-memory template through CreateIndirect or InitModalIndirect.
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    // The integer id is kept as a MAKEINTRESOURCE pointer, which GetTemplateID turns back into the
    // id.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Modeless: a NULL parent makes the application's main window the parent (owner).
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, HINSTANCE hInst = NULL);
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL);

    // Modal: the template comes from this module's resources; the loop is RunModalLoop.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // WM_NEXTDLGCTL with wParam 0 and lParam 0 moves the focus to the next tab stop; wParam 1
    // moves it to the previous one.
    void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    // lParam 1 tells the dialog manager that wParam is the handle of the control to focus.
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1L); }
    void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
    // When a default push button exists, the high word is DC_HASDEFID and the low word its id.
    DWORD GetDefID() const { return (DWORD)::SendMessage(m_hWnd, DM_GETDEFID, 0, 0); }
    // Converts dialog units into pixels, based on this dialog's font.
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    virtual BOOL CheckAutoCenter();

    // The template id when the dialog was made from an integer resource id, else 0.
    UINT GetTemplateID() const { return IS_INTRESOURCE(m_lpszTemplateName) ? (UINT)(UINT_PTR)m_lpszTemplateName : 0; }

    // Either a string name, or an integer id that MAKEINTRESOURCE packed into the pointer.
    // IS_INTRESOURCE tells them apart by the high bits being zero: id 100 is stored as the pointer
    // value 100.
    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    // An in-memory template, used in place of a resource name when set.
    LPCDLGTEMPLATE m_lpDialogTemplate;
    CWnd* m_pParentWnd;

protected:
    HWND PreModal();
    void PostModal();
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void CommonConstruct();
    CString m_strTemplateName;
};

/////////////////////////////////////////////////////////////////////////////
// Standard controls

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() {}
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessage(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, STM_GETICON, 0, 0); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    CButton() {}
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    UINT GetState() const { return (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0); }
    void SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0); }
    int GetCheck() const { return (int)::SendMessage(m_hWnd, BM_GETCHECK, 0, 0); }
    void SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, nCheck, 0); }
    // Keeps the low eight bits of the window style, where the button type lives. A check box made
    // with WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX reports BS_AUTOCHECKBOX.
    UINT GetButtonStyle() const { return (UINT)GetWindowLong(m_hWnd, GWL_STYLE) & 0xff; }
    // bRedraw goes in lParam; with FALSE the new style shows at the next repaint.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, (LPARAM)bRedraw); }
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
    HBITMAP SetBitmap(HBITMAP hBitmap) { return (HBITMAP)::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }
    // Owner-drawn buttons paint here; the parent's WM_DRAWITEM is reflected to it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0); }
    // nSelect -1 clears the selection, and Win32 then returns LB_ERR although nothing failed. For
    // single-selection lists only.
    int SetCurSel(int nSelect) { return (int)::SendMessage(m_hWnd, LB_SETCURSEL, nSelect, 0); }
    int GetSel(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETSEL, nIndex, 0); }
    // The Win32 message takes the flag first and the index second, so the arguments swap here.
    // nIndex -1 applies to every item. Multiple-selection list boxes only.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessage(m_hWnd, LB_SETSEL, bSelect, nIndex); }
    int GetSelCount() const { return (int)::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    int GetTopIndex() const { return (int)::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)::SendMessage(m_hWnd, LB_SETTOPINDEX, nIndex, 0); }
    // Item data is a pointer-sized value stored with the item; the Ptr variants only cast to and
    // from void*.
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessage(m_hWnd, LB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)::SendMessage(m_hWnd, LB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)::SendMessage(m_hWnd, LB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
    // lpszBuffer must hold GetTextLen(nIndex) characters plus the terminator.
    int GetText(int nIndex, LPTSTR lpszBuffer) const { return (int)::SendMessage(m_hWnd, LB_GETTEXT, nIndex, (LPARAM)lpszBuffer); }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETTEXTLEN, nIndex, 0); }
    // The height goes in the low word. Without LBS_OWNERDRAWVARIABLE, nIndex is ignored and the
    // height applies to every item.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)::SendMessage(m_hWnd, LB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessage(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0); }
    // A case-insensitive prefix search that starts after nStartAfter and wraps; -1 searches from
    // the top. FindStringExact matches the whole string instead.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const { return (int)::SendMessage(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszItem); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszItem) { return (int)::SendMessage(m_hWnd, LB_SELECTSTRING, nStartAfter, (LPARAM)lpszItem); }
    // In an LBS_SORT list the string is sorted into place, so the returned index need not be the
    // last one.
    int AddString(LPCTSTR lpszItem) { return (int)::SendMessage(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem); }
    int DeleteString(UINT nIndex) { return (int)::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0); }
    // Inserts without sorting; nIndex -1 appends.
    int InsertString(int nIndex, LPCTSTR lpszItem) { return (int)::SendMessage(m_hWnd, LB_INSERTSTRING, nIndex, (LPARAM)lpszItem); }
    void ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
    int ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Called for sorted owner-drawn lists. Returns a negative value, zero or a positive value as
    // the first item sorts before, with or after the second.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0); }
    int SetCurSel(int nSelect) { return (int)::SendMessage(m_hWnd, CB_SETCURSEL, nSelect, 0); }
    // The start is in the low word and the end in the high word.
    DWORD GetEditSel() const { return (DWORD)::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0); }
    BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessage(m_hWnd, CB_LIMITTEXT, nMaxChars, 0); }
    // Both positions are packed into lParam with MAKELONG; a start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)::SendMessage(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessage(m_hWnd, CB_GETITEMDATA, nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)::SendMessage(m_hWnd, CB_SETITEMDATA, nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    int GetLBText(int nIndex, LPTSTR lpszText) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXT, nIndex, (LPARAM)lpszText); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETLBTEXTLEN, nIndex, 0); }
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)::SendMessage(m_hWnd, CB_SETITEMHEIGHT, nIndex, MAKELONG(cyItemHeight, 0)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessage(m_hWnd, CB_GETITEMHEIGHT, nIndex, 0); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRING, nStartAfter, (LPARAM)lpszString); }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const { return (int)::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind); }
    int SelectString(int nStartAfter, LPCTSTR lpszString) { return (int)::SendMessage(m_hWnd, CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString); }
    // Sets the minimum width of the drop-down list in pixels; returns the new width, or CB_ERR.
    int SetDroppedWidth(UINT nWidth) { return (int)::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0); }
    int GetDroppedWidth() const { return (int)::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect); }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
    int AddString(LPCTSTR lpszString) { return (int)::SendMessage(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int DeleteString(UINT nIndex) { return (int)::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0); }
    int InsertString(int nIndex, LPCTSTR lpszString) { return (int)::SendMessage(m_hWnd, CB_INSERTSTRING, nIndex, (LPARAM)lpszString); }
    void ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return (BOOL)::SendMessage(m_hWnd, EM_CANUNDO, 0, 0); }
    int GetLineCount() const { return (int)::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0); }
    void SetModify(BOOL bModified = TRUE) { ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0); }
    void GetRect(LPRECT lpRect) const { ::SendMessage(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
    DWORD GetSel() const { return (DWORD)::SendMessage(m_hWnd, EM_GETSEL, 0, 0); }
    // Win32 writes the start and end through the two pointers carried in wParam and lParam.
    void GetSel(int& nStartChar, int& nEndChar) const { ::SendMessage(m_hWnd, EM_GETSEL, (WPARAM)&nStartChar, (LPARAM)&nEndChar); }
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    int GetFirstVisibleLine() const { return (int)::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    TCHAR GetPasswordChar() const { return (TCHAR)::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    // 0 raises the limit to the largest the control allows.
    void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, nChars, 0); }
    void SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessage(m_hWnd, EM_LINEFROMCHAR, nIndex, 0); }
    int LineIndex(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINEINDEX, nLine, 0); }
    int LineLength(int nLine = -1) const { return (int)::SendMessage(m_hWnd, EM_LINELENGTH, nLine, 0); }
    // EM_LINESCROLL takes the horizontal count in wParam and the line count in lParam, the reverse
    // of the argument order here.
    void LineScroll(int nLines, int nChars = 0) { ::SendMessage(m_hWnd, EM_LINESCROLL, nChars, nLines); }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    // The cast to BYTE passes only the low eight bits of ch; 0 removes the mask character.
    void SetPasswordChar(TCHAR ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, (BYTE)ch, 0); }
    void SetRect(LPCRECT lpRect) { ::SendMessage(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect); }
    // LOWORD is the start and HIWORD the end, so this form cannot express offsets above 65535:
    // 0x00050002 selects characters 2 to 5. Unless bNoScroll is set, EM_SCROLLCARET then brings
    // the caret into view.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE)
    {
        ::SendMessage(m_hWnd, EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
        if (!bNoScroll)
            ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    // Start 0 with end -1 selects all the text; start -1 removes the selection.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        ::SendMessage(m_hWnd, EM_SETSEL, nStartChar, nEndChar);
        if (!bNoScroll)
            ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0L); }
    // Sets both margins in pixels, left in the low word and right in the high word.
    void SetMargins(UINT nLeft, UINT nRight) { ::SendMessage(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
    BOOL Undo() { return (BOOL)::SendMessage(m_hWnd, EM_UNDO, 0, 0); }
    void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
};

class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // SB_CTL addresses this scroll bar control itself rather than a window's standard bars.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw); }
    void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE)
    {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL)
    {
        lpScrollInfo->cbSize = sizeof(SCROLLINFO);
        lpScrollInfo->fMask = nMask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
    }
    int GetScrollLimit();
};

/////////////////////////////////////////////////////////////////////////////
// Threads and the application

typedef UINT(AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);

    CWnd* m_pMainWnd;   // the thread's main window: its destruction posts WM_QUIT
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete; // the object deletes itself when the thread ends
    HANDLE m_hThread;
    DWORD m_nThreadID;
    // Yields NULL through a null object pointer, like GetSafeHwnd, so it can go straight to Win32
    // wait functions.
    operator HANDLE() const { return this == NULL ? NULL : m_hThread; }

    int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    // Addressed by thread id, not handle. Win32 fails the post until the target thread has created
    // a message queue.
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
    }

    virtual BOOL InitInstance();
    // The message loop: ends on WM_QUIT with ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();
    virtual void Delete();

    MSG m_msgCur;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

protected:
    CPoint m_ptCursorLast;
    UINT m_nMsgLast;
};

// Starts a worker thread running pfnThreadProc(pParam); the CWinThread deletes itself when the thread
// ends unless m_bAutoDelete is cleared (create suspended, clear it, then ResumeThread).
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
    UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
// Starts a thread with its own message loop, running an object of a CWinThread class.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
    UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);

class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo();
    virtual ~CCommandLineInfo();
    // Called for each argument; the first plain (non-flag) argument becomes m_strFileName.
    virtual void ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast);

    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        // -1, kept apart from the other commands, which count up from 0.
        FileNothing = -1
    } m_nShellCommand;
    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    CString m_strFileName;
};

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    virtual ~CWinApp();

    LPCTSTR m_pszAppName; // the program's name (the executable's name without extension by default)
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;
    LPCTSTR m_pszRegistryKey;

    // Application cursors and icons load from AfxGetResourceHandle. The Standard and OEM forms
    // load system ones through a NULL instance, for example LoadStandardCursor(IDC_ARROW).
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const { return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName); }
    HCURSOR LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }
    HCURSOR LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursor(NULL, MAKEINTRESOURCE(nIDCursor)); }
    HICON LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName); }
    HICON LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }
    HICON LoadOEMIcon(UINT nIDIcon) const { return ::LoadIcon(NULL, MAKEINTRESOURCE(nIDIcon)); }
    // Both return TRUE and do nothing else.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Without a main window (a dialog program whose main dialog has ended) it ends at once.
    virtual int Run();
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

private:
    CString m_strAppName;
    CString m_strExeName;
};

// The program's entry (WinMain calls it): InitInstance, then Run; when InitInstance fails, ExitInstance.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

/////////////////////////////////////////////////////////////////////////////
// Global functions

CWinApp* AFXAPI AfxGetApp();
CWinThread* AFXAPI AfxGetThread();
// The current thread's main window, else the application's.
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();
void AFXAPI AfxPostQuitMessage(int nExitCode);
BOOL AFXAPI AfxPumpMessage();
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The string-id overload defaults nIDHelp to (UINT)-1, while the text overload defaults it to 0.
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
void AFXAPI AfxEnableControlContainer();
BOOL AFXAPI AfxInitRichEdit();
BOOL AFXAPI AfxOleInit();

// Frame windows and views.
#include "afxframe_.h"
