// CDrawObj: the base of every whiteboard draw object: fields, byte image, archive form, handles, hit tests.
#pragma once

#include <afxwin.h>

// The kind of a draw object; one byte on the wire and in documents.
enum DrawObjType
{
    DRAW_NONE = 0,
    DRAW_LINE = 1,
    DRAW_ARROW = 2,
    DRAW_RECT = 3,
    DRAW_RECTFILL = 4,
    DRAW_ROUNDRECT = 5,
    DRAW_ROUNDRECTFILL = 6,
    DRAW_ELLIPSE = 7,
    DRAW_ELLIPSEFILL = 8,
    DRAW_POLY = 9,
    DRAW_TEXT = 10,
    DRAW_PEN = 11,
    DRAW_PENCIL = 12,
    DRAW_ICON = 13,
};

// Cursor kinds a handle asks for; the view maps them to system cursors.
enum DrawCursorKind
{
    DRAW_CURSOR_ARROW = 0,
    DRAW_CURSOR_MOVE = 1,
    DRAW_CURSOR_NS = 2,
    DRAW_CURSOR_WE = 3,
    DRAW_CURSOR_NWSE = 4,
    DRAW_CURSOR_NESW = 5,
};

// Results of the creation events.
enum
{
    DRAW_CREATE_DISCARD = -1,
    DRAW_CREATE_CONTINUE = 0,
    DRAW_CREATE_DONE = 1,
};

// Byte image sizes.
enum
{
    DRAW_BLOB_OUTLINE = 22,   // line, arrow, outlined rectangle, rounded rectangle, ellipse
    DRAW_BLOB_FILLED = 21,    // filled rectangle, rounded rectangle, ellipse
    DRAW_BLOB_POLY_HEAD = 10, // polygon, pen, pencil: then 8 bytes a point
    DRAW_BLOB_TEXT_HEAD = 82, // text: then the text bytes
    DRAW_BLOB_ICON = 12,
    DRAW_TEXT_MAX = 259, // the longest text a text image carries
    DRAW_HANDLE_COUNT = 8,
};

class CDrawObj : public CObject
{
    DECLARE_SERIAL(CDrawObj)
public:
    // Dynamic creation (archives): object id -1, read afterwards.
    CDrawObj();
    explicit CDrawObj(DWORD dwObjectId);
    virtual ~CDrawObj();

    // u8 type, u32 id, u32 image length L, L bytes of the byte image.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    // Copies everything but the id; the points as a fresh array of exactly the other's count.
    virtual CDrawObj* CopyFrom(const CDrawObj* pOther);
    virtual int HitHandle(const POINT& point);
    virtual bool IntersectsRect(const RECT& rect);
    virtual bool HitTest(const POINT& point);
    virtual void MoveHandle(int nIndex, const POINT& delta);
    virtual void Offset(const POINT& delta);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual void DrawHandlesScaled(CDC* pDC, int num, int den);
    virtual void DrawHandles(CDC* pDC);
    // Creation events: DRAW_CREATE_DONE, DRAW_CREATE_CONTINUE or DRAW_CREATE_DISCARD.
    virtual int OnCreateRButtonUp(const POINT& point);
    virtual int OnCreateRButtonDown(const POINT& point);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    // The 8 handles of a rectangle whose corners are taken as given.
    virtual void SetBounds(const RECT& rect);
    virtual void SetText(LPCSTR lpszText);
    virtual void SetFont(const LOGFONTA& lf);
    virtual void SetColor(COLORREF cr);
    virtual void SetPenWidth(BYTE nWidth);
    virtual void SetPenStyle(BYTE nStyle);
    virtual void SetFillMode(BYTE nMode);
    virtual DWORD GetObjectId();
    virtual DrawObjType GetType();
    virtual CString GetText();
    virtual void GetFont(LOGFONTA& lf);
    virtual COLORREF GetColor();
    // Rebuilds the object from a byte image; an image of the wrong length leaves it unchanged.
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    // Capacity 0: the image size. Otherwise the size written, 0 when the buffer is missing or too small or
    // there are no points.
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);
    virtual int GetHandleCursor(int nIndex);
    // The area to repaint after a change: the bounds where the object was last drawn (as of the last call,
    // or before its first change) and its bounds now, inflated by 10.
    virtual void GetInvalidRect(RECT& rect);
    // Bounds inflated by 1; nothing is written without points.
    virtual void GetBoundRect(RECT& rect);

    // Read-only views for the drawing code, the view and the tests.
    UINT GetPointCount() const { return m_nPoints; }
    const POINT* GetPoints() const { return m_pPoints; }
    BYTE GetPenWidth() const { return m_nPenWidth; }
    BYTE GetPenStyle() const { return m_nPenStyle; }
    BYTE GetFillMode() const { return m_nFillMode; }
    BOOL IsCreating() const { return m_bCreating != 0; }

protected:
    // Replaces the points by a new array of nCapacity points (at least nCount), NULL count when that fails.
    bool AllocPoints(UINT nCount, UINT nCapacity);
    void FreePoints();
    // Before a change: an object whose repaint area was never asked for (read from a record or a document,
    // drawn only with its page) notes its bounds as they are, where it was drawn.
    void NoteAreaBeforeChange();
    // Rebuilds handles 1, 2, 3, 5, 6, 7 from the corners in points 0 and 4.
    void RebuildHandles();
    bool HasHandles() const { return m_nPoints >= DRAW_HANDLE_COUNT && m_pPoints != NULL; }
    // The normalised rectangle of points 0 and 4 (handles required).
    CRect GetCornerRect() const;
    // The rectangle readers and writers shared by the rectangle kinds and the text.
    bool IsOutlineRectType() const;
    bool IsFilledRectType() const;
    // Pen of the object's style, width and colour (width scaled); FALSE when the style is not drawable.
    BOOL CreateObjectPen(CPen& pen, int num, int den) const;

    // Two-point kinds (line, arrow).
    bool SegmentIntersectsRect(const RECT& rect);
    bool SegmentHitTest(const POINT& point);
    void SegmentBoundRect(RECT& rect);
    int SegmentLButtonDown(const POINT& point);
    int SegmentMouseMove(const POINT& point);
    int SegmentLButtonUp(const POINT& point);
    void SegmentReadBlob(const BYTE* pBlob, UINT nLength);
    UINT SegmentWriteBlob(BYTE* pBuffer, UINT nCapacity);

    // Point-list kinds (polygon, pen, pencil). bSpare keeps room for one point more than the count.
    bool PolyIntersectsRect(const RECT& rect);
    void PolyBoundRect(RECT& rect);
    int PolyLButtonDown(const POINT& point, bool bSpare);
    int PolyMouseMove(const POINT& point);
    int PolyRButtonDown(const POINT& point);
    void PolyReadBlob(const BYTE* pBlob, UINT nLength, bool bSpare);
    UINT PolyWriteBlob(BYTE* pBuffer, UINT nCapacity);
    // Grows the array by 10 points, keeping the points; false when no memory.
    bool GrowPoints();

    // Drawing shared by the kinds.
    enum FilledShape
    {
        SHAPE_RECTANGLE,
        SHAPE_ROUNDRECT,
        SHAPE_ELLIPSE
    };
    void PaintFilledShape(CDC* pDC, int num, int den, FilledShape nShape);
    void PaintPolyline(CDC* pDC, int num, int den, bool bScaled, bool bClosed);

    RECT m_rcLast; // bounds as of the last repaint area asked for; empty before that
    DWORD m_dwObjectId;
    DWORD m_dwType;
    LOGFONTA m_lf;
    COLORREF m_crColor;
    BYTE m_nPenWidth;
    BYTE m_nPenStyle;
    BYTE m_nFillMode;
    CString m_strText;
    UINT m_nPoints;
    POINT* m_pPoints;
    UINT m_nCapacity; // points the array holds; polygon, pen and pencil grow it while they are entered
    int m_bCreating;
    DWORD m_bAtLimit; // a pencil stroke ended at its point limit
};
