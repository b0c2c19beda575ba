// Draw objects: byte images per kind against the layouts, images of the wrong length, handles and their
// cursors, hit tests, repaint areas and the creation protocol of every kind.
#include "WBTestFiles.h"

#include "DrawGeometry.h"
#include "DrawObjFactory.h"
#include "IconObj.h"
#include "PencilObj.h"
#include "PolyObj.h"
#include "TextObj.h"

#include <afxcoll.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Each object from the factory is owned here and deleted when the test's scope ends, so an early
// ASSERT return leaks nothing.
typedef std::unique_ptr<CDrawObj> ObjPtr;

// Returns null for kinds the factory does not make; the test further down gets null for DRAW_NONE
// and for the value 14. The default id 7 only matters where a test reads the id back.
ObjPtr Make(DrawObjType nType, DWORD dwId = 7)
{
    return ObjPtr(CreateDrawObj(nType, dwId));
}

// Uses the two-call protocol: WriteBlob(NULL, 0) reports the size, then a buffer of exactly that
// size is filled. The second call must return the same count, or the reported size and the written
// image disagree.
std::vector<BYTE> Image(CDrawObj& obj)
{
    UINT n = obj.WriteBlob(NULL, 0);
    std::vector<BYTE> v(n);
    // An object without points reports 0, so nothing is written and the empty vector is compared
    // as it is.
    if (n != 0)
    {
        EXPECT_EQ(n, obj.WriteBlob(v.data(), n));
    }
    return v;
}

// The structure is zeroed first so every byte of the font in an image is known and images compare
// byte for byte. strcpy gives no bound, so face names must stay shorter than LF_FACESIZE.
LOGFONTA TestFont(const char* face, LONG height)
{
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWeight = 700;
    lf.lfCharSet = GB2312_CHARSET;
    strcpy(lf.lfFaceName, face);
    return lf;
}

// Images written from the layouts, one per kind, with values that survive reading (normalised corners).
Bytes OutlineImage(COLORREF cr, BYTE style, BYTE width, LONG x0, LONG y0, LONG x1, LONG y1)
{
    // 22 bytes: 4 of colour, 1 of pen style, 1 of width and four 32-bit coordinates.
    return Bytes().u32(cr).u8(style).u8(width).i32(x0).i32(y0).i32(x1).i32(y1);
}

Bytes FilledImage(COLORREF cr, BYTE fill, LONG x0, LONG y0, LONG x4, LONG y4)
{
    // 21 bytes: 4 of colour, 1 of fill mode and four 32-bit coordinates, one byte fewer than the
    // outlined layout, which the wrong-length test relies on.
    return Bytes().u32(cr).u8(fill).i32(x0).i32(y0).i32(x4).i32(y4);
}

Bytes PolyImage(COLORREF cr, BYTE style, BYTE width, const std::vector<POINT>& pts)
{
    // A 10-byte head (colour, style, width, 32-bit count) and then 8 bytes per point, so 10 + 8n
    // in all; three points give 34 bytes.
    Bytes b;
    b.u32(cr).u8(style).u8(width).u32((DWORD)pts.size());
    for (const POINT& p : pts)
        b.i32(p.x).i32(p.y);
    return b;
}

Bytes TextImage(COLORREF cr, const LOGFONTA& lf, LONG x0, LONG y0, LONG x4, LONG y4, const std::string& text,
                int nLenField = -1)
{
    // 82 fixed bytes (4 of colour, 60 of LOGFONTA, 2 of length, 16 of rectangle) and then the text
    // with no terminator. A non-negative nLenField writes a length that disagrees with the text
    // that follows.
    Bytes b;
    b.u32(cr).raw(&lf, sizeof lf).u16((WORD)(nLenField >= 0 ? nLenField : (int)text.size()));
    b.i32(x0).i32(y0).i32(x4).i32(y4).raw(text.data(), text.size());
    return b;
}

Bytes IconImage(DWORD id, LONG x, LONG y)
{
    // 12 bytes: the icon id and one position. Reading it puts point 0 at (x - 32, y - 15) and
    // point 4 at (x, y + 17); for (50, 60) that is (18, 45) and (50, 77).
    return Bytes().u32(id).i32(x).i32(y);
}

// Image a and image b of a kind differ in every field, so reading b after a shows that every field
// is replaced.
struct KindImages
{
    DrawObjType nType;
    Bytes a, b; // two different valid images of the kind
};

// Rectangle and filled corners are given normalised so the image read back equals the one written.
// Line corners keep their order, so the second line image runs from (5, 5) back to (-7, 8).
std::vector<KindImages> AllKinds()
{
    std::vector<KindImages> k;
    for (DrawObjType t : {DRAW_LINE, DRAW_ARROW})
        k.push_back(
            {t, OutlineImage(0x00112233, 2, 3, 10, -20, 300, 400), OutlineImage(0xFF, 0, 1, 5, 5, -7, 8)});
    for (DrawObjType t : {DRAW_RECT, DRAW_ROUNDRECT, DRAW_ELLIPSE})
        k.push_back(
            {t, OutlineImage(0x00112233, 1, 4, -10, 20, 300, 400), OutlineImage(0xFF, 0, 1, 0, 0, 7, 8)});
    for (DrawObjType t : {DRAW_RECTFILL, DRAW_ROUNDRECTFILL, DRAW_ELLIPSEFILL})
        k.push_back({t, FilledImage(0x00445566, 4, 5, 6, 70, 80), FilledImage(0xFF00, 0, 1, 2, 3, 4)});
    // Polygon, pen and pencil share the 10 + 8n layout.
    for (DrawObjType t : {DRAW_POLY, DRAW_PEN, DRAW_PENCIL})
        k.push_back({t, PolyImage(0x00ABCDEF, 1, 2, {{1, 2}, {-30, 40}, {500, 600}}),
                     PolyImage(0x10, 0, 5, {{9, 9}, {8, 8}})});
    k.push_back({DRAW_TEXT, TextImage(0x00123456, TestFont("Arial", 20), 10, 20, 110, 64, "ab\r\ncd"),
                 TextImage(0x00654321, TestFont("Tahoma", 30), 1, 2, 3, 4, "xyz")});
    k.push_back({DRAW_ICON, IconImage(102, 50, 60), IconImage(103, -5, 7)});
    return k;
}
} // namespace

// Reading a fresh image over an earlier one must leave nothing of the earlier image behind.
TEST(DrawObjImage, EveryKindWritesBackTheImageItRead)
{
    for (const KindImages& k : AllKinds())
    {
        SCOPED_TRACE(k.nType);
        ObjPtr obj = Make(k.nType);
        ASSERT_TRUE(obj);
        EXPECT_EQ(k.nType, obj->GetType());
        obj->ReadBlob(k.a.data(), k.a.size());
        // The size query must match before the bytes are compared.
        EXPECT_EQ(k.a.size(), obj->WriteBlob(NULL, 0));
        EXPECT_EQ(k.a.v, Image(*obj));
        obj->ReadBlob(k.b.data(), k.b.size());
        EXPECT_EQ(k.b.v, Image(*obj));
    }
}

TEST(DrawObjImage, FieldsReadFromTheLayouts)
{
    ObjPtr line = Make(DRAW_LINE);
    Bytes img = OutlineImage(0x00112233, 2, 3, 10, -20, 300, 400);
    line->ReadBlob(img.data(), img.size());
    EXPECT_EQ(0x00112233u, line->GetColor());
    EXPECT_EQ(2, line->GetPenStyle());
    EXPECT_EQ(3, line->GetPenWidth());
    ASSERT_EQ(2u, line->GetPointCount());
    EXPECT_EQ(-20, line->GetPoints()[0].y);
    EXPECT_EQ(300, line->GetPoints()[1].x);

    // Rectangle kinds normalise the corners and rebuild the 8 handles.
    ObjPtr rect = Make(DRAW_RECT);
    // The corners are given as (100, 80) and (10, 20). Reading normalises them to (10, 20) and
    // (100, 80) and rebuilds the handles clockwise from the top-left: the middle ones sit at x =
    // 10 + 90 / 2 = 55 and y = 20 + 60 / 2 = 50.
    img = OutlineImage(1, 0, 1, 100, 80, 10, 20);
    rect->ReadBlob(img.data(), img.size());
    ASSERT_EQ(8u, rect->GetPointCount());
    const POINT expect[8] = {{10, 20},  {55, 20}, {100, 20}, {100, 50},
                             {100, 80}, {55, 80}, {10, 80},  {10, 50}};
    for (int i = 0; i < 8; i++)
    {
        EXPECT_EQ(expect[i].x, rect->GetPoints()[i].x) << i;
        EXPECT_EQ(expect[i].y, rect->GetPoints()[i].y) << i;
    }

    ObjPtr fill = Make(DRAW_ELLIPSEFILL);
    img = FilledImage(0x00445566, 6, 5, 6, 70, 80);
    fill->ReadBlob(img.data(), img.size());
    EXPECT_EQ(6, fill->GetFillMode());

    ObjPtr icon = Make(DRAW_ICON);
    img = IconImage(102, 50, 60);
    icon->ReadBlob(img.data(), img.size());
    // The cast relies on the factory making a CIconObj for DRAW_ICON, which the first test checks
    // through GetType.
    CIconObj* pIcon = static_cast<CIconObj*>(icon.get());
    EXPECT_EQ(102u, pIcon->GetIconId());
    EXPECT_EQ(18, pIcon->GetPoints()[0].x); // (x - 32, y - 15)
    EXPECT_EQ(45, pIcon->GetPoints()[0].y);
    // Point 4 is (x, y + 17): 50 and 77 for the position (50, 60).
    EXPECT_EQ(50, pIcon->GetPoints()[4].x);
    EXPECT_EQ(77, pIcon->GetPoints()[4].y);

    ObjPtr poly = Make(DRAW_POLY);
    img = PolyImage(3, 1, 2, {{1, 2}, {3, 4}, {5, 6}});
    poly->ReadBlob(img.data(), img.size());
    // Three points in 34 bytes, since 10 + 8 * 3 = 34.
    EXPECT_EQ(3u, poly->GetPointCount());
}

TEST(DrawObjImage, ImagesOfTheWrongLengthChangeNothing)
{
    for (const KindImages& k : AllKinds())
    {
        // Polygon, pen and pencil take their pen from any image of 10 bytes or more (tested below).
        if (k.nType == DRAW_POLY || k.nType == DRAW_PEN || k.nType == DRAW_PENCIL)
            continue;
        SCOPED_TRACE(k.nType);
        ObjPtr obj = Make(k.nType);
        obj->ReadBlob(k.a.data(), k.a.size());
        std::vector<BYTE> before = Image(*obj);
        COLORREF crBefore = obj->GetColor();

        // One byte past b: a kind with a fixed length must refuse it and keep image a.
        Bytes longer = k.b;
        longer.u8(0);
        obj->ReadBlob(longer.data(), longer.size());
        if (k.nType !=
            DRAW_TEXT) // a text takes colour, font and rectangle from any image of 82 bytes or more
        {
            EXPECT_EQ(before, Image(*obj));
        }
        // Image a is read again so the text kind, which took part of the longer image, starts from
        // the same state as the other kinds.
        obj->ReadBlob(k.a.data(), k.a.size());
        // One byte short of b.
        obj->ReadBlob(k.b.data(), k.b.size() - 1);
        if (k.nType != DRAW_TEXT)
        {
            EXPECT_EQ(before, Image(*obj));
        }
        // Neither a zero length with a buffer nor a null buffer with a length may change the
        // object.
        obj->ReadBlob(k.b.data(), 0);
        obj->ReadBlob(NULL, k.b.size());
        if (k.nType != DRAW_TEXT)
        {
            EXPECT_EQ(before, Image(*obj));
            EXPECT_EQ(crBefore, obj->GetColor());
        }
    }

    // An outlined rectangle's 22 bytes given to a filled one, and the other way round.
    ObjPtr filled = Make(DRAW_RECTFILL), outlined = Make(DRAW_RECT);
    // f is 21 bytes and o is 22, so each object gets an image one byte off its own layout, refuses
    // it and writes back its own image unchanged.
    Bytes f = FilledImage(1, 1, 1, 1, 2, 2), o = OutlineImage(2, 0, 1, 3, 3, 4, 4);
    filled->ReadBlob(f.data(), f.size());
    outlined->ReadBlob(o.data(), o.size());
    filled->ReadBlob(o.data(), o.size());
    outlined->ReadBlob(f.data(), f.size());
    EXPECT_EQ(f.v, Image(*filled));
    EXPECT_EQ(o.v, Image(*outlined));
}

// An image of 10 bytes or more gives colour, pen style and width; only the points need the length to match
// the count (10 + 8n), else they stay as they were.
TEST(DrawObjImage, PolylineKindsTakeTheirPenFromAnyImageOfTenBytes)
{
    // The 10-byte head with colour 0x00C0FFEE, style 3 and width 7, shared by all cases but the
    // first.
    const Bytes head = Bytes().u32(0x00C0FFEE).u8(3).u8(7);
    const struct
    {
        const char* name;
        Bytes image;
        bool bPen; // colour, style and width taken
    } cases[] = {
        {"9 bytes", Bytes().u32(0x00C0FFEE).u8(3).u8(7).u8(0).u8(0).u8(0), false},
        {"the head alone, count 1", Bytes(head).u32(1), true},
        {"count 2, one point", Bytes(head).u32(2).i32(70).i32(80), true},
        {"count 1, a byte more", Bytes(head).u32(1).i32(70).i32(80).u8(0), true},
        {"count 1, a byte less", Bytes(head).u32(1).i32(70).u8(0).u8(0).u8(0), true},
    };
    for (DrawObjType t : {DRAW_POLY, DRAW_PEN, DRAW_PENCIL})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(t);
            SCOPED_TRACE(c.name);
            ObjPtr obj = Make(t);
            // The starting state is three points with colour 0x00ABCDEF, style 1 and width 2. A
            // case that takes no pen must leave these values, and no case may touch the points.
            Bytes before = PolyImage(0x00ABCDEF, 1, 2, {{1, 2}, {-30, 40}, {500, 600}});
            obj->ReadBlob(before.data(), before.size());
            obj->ReadBlob(c.image.data(), c.image.size());
            EXPECT_EQ(c.bPen ? 0x00C0FFEEu : 0x00ABCDEFu, obj->GetColor());
            EXPECT_EQ(c.bPen ? 3 : 1, obj->GetPenStyle());
            EXPECT_EQ(c.bPen ? 7 : 2, obj->GetPenWidth());
            ASSERT_EQ(3u, obj->GetPointCount()) << "the points stay";
            EXPECT_EQ(-30, obj->GetPoints()[1].x);
            EXPECT_EQ(600, obj->GetPoints()[2].y);
        }
}

TEST(DrawObjImage, PointCountsThatWrapAreRefused)
{
    for (DrawObjType t : {DRAW_POLY, DRAW_PEN, DRAW_PENCIL})
    {
        SCOPED_TRACE(t);
        ObjPtr obj = Make(t);
        Bytes good = PolyImage(5, 0, 1, {{1, 1}, {2, 2}});
        obj->ReadBlob(good.data(), good.size());
        // 10 + 8n wraps to 10 and to 18 in 32 bits.
        Bytes wrap0 = Bytes().u32(9).u8(0).u8(1).u32(0x20000000);
        Bytes wrap1 = Bytes().u32(9).u8(0).u8(1).u32(0x20000001).i32(1).i32(2);
        // 0xFFFFFFFF * 8 + 10 wraps to 2, which matches no length.
        Bytes huge = Bytes().u32(9).u8(0).u8(1).u32(0xFFFFFFFF).i32(1).i32(2);
        for (const Bytes* b : {&wrap0, &wrap1, &huge})
        {
            obj->ReadBlob(b->data(), b->size());
            EXPECT_EQ(2u, obj->GetPointCount());
            EXPECT_EQ(9u, obj->GetColor()) << "the pen comes from the head, the points stay";
        }
        // An empty point list is a valid image.
        Bytes empty = PolyImage(6, 0, 1, {});
        obj->ReadBlob(empty.data(), empty.size());
        EXPECT_EQ(0u, obj->GetPointCount());
        EXPECT_EQ(6u, obj->GetColor());
    }
}

TEST(DrawObjImage, TextLengthsAndFaceName)
{
    LOGFONTA lf = TestFont("Arial", 20);
    ObjPtr text = Make(DRAW_TEXT);
    // Five characters of text in 87 bytes (82 + 5).
    Bytes a = TextImage(1, lf, 0, 0, 10, 10, "hello");
    text->ReadBlob(a.data(), a.size());
    EXPECT_STREQ("hello", (LPCSTR)text->GetText());

    // A len field that disagrees: colour, font and rectangle are taken, the text stays.
    Bytes b = TextImage(2, TestFont("Tahoma", 9), 5, 6, 50, 60, "other", 4);
    text->ReadBlob(b.data(), b.size());
    EXPECT_EQ(2u, text->GetColor());
    LOGFONTA got;
    text->GetFont(got);
    EXPECT_STREQ("Tahoma", got.lfFaceName);
    // Point 4's x comes from x4, the third coordinate of the image.
    EXPECT_EQ(50, text->GetPoints()[4].x);
    EXPECT_STREQ("hello", (LPCSTR)text->GetText());

    // 259 bytes survive writing and reading, 260 do not.
    for (int n : {259, 260})
    {
        SCOPED_TRACE(n);
        ObjPtr t1 = Make(DRAW_TEXT), t2 = Make(DRAW_TEXT);
        t1->ReadBlob(a.data(), a.size());
        std::string s(n, 'q');
        t1->SetText(s.c_str());
        std::vector<BYTE> img = Image(*t1);
        EXPECT_EQ(82u + n, img.size());
        t2->ReadBlob(img.data(), (UINT)img.size());
        // GetText() is compared with the C string, so the check holds only when the whole text was
        // read back.
        EXPECT_EQ(n == 259, t2->GetText() == s.c_str());
    }

    // A face name without a terminator is cut within its array.
    Bytes c = TextImage(3, lf, 0, 0, 10, 10, "x");
    // The 4 colour bytes come before the LOGFONTA in the image, so this fills the whole face array
    // with 'F' and leaves no terminator. Reading keeps LF_FACESIZE - 1 characters.
    memset(c.v.data() + 4 + offsetof(LOGFONTA, lfFaceName), 'F', LF_FACESIZE);
    text->ReadBlob(c.data(), c.size());
    text->GetFont(got);
    EXPECT_EQ(LF_FACESIZE - 1, (int)strlen(got.lfFaceName));
}

TEST(DrawObjImage, WriteBlobSizesAndSmallBuffers)
{
    for (const KindImages& k : AllKinds())
    {
        SCOPED_TRACE(k.nType);
        ObjPtr obj = Make(k.nType);
        // Without points an object writes an empty image but still reports its size.
        std::vector<BYTE> buf(512, 0xEE);
        // A fresh object has no points, so it writes nothing even into a large buffer.
        EXPECT_EQ(0u, obj->WriteBlob(buf.data(), (UINT)buf.size()));
        obj->ReadBlob(k.a.data(), k.a.size());
        UINT n = obj->WriteBlob(NULL, 0);
        EXPECT_EQ(k.a.size(), n);
        // A null buffer with a size writes nothing and returns 0; only NULL with 0 is a size
        // query.
        EXPECT_EQ(0u, obj->WriteBlob(NULL, n));
        // One byte too few returns 0 and leaves the buffer as it was, not partly filled.
        EXPECT_EQ(0u, obj->WriteBlob(buf.data(), n - 1));
        EXPECT_EQ(std::vector<BYTE>(512, 0xEE), buf) << "nothing written";
    }
    // A default-constructed base object, which writes no image.
    CDrawObj base;
    EXPECT_EQ(0u, base.WriteBlob(NULL, 0)) << "the base writes no image for a type outside 3-8";
}

TEST(DrawObj, DynamicCreationGivesIdMinusOne)
{
    // Each name must be registered for creation by name with schema 0, must be recognised as a
    // draw class, and must come out with the id (DWORD)-1.
    for (const char* name : {"CDrawObj", "CLineObj", "CArrowObj", "CRectObj", "CRectfillObj", "CRoundrectObj",
                             "CRoundrectfillObj", "CEllipseObj", "CEllipsefillObj", "CPolyObj", "CTextObj",
                             "CPenObj", "CPencilObj", "CIconObj"})
    {
        SCOPED_TRACE(name);
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, pClass);
        EXPECT_EQ(0u, pClass->m_wSchema);
        EXPECT_TRUE(IsDrawObjClass(pClass));
        std::unique_ptr<CObject> obj(pClass->CreateObject());
        EXPECT_EQ((DWORD)-1, static_cast<CDrawObj*>(obj.get())->GetObjectId());
    }
    // A runtime class outside the draw classes is refused.
    EXPECT_FALSE(IsDrawObjClass(RUNTIME_CLASS(CObList)));
    EXPECT_EQ(nullptr, CreateDrawObj(DRAW_NONE, 1));
    EXPECT_EQ(nullptr, CreateDrawObj((DrawObjType)14, 1));
}

TEST(DrawObjHandles, DraggingHandlesOfARectangle)
{
    struct Case
    {
        int nHandle;
        POINT delta;
        RECT corners; // points 0 and 4 afterwards
    };
    // Handles are numbered clockwise from the top-left, as in the normalised layout above. A
    // corner handle moves two sides and a middle handle moves one. Handle 0 moved by (200, 100)
    // lands at (210, 120), past corner 4 at (110, 70), and the points are not swapped. Handles 8
    // and -1 change nothing.
    const Case cases[] = {
        {1, {10, 10}, {10, 30, 110, 70}},     // top-middle: the top only
        {5, {10, 10}, {10, 20, 110, 80}},     // bottom-middle: the bottom only
        {3, {10, 10}, {10, 20, 120, 70}},     // right-middle: the right only
        {7, {-5, 3}, {5, 20, 110, 70}},       // left-middle: the left only
        {2, {4, -6}, {10, 14, 114, 70}},      // top-right: top and right
        {6, {-4, 6}, {6, 20, 110, 76}},       // bottom-left: left and bottom
        {0, {200, 100}, {210, 120, 110, 70}}, // corner 0 past corner 4
        {4, {1, 2}, {10, 20, 111, 72}},       {8, {1, 1}, {10, 20, 110, 70}}, // no such handle
        {-1, {1, 1}, {10, 20, 110, 70}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nHandle);
        ObjPtr rect = Make(DRAW_RECT);
        // The rectangle runs from (10, 20) to (110, 70), so every case starts from the same
        // corners.
        rect->SetBounds(CRect(10, 20, 110, 70));
        rect->MoveHandle(c.nHandle, c.delta);
        const POINT* p = rect->GetPoints();
        EXPECT_EQ(c.corners.left, p[0].x);
        EXPECT_EQ(c.corners.top, p[0].y);
        EXPECT_EQ(c.corners.right, p[4].x);
        EXPECT_EQ(c.corners.bottom, p[4].y);
        // The middle handles follow the corners.
        EXPECT_EQ(p[0].x + (p[4].x - p[0].x) / 2, p[1].x);
        EXPECT_EQ(p[0].y + (p[4].y - p[0].y) / 2, p[3].y);
    }

    // After corner 0 went past corner 4 the bounds stay normalised and the diagonal cursors swap.
    ObjPtr rect = Make(DRAW_RECT);
    rect->SetBounds(CRect(10, 20, 110, 70));
    EXPECT_EQ(DRAW_CURSOR_NWSE, rect->GetHandleCursor(0));
    EXPECT_EQ(DRAW_CURSOR_NESW, rect->GetHandleCursor(2));
    EXPECT_EQ(DRAW_CURSOR_NS, rect->GetHandleCursor(1));
    EXPECT_EQ(DRAW_CURSOR_WE, rect->GetHandleCursor(7));
    // Point 0 becomes (210, 20) and point 4 stays at (110, 70). Handle 0 now sits at the
    // top-right, so its cursor turns NESW, and handle 6 at (210, 70) is the bottom-right, so its
    // cursor turns NWSE.
    rect->MoveHandle(0, {200, 0}); // only across the right side
    EXPECT_EQ(DRAW_CURSOR_NESW, rect->GetHandleCursor(0));
    EXPECT_EQ(DRAW_CURSOR_NWSE, rect->GetHandleCursor(6));
    // The bounds are normalised to 110..210 and 20..70 and inflated by 1, giving (109, 19, 211,
    // 71).
    CRect bounds;
    rect->GetBoundRect(bounds);
    EXPECT_EQ(CRect(109, 19, 211, 71), bounds);
    EXPECT_EQ(DRAW_CURSOR_ARROW, rect->GetHandleCursor(8));

    // A text's font height follows its rectangle.
    ObjPtr text = Make(DRAW_TEXT);
    // Moving the bottom-middle handle down 10 turns a height of 40 into 50, and the font height
    // becomes 50 with it.
    text->SetBounds(CRect(0, 0, 100, 40));
    text->MoveHandle(5, {0, 10});
    LOGFONTA lf;
    text->GetFont(lf);
    EXPECT_EQ(50, lf.lfHeight);

    // Lines move one point; icons do not move handles and never hit one.
    ObjPtr line = Make(DRAW_LINE);
    Bytes img = OutlineImage(0, 0, 1, 0, 0, 10, 10);
    line->ReadBlob(img.data(), img.size());
    // Handle 1 of a line is its second point, so (10, 10) moves to (15, 5).
    line->MoveHandle(1, {5, -5});
    EXPECT_EQ(15, line->GetPoints()[1].x);
    EXPECT_EQ(5, line->GetPoints()[1].y);
    EXPECT_EQ(DRAW_CURSOR_NWSE, line->GetHandleCursor(0));
    // (14, 9) is 1 left of point 1 and 4 below it and hits, while (20, 5) is 5 to the right and
    // misses.
    EXPECT_EQ(1, line->HitHandle({14, 9}));
    EXPECT_EQ(-1, line->HitHandle({20, 5})) << "the square ends before x + 5";
    // Built directly rather than through the factory. SetIcon at (50, 50) puts point 0 at x = 18,
    // and that x is still 18 after the handle move.
    CIconObj icon(1);
    icon.SetIcon(102, {50, 50});
    EXPECT_EQ(-1, icon.HitHandle(icon.GetPoints()[0]));
    icon.MoveHandle(0, {5, 5});
    EXPECT_EQ(18, icon.GetPoints()[0].x);
    EXPECT_EQ(DRAW_CURSOR_ARROW, icon.GetHandleCursor(0));
}

TEST(DrawObjHitTest, KindsAgainstPointsAndRectangles)
{
    ObjPtr rect = Make(DRAW_RECTFILL);
    // Inflated by 1 the bounds cover x from 9 up to but not including 51, so (9, 9) hits and (51,
    // 20) misses.
    rect->SetBounds(CRect(10, 10, 50, 30));
    EXPECT_TRUE(rect->HitTest({9, 9}));    // bounds are inflated by 1
    EXPECT_FALSE(rect->HitTest({51, 20})); // right edge exclusive
    // The first rectangle overlaps the corner region 45..50 by 25..30; the second starts at x =
    // 60, right of the bounds.
    EXPECT_TRUE(rect->IntersectsRect(CRect(45, 25, 100, 100)));
    EXPECT_FALSE(rect->IntersectsRect(CRect(60, 0, 100, 100)));

    ObjPtr line = Make(DRAW_LINE);
    Bytes img = OutlineImage(0, 0, 1, 0, 0, 100, 100);
    line->ReadBlob(img.data(), img.size());
    EXPECT_TRUE(line->HitTest({50, 50}));
    // Hits on a line go by distance from the segment, not by its bounding box alone.
    EXPECT_FALSE(line->HitTest({50, 10})) << "inside the bounds but far from the segment";
    EXPECT_TRUE(line->IntersectsRect(CRect(40, 40, 60, 60)));
    EXPECT_FALSE(line->IntersectsRect(CRect(70, 0, 100, 20)));

    ObjPtr poly = Make(DRAW_POLY);
    // A triangle whose slanted side runs along x + y = 100.
    img = PolyImage(0, 0, 1, {{0, 0}, {100, 0}, {0, 100}});
    poly->ReadBlob(img.data(), img.size());
    EXPECT_TRUE(poly->IntersectsRect(CRect(-5, -5, 200, 200))) << "wholly inside";
    EXPECT_TRUE(poly->IntersectsRect(CRect(10, 10, 20, 20)));
    // The box's nearest corner (80, 80) has x + y = 160, so it lies wholly past the slanted side.
    EXPECT_FALSE(poly->IntersectsRect(CRect(80, 80, 90, 90))) << "beyond the diagonal";

    // An object with no points hits nothing: no point, no rectangle and no handle.
    for (DrawObjType t : {DRAW_LINE, DRAW_RECT, DRAW_POLY, DRAW_TEXT, DRAW_ICON})
    {
        ObjPtr empty = Make(t);
        EXPECT_FALSE(empty->HitTest({0, 0})) << t;
        EXPECT_FALSE(empty->IntersectsRect(CRect(-10, -10, 10, 10))) << t;
        EXPECT_EQ(-1, empty->HitHandle({0, 0})) << t;
    }
}

TEST(DrawObj, InvalidRectCoversOldAndNewPositions)
{
    ObjPtr rect = Make(DRAW_RECT);
    // The bounds (100, 100, 200, 150) are inflated by 1 and then by 10, giving (89, 89, 211, 161).
    rect->SetBounds(CRect(100, 100, 200, 150));
    CRect r;
    rect->GetInvalidRect(r);
    EXPECT_EQ(CRect(89, 89, 211, 161), r) << "bounds inflated by 1, then by 10";
    // Each call covers the area remembered from the previous call as well as the current one, and
    // then remembers the current one. After moving 50 right the call spans 89..261; a second call
    // covers only the new place, 139..261.
    rect->Offset({50, 0});
    rect->GetInvalidRect(r);
    EXPECT_EQ(CRect(89, 89, 261, 161), r);
    rect->GetInvalidRect(r);
    EXPECT_EQ(CRect(139, 89, 261, 161), r);
}

// An object whose repaint area was never asked for (read from a record or a document, painted only with its
// page): its first change still repaints where it was drawn.
TEST(DrawObj, FirstChangeOfAnObjectReadFromItsImageCoversWhereItWas)
{
    struct Case
    {
        const char* name;
        bool bHandle; // else moved whole
        CRect expected;
    } cases[] = {
        {"moved", false, CRect(89, 89, 261, 161)},
        {"resized", true, CRect(89, 89, 231, 181)},
    };
    for (const Case& c : cases)
    {
        // The rectangle is read from an image and GetInvalidRect is never called before the
        // change.
        ObjPtr rect = Make(DRAW_RECT);
        Bytes img = OutlineImage(0, 0, 1, 100, 100, 200, 150);
        rect->ReadBlob(img.data(), (UINT)img.size());
        // Moving handle 4 by (20, 20) gives the bounds 100..220 by 100..170, or 89..231 by 89..181
        // once inflated; joined with the old 89..211 by 89..161 this is (89, 89, 231, 181).
        if (c.bHandle)
            rect->MoveHandle(4, {20, 20});
        else
            rect->Offset({50, 0});
        CRect r;
        rect->GetInvalidRect(r);
        EXPECT_EQ(c.expected, r) << c.name;
    }
}

TEST(DrawObj, CopyFromTakesEverythingButTheId)
{
    ObjPtr a = Make(DRAW_POLY, 1), b = Make(DRAW_LINE, 2);
    Bytes img = PolyImage(0x55, 3, 4, {{1, 1}, {5, 1}, {1, 5}});
    a->ReadBlob(img.data(), img.size());
    // b starts as a line and becomes a polygon with a's points, colour and type, but keeps its own
    // id 2.
    b->CopyFrom(a.get());
    EXPECT_EQ(2u, b->GetObjectId());
    EXPECT_EQ(DRAW_POLY, b->GetType());
    EXPECT_EQ(3u, b->GetPointCount());
    EXPECT_EQ(0x55u, b->GetColor());
}

namespace
{
// The mouse events that the creation tests feed to an object.
enum Event
{
    LDOWN,
    MOVE,
    LUP,
    RDOWN,
    RUP
};

// Calls the creation handler for the event and returns its result. RUP and any other value go to
// the right-button-up handler.
int Send(CDrawObj& obj, Event e, POINT pt)
{
    switch (e)
    {
    case LDOWN:
        return obj.OnCreateLButtonDown(pt);
    case MOVE:
        return obj.OnCreateMouseMove(pt);
    case LUP:
        return obj.OnCreateLButtonUp(pt);
    case RDOWN:
        return obj.OnCreateRButtonDown(pt);
    default:
        return obj.OnCreateRButtonUp(pt);
    }
}

// One event, where it happens and the result the handler must return.
struct Step
{
    Event e;
    POINT pt;
    int nResult;
};
} // namespace

TEST(DrawObjCreation, EveryKindFollowsItsProtocol)
{
    struct Case
    {
        const char* name;
        std::vector<DrawObjType> kinds;
        std::vector<Step> steps;
        UINT nPoints; // after the steps
    };
    // In these cases 0 means creation goes on and 1 means it has ended. The -1 results come with
    // events before a press, with the right button during a drag and with the right button on
    // icons, and the points stay as they were. Pencil points closer than the spacing shown in the
    // pencil test are dropped, so (3, 4) and the release at (21, 21) add nothing, leaving 3
    // points.
    const Case cases[] = {
        {"rectangle drag",
         {DRAW_RECT, DRAW_RECTFILL, DRAW_ROUNDRECT, DRAW_ROUNDRECTFILL, DRAW_ELLIPSE, DRAW_ELLIPSEFILL},
         {{LDOWN, {50, 50}, 0}, {LDOWN, {1, 1}, 0}, {MOVE, {10, 80}, 0}, {LUP, {10, 80}, 1}},
         8},
        {"rectangle click", {DRAW_RECT}, {{LDOWN, {5, 5}, 0}, {LUP, {5, 5}, 1}}, 8},
        {"rectangle events before a press", {DRAW_RECT}, {{MOVE, {5, 5}, -1}, {LUP, {5, 5}, -1}}, 0},
        {"rectangle right button",
         {DRAW_RECT, DRAW_ELLIPSE},
         {{LDOWN, {5, 5}, 0}, {MOVE, {9, 9}, 0}, {RDOWN, {9, 9}, -1}, {RUP, {9, 9}, -1}},
         8},
        {"line drag", {DRAW_LINE, DRAW_ARROW}, {{LDOWN, {0, 0}, 0}, {MOVE, {5, 5}, 0}, {LUP, {7, 9}, 1}}, 2},
        {"line before a press", {DRAW_LINE}, {{MOVE, {5, 5}, -1}, {LUP, {5, 5}, -1}}, 0},
        {"line right button", {DRAW_LINE, DRAW_ARROW}, {{LDOWN, {0, 0}, 0}, {RDOWN, {5, 5}, -1}}, 2},
        {"polygon first click only",
         {DRAW_POLY, DRAW_PEN},
         {{LDOWN, {0, 0}, 0}, {MOVE, {5, 5}, 0}, {RDOWN, {5, 5}, -1}},
         1},
        {"polygon two clicks",
         {DRAW_POLY, DRAW_PEN},
         {{LDOWN, {0, 0}, 0},
          {LUP, {0, 0}, 0},
          {LDOWN, {10, 0}, 0},
          {MOVE, {10, 10}, 0},
          {RDOWN, {10, 10}, 1}},
         2},
        {"polygon right up", {DRAW_POLY, DRAW_PEN}, {{LDOWN, {0, 0}, 0}, {RUP, {0, 0}, -1}}, 2},
        {"polygon right button when not entering", {DRAW_POLY}, {{RDOWN, {0, 0}, 1}}, 0},
        {"pencil stroke",
         {DRAW_PENCIL},
         {{LDOWN, {0, 0}, 0}, {MOVE, {3, 3}, 0}, {MOVE, {3, 4}, 0}, {MOVE, {20, 20}, 0}, {LUP, {21, 21}, 1}},
         3},
        {"pencil right button",
         {DRAW_PENCIL},
         {{LDOWN, {0, 0}, 0}, {RDOWN, {0, 0}, -1}, {RUP, {0, 0}, -1}},
         1},
        {"text",
         {DRAW_TEXT},
         {{LDOWN, {0, 0}, 1}, {MOVE, {0, 0}, 0}, {LUP, {0, 0}, 0}, {RDOWN, {0, 0}, 1}, {RUP, {0, 0}, 0}},
         0},
        {"icon",
         {DRAW_ICON},
         {{LDOWN, {0, 0}, 1}, {MOVE, {0, 0}, 1}, {LUP, {0, 0}, 1}, {RDOWN, {0, 0}, -1}, {RUP, {0, 0}, -1}},
         0},
    };
    for (const Case& c : cases)
        for (DrawObjType t : c.kinds)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(t);
            // A fresh object for each kind, so no state carries over from one case to the next.
            ObjPtr obj = Make(t);
            for (size_t i = 0; i < c.steps.size(); i++)
                EXPECT_EQ(c.steps[i].nResult, Send(*obj, c.steps[i].e, c.steps[i].pt)) << "step " << i;
            EXPECT_EQ(c.nPoints, obj->GetPointCount());
        }

    // A finished drag is the normalised rectangle; a click gives both corners at the click point.
    ObjPtr rect = Make(DRAW_RECT);
    rect->OnCreateLButtonDown({50, 50});
    rect->OnCreateMouseMove({10, 80});
    rect->OnCreateLButtonUp({10, 80});
    EXPECT_EQ(10, rect->GetPoints()[0].x);
    EXPECT_EQ(50, rect->GetPoints()[0].y);
    EXPECT_EQ(50, rect->GetPoints()[4].x);
    EXPECT_EQ(80, rect->GetPoints()[4].y);
    EXPECT_FALSE(rect->IsCreating());
}

TEST(DrawObjCreation, PolygonsGrowAndKeepTheirSparePoint)
{
    // Clicks at (i, 2i) for i from 1 to 25 follow the first click at (0, 0), with moves in between
    // that add no points. The right button ends creation with 26 points, and point i keeps its
    // click position.
    CPolyObj poly(1);
    poly.OnCreateLButtonDown({0, 0});
    for (int i = 1; i <= 25; i++)
    {
        poly.OnCreateLButtonDown({i, i * 2});
        poly.OnCreateMouseMove({i + 1, i});
    }
    EXPECT_EQ(1, poly.OnCreateRButtonDown({0, 0}));
    ASSERT_EQ(26u, poly.GetPointCount());
    EXPECT_EQ(25, poly.GetPoints()[25].x);
    EXPECT_EQ(50, poly.GetPoints()[25].y);
    EXPECT_EQ(7, poly.GetPoints()[7].x);
}

TEST(DrawObjCreation, PencilTakesFarPointsAndEndsAtItsLimitWithoutPrompting)
{
    // The stroke only reports its limit: the prompt is its view's, shown after the mouse handler.
    static int s_nPrompts = 0;
    // The static prompt hook is saved so it can be put back at the end, since other tests use the
    // same class. The counter is static because a lambda without captures is needed to convert to
    // the function pointer.
    CPencilObj::LimitPromptFunc pfnSaved = CPencilObj::s_pfnLimitPrompt;
    CPencilObj::s_pfnLimitPrompt = [] { s_nPrompts++; };
    CPencilObj pencil(1);
    pencil.OnCreateLButtonDown({0, 0});
    EXPECT_EQ(0, pencil.OnCreateMouseMove({2, 3})); // 5 away: not taken
    EXPECT_EQ(1u, pencil.GetPointCount());
    EXPECT_EQ(0, pencil.OnCreateMouseMove({3, 3})); // 6 away: taken
    EXPECT_EQ(2u, pencil.GetPointCount());
    // Each move is 6 further along x, so each one is taken: 449 more points after the first two,
    // 451 in all.
    for (int i = 2; i <= 450; i++)
        ASSERT_EQ(0, pencil.OnCreateMouseMove({i * 6, 0}));
    EXPECT_EQ(451u, pencil.GetPointCount());
    EXPECT_FALSE(pencil.ReachedLimit());
    // The move after the 451st point ends the stroke: it returns 1, sets ReachedLimit and ends
    // creation, all without calling the prompt hook.
    EXPECT_EQ(1, pencil.OnCreateMouseMove({9999, 0}));
    EXPECT_TRUE(pencil.ReachedLimit());
    EXPECT_FALSE(pencil.IsCreating());
    EXPECT_EQ(451u, pencil.GetPointCount()) << "the point that ended the stroke is not added";
    EXPECT_EQ(0, pencil.OnCreateMouseMove({9999, 50})) << "an ended stroke takes no more moves";
    EXPECT_EQ(451u, pencil.GetPointCount());
    EXPECT_EQ(0, s_nPrompts);
    CPencilObj::s_pfnLimitPrompt = pfnSaved;
}

TEST(DrawObjCreation, PencilLimitPromptIsTheProgramsPrompt)
{
    // The real prompt, answered by the modal hook: one modal prompt, no window left behind.
    static int s_nModal = 0;
    // The hook counts and answers only the stage before the prompt, setting IDOK and returning
    // TRUE. Every other stage returns FALSE. The counter is static for the same reason as in the
    // pencil test.
    AfxSetModalHook(
        [](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void*) -> BOOL {
            if (pRequest->nStage != afxModalBefore)
                return FALSE;
            s_nModal++;
            *pnResult = IDOK;
            return TRUE;
        },
        NULL);
    CPencilObj::ShowLimitPrompt();
    // The hook is removed so later modal requests are not answered by it.
    AfxSetModalHook(NULL, NULL);
    EXPECT_EQ(1, s_nModal);
}
