// The whiteboard document: golden .vwb bytes written from the format's tables, round trips, hostile files,
// blank, image and remote boards, object lists, ids and the small path helpers.
#include "WBTestFiles.h"

#include "DrawObjFactory.h"
#include "IconObj.h"
#include "RectfillObj.h"
#include "TextObj.h"
#include "WBDoc.h"
#include "WBUtil.h"

#include <SkinConfig.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
// Builds a 22-byte line image: a 4-byte value, two single bytes, then two points as four 32-bit
// values (x0, y0, x1, y1). The loaded object's second point therefore carries x1, which
// ReadsTheGoldenDocument checks with 70.
Bytes LineImage(LONG x0, LONG y0, LONG x1, LONG y1)
{
    return Bytes().u32(0x000000FF).u8(0).u8(2).i32(x0).i32(y0).i32(x1).i32(y1);
}

// One object's data after its class reference: type, id, image length, image.
Bytes ObjectData(BYTE nType, DWORD dwId, const Bytes& image)
{
    // The length field is the image's own size, so a LineImage always puts 22 here. Cases that
    // need a length disagreeing with the bytes behind it write the fields by hand instead.
    return Bytes().u8(nType).u32(dwId).u32(image.size()).add(image);
}

// Writes an MFC archive new-class record: the 0xFFFF tag, a zero word, the name's length as a
// word, and the name without a terminator. Later objects of that class use the short reference
// 0x8000 | index instead.
Bytes NewClass(const char* name)
{
    return Bytes().u16(0xFFFF).u16(0).u16((WORD)strlen(name)).str(name);
}

CDrawObj* MakeObj(DrawObjType t, DWORD id, const Bytes& image)
{
    // The factory sets the id. ReadBlob's result is not checked, so an image that does not fit
    // still yields an object.
    CDrawObj* p = CreateDrawObj(t, id);
    p->ReadBlob(image.data(), image.size());
    return p;
}

// Gives the ids in list order, or an empty vector when the page index is out of range. Callers can
// then compare a whole page with one EXPECT_EQ.
std::vector<DWORD> Ids(CWBDoc& doc, int nPage)
{
    std::vector<DWORD> ids;
    WBPage* pPage = doc.GetPage(nPage);
    if (pPage == NULL)
        return ids;
    for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
        ids.push_back(pPage->m_objects.GetNext(pos)->GetObjectId());
    return ids;
}

class WBDocTest : public testing::Test
{
protected:
    // Each test initialises COM and points the two globals at scratch directories, so loads, saves
    // and config reads stay inside them. TearDown restores both.
    void SetUp() override
    {
        CoInitialize(NULL);
        m_strSavedTemp = g_strWBTempDir;
        m_strSavedIni = g_strConfigIni;
        g_strWBTempDir = m_temp.Path();
        // Only the path is set here; the file exists only in tests that write it, such as
        // BlankBoardsFollowTheConfiguredPageLimit.
        g_strConfigIni = m_files.File("config.ini");
    }
    void TearDown() override
    {
        g_strWBTempDir = m_strSavedTemp;
        g_strConfigIni = m_strSavedIni;
        CoUninitialize();
    }
    // Loads a document from bytes.
    BOOL LoadBytes(CWBDoc& doc, const Bytes& bytes)
    {
        CString path = m_files.File("in.vwb");
        // Every call writes the same in.vwb, so a later Load of that path rereads the last bytes
        // given; LoadedImagesNeverShareAFile relies on this.
        WriteFileBytes(path, bytes.v);
        return doc.Load(path);
    }
    // The document's file as written by SaveAs.
    std::vector<BYTE> SavedBytes(CWBDoc& doc, BOOL bExpect = TRUE)
    {
        CString path = m_files.File("out.vwb");
        // The file is read back even when SaveAs returns FALSE, so a failed save yields whatever
        // out.vwb already holds.
        EXPECT_EQ(bExpect, doc.SaveAs(path));
        return ReadFileBytes(path);
    }

    // Extracted page images land here, so counting its entries tells how many image files a load
    // left.
    CScratchDir m_temp;  // the whiteboard temporary directory
    CScratchDir m_files; // documents and images of the test
    CString m_strSavedTemp, m_strSavedIni;
};

// Two pages: two lines on page 0 (the second names its class by the short reference), a filled rectangle
// and a line on page 1 (the counter goes on across the lists), a 3-byte image under page 0.
Bytes GoldenDocument()
{
    Bytes b;
    // The magic "WBDOC", then the page count as a 32-bit value.
    b.str("WBDOC").u32(2);
    // Page 0's object list opens with its count as a 16-bit word. A 0xFFFF there would announce a
    // 32-bit count instead, as the four-billion case shows.
    b.u16(2);
    b.add(NewClass("CLineObj"));                                                // class 1
    b.add(ObjectData(1, 0x11111111, LineImage(1, 2, 3, 4)));                    // object 2
    b.u16(0x8000 | 1).add(ObjectData(1, 0x22222222, LineImage(-5, 6, 70, 80))); // object 3
    // Reference numbers do not restart for page 1: its new class is index 4, and its line still
    // refers to class 1 from page 0's list.
    b.u16(2);
    b.add(NewClass("CRectfillObj"));                                                             // class 4
    b.add(ObjectData(4, 0x33333333, Bytes().u32(0xFF00).u8(3).i32(10).i32(20).i32(30).i32(40))); // object 5
    b.u16(0x8000 | 1).add(ObjectData(1, 0x44444444, LineImage(0, 0, 9, 9)));                     // object 6
    // Page images follow all object lists, one per page in order, each as a 32-bit length and its
    // bytes; a zero length means no image.
    b.u32(3).str("abc"); // page 0's image
    b.u32(0);            // page 1 has none
    return b;
}
} // namespace

TEST_F(WBDocTest, WritesTheGoldenDocument)
{
    CString strImage = m_files.File("page0.img");
    WriteFileBytes(strImage, {'a', 'b', 'c'});
    CWBDoc doc;
    // An all-zero file id with 0 images leaves every page without an image path, so the path set
    // next is the only image saved.
    BYTE id[16] = {0};
    ASSERT_TRUE(doc.InitRemote(2, 0, id));
    doc.GetPage(0)->m_strImagePath = strImage;
    doc.AddObj(0, MakeObj(DRAW_LINE, 0x11111111, LineImage(1, 2, 3, 4)));
    doc.AddObj(0, MakeObj(DRAW_LINE, 0x22222222, LineImage(-5, 6, 70, 80)));
    doc.AddObj(1,
               MakeObj(DRAW_RECTFILL, 0x33333333, Bytes().u32(0xFF00).u8(3).i32(10).i32(20).i32(30).i32(40)));
    doc.AddObj(1, MakeObj(DRAW_LINE, 0x44444444, LineImage(0, 0, 9, 9)));
    EXPECT_EQ(GoldenDocument().v, SavedBytes(doc));
    // The sum of the object images only: three 22-byte lines and one 21-byte filled rectangle make
    // 87. The 3-byte page image is not counted.
    EXPECT_EQ(22 + 22 + 21 + 22, doc.GetTotalBlobSize());
}

TEST_F(WBDocTest, ReadsTheGoldenDocument)
{
    CWBDoc doc;
    ASSERT_TRUE(LoadBytes(doc, GoldenDocument()));
    EXPECT_EQ(2, doc.GetPageCount());
    EXPECT_EQ((std::vector<DWORD>{0x11111111, 0x22222222}), Ids(doc, 0));
    EXPECT_EQ((std::vector<DWORD>{0x33333333, 0x44444444}), Ids(doc, 1));
    CDrawObj* pRect = doc.FindObj(1, 0x33333333);
    ASSERT_NE(nullptr, pRect);
    EXPECT_EQ(RUNTIME_CLASS(CRectfillObj), pRect->GetRuntimeClass());
    EXPECT_EQ(3, pRect->GetFillMode());
    // The second point holds x1 of LineImage(-5, 6, 70, 80).
    EXPECT_EQ(70, doc.FindObj(0, 0x22222222)->GetPoints()[1].x);
    // The image went into a new file of the temporary directory.
    EXPECT_TRUE(doc.HasCarriedImages());
    CString strImage = doc.GetPage(0)->m_strImagePath;
    // Position 0 means the extracted image's path begins with the scratch temporary directory.
    EXPECT_EQ(0, strImage.Find(m_temp.Path()));
    EXPECT_EQ((std::vector<BYTE>{'a', 'b', 'c'}), ReadFileBytes(strImage));
    EXPECT_TRUE(doc.GetPage(1)->m_strImagePath.IsEmpty());
    EXPECT_EQ(1, doc.GetImagePageCount());
    // "abc" is not a decodable picture, so the default width of 1050 stays.
    EXPECT_EQ(1050, doc.GetPageSize().cx) << "not a picture: the page size stays";
    EXPECT_EQ(4, doc.GetObjectCount());
}

TEST_F(WBDocTest, RoundTripKeepsIdsOrderAndOneImage)
{
    CString strBmp = m_files.File("page.bmp");
    WriteFileBytes(strBmp, MakeBmp(40, 20, RGB(10, 200, 30)));
    CWBDoc doc;
    BYTE id[16] = {1, 2, 3};
    ASSERT_TRUE(doc.InitRemote(3, 0, id));
    doc.GetPage(0)->m_strImagePath = strBmp;
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    strcpy(lf.lfFaceName, "Arial");
    std::vector<DWORD> ids;
    // DRAW_LINE appears twice, but each object gets its own id from NewObjectId, so the id list
    // can be compared in order after the load.
    for (DrawObjType t : {DRAW_LINE, DRAW_ARROW, DRAW_RECT, DRAW_ROUNDRECTFILL, DRAW_ELLIPSE, DRAW_POLY,
                          DRAW_TEXT, DRAW_PEN, DRAW_PENCIL, DRAW_ICON, DRAW_LINE})
    {
        CDrawObj* p = CreateDrawObj(t, NewObjectId());
        // The blue component is the type value, so objects of different types differ in color.
        p->SetColor(RGB(1, 2, (BYTE)t));
        p->SetFont(lf);
        // Every type gets a font and a two-line text; only the text object, at index 6 of this
        // list, is checked after the load.
        p->SetText("two\r\nlines");
        if (t == DRAW_ICON)
            static_cast<CIconObj*>(p)->SetIcon(102, {300, 200});
        else if (t == DRAW_POLY || t == DRAW_PEN || t == DRAW_PENCIL || t == DRAW_LINE || t == DRAW_ARROW)
        {
            // Every point-based type gets the same gesture: press, move, press, move, release,
            // then a right press. The points are 10,10, 50,70 and 90,20, whichever of these events
            // each type acts on.
            p->OnCreateLButtonDown({10, 10});
            p->OnCreateMouseMove({50, 70});
            p->OnCreateLButtonDown({50, 70});
            p->OnCreateMouseMove({90, 20});
            p->OnCreateLButtonUp({90, 20});
            p->OnCreateRButtonDown({90, 20});
        }
        else
            p->SetBounds(CRect(5, 6, 70 + t, 80));
        // Asked for its size with no buffer, each object must report a nonzero image, so none is
        // saved empty.
        ASSERT_GT(p->WriteBlob(NULL, 0), 0u);
        ids.push_back(p->GetObjectId());
        doc.AddObj(1, p);
    }
    std::vector<BYTE> saved = SavedBytes(doc);

    CWBDoc loaded;
    CString path = m_files.File("copy.vwb");
    WriteFileBytes(path, saved);
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(3, loaded.GetPageCount());
    EXPECT_TRUE(Ids(loaded, 0).empty());
    EXPECT_EQ(ids, Ids(loaded, 1));
    EXPECT_TRUE(Ids(loaded, 2).empty());
    EXPECT_FALSE(loaded.GetPage(0)->m_strImagePath.IsEmpty());
    EXPECT_TRUE(loaded.GetPage(1)->m_strImagePath.IsEmpty());
    EXPECT_TRUE(loaded.GetPage(2)->m_strImagePath.IsEmpty());
    // The saved document's image lives in m_files; only the loaded copy extracts into the
    // temporary directory, giving one file.
    EXPECT_EQ(1u, m_temp.List().size()) << "one image file";
    EXPECT_EQ(40, loaded.GetPageSize().cx) << "the page size comes from page 0's image";
    EXPECT_EQ(20, loaded.GetPageSize().cy);
    EXPECT_STREQ("two\r\nlines", (LPCSTR)loaded.FindObj(1, ids[6])->GetText());
    // Saved again, the document is the same byte for byte.
    EXPECT_EQ(saved, SavedBytes(loaded));
}

TEST_F(WBDocTest, HostileDocumentsAreRefusedOrReadSafely)
{
    // A well-formed CLineObj record with an object of id 7. Every case uses id 7, so the loop
    // below can tell that any object kept came from the file.
    Bytes line = NewClass("CLineObj").add(ObjectData(1, 7, LineImage(1, 2, 3, 4)));
    struct Case
    {
        const char* name;
        Bytes bytes;
        // The value Load must return.
        BOOL bResult;
        // The pages the document must hold after the load, whether it succeeded or not; the
        // truncated-list case keeps its single page.
        int nPages;
    };
    // For example, "negative page count" is 0xFFFFFFFE and loads with TRUE and no pages. "huge
    // page count" asks for 0x7FFFFFFF pages from a file of a few bytes and fails.
    const Case cases[] = {
        {"bad magic", Bytes().str("WBDOX").u32(1).u16(0).u32(0), FALSE, 0},
        {"cut inside the magic", Bytes().str("WBD"), FALSE, 0},
        {"no page count", Bytes().str("WBDOC").u16(1), FALSE, 0},
        {"page count 0", Bytes().str("WBDOC").u32(0), TRUE, 0},
        {"negative page count", Bytes().str("WBDOC").u32(0xFFFFFFFE), TRUE, 0},
        {"huge page count", Bytes().str("WBDOC").u32(0x7FFFFFFF).u16(0).u32(0), FALSE, 0},
        {"more pages than the file holds", Bytes().str("WBDOC").u32(100).fill(60, 0), FALSE, 0},
        {"truncated object list", Bytes().str("WBDOC").u32(1).u16(3).add(line), FALSE, 1},
        {"object cut inside its image",
         Bytes().str("WBDOC").u32(1).u16(1).add(NewClass("CLineObj")).u8(1).u32(7).u32(22).fill(10, 0), FALSE,
         1},
        {"unknown class",
         Bytes().str("WBDOC").u32(1).u16(1).add(NewClass("CNope")).u8(1).u32(7).u32(0).u32(0), FALSE, 1},
        {"serializable class that is not a draw object",
         Bytes().str("WBDOC").u32(1).u16(1).add(NewClass("CObList")).u16(0).u32(0), FALSE, 1},
        {"the same object twice", Bytes().str("WBDOC").u32(1).u16(2).add(line).u16(2).u32(0), FALSE, 1},
        {"a class reference to an object", Bytes().str("WBDOC").u32(1).u16(2).add(line).u16(0x8002).u32(0),
         FALSE, 1},
        {"image length 2 GB with nothing behind it",
         Bytes().str("WBDOC").u32(1).u16(0).u32(0x7FFFFFFF).str("xy"), TRUE, 1},
        {"image length 1 GB in a small file", Bytes().str("WBDOC").u32(1).u16(0).u32(0x40000000), TRUE, 1},
        {"object image of 4 GB in a small file",
         Bytes()
             .str("WBDOC")
             .u32(1)
             .u16(1)
             .add(NewClass("CPolyObj"))
             .u8(9)
             .u32(7)
             .u32(0xFFFFFFF0)
             .fill(40, 0),
         FALSE, 1},
        {"polygon count that wraps 32 bits",
         Bytes()
             .str("WBDOC")
             .u32(1)
             .u16(1)
             .add(NewClass("CPolyObj"))
             .u8(9)
             .u32(7)
             .u32(10)
             .u32(0xFF)
             .u8(0)
             .u8(1)
             .u32(0x20000000)
             .u32(0),
         TRUE, 1},
        {"class name of 65535 characters",
         Bytes().str("WBDOC").u32(1).u16(1).u16(0xFFFF).u16(0).u16(0xFFFF).fill(200, 'C'), FALSE, 1},
        {"object list count of 4 billion", Bytes().str("WBDOC").u32(1).u16(0xFFFF).u32(0xFFFFFFFF).add(line),
         FALSE, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWBDoc doc;
        EXPECT_EQ(c.bResult, LoadBytes(doc, c.bytes));
        EXPECT_EQ(c.nPages, doc.GetPageCount());
        // Whatever objects survive, on any page, must carry id 7.
        for (int i = 0; i < doc.GetPageCount(); i++)
            for (DWORD id : Ids(doc, i))
                EXPECT_EQ(7u, id);
    }
    // A polygon whose count wraps is read without points.
    CWBDoc doc;
    // cases[16] declares 0x20000000 points. At 8 bytes a point that is 2^32 bytes, which is 0 in
    // 32 bits, and the object still loads, with no points.
    ASSERT_TRUE(LoadBytes(doc, cases[16].bytes));
    ASSERT_NE(nullptr, doc.FindObj(0, 7));
    EXPECT_EQ(0u, doc.FindObj(0, 7)->GetPointCount());
    // The truncated list keeps the object read before the end.
    CWBDoc cut;
    // cases[7] announces three objects but holds only one.
    EXPECT_FALSE(LoadBytes(cut, cases[7].bytes));
    EXPECT_EQ(1u, Ids(cut, 0).size());
}

TEST_F(WBDocTest, ImagesOfEveryKindOneByteOffLeaveTheObjectEmpty)
{
    struct Kind
    {
        const char* cls;
        BYTE nType;
        UINT nSize;
    };
    // nSize is each class's exact image size. For the point-based classes, 18 is 4+1+1 bytes, a
    // 4-byte count and one 8-byte point.
    const Kind kinds[] = {{"CLineObj", 1, 22},     {"CArrowObj", 2, 22},       {"CRectObj", 3, 22},
                          {"CRectfillObj", 4, 21}, {"CRoundrectObj", 5, 22},   {"CRoundrectfillObj", 6, 21},
                          {"CEllipseObj", 7, 22},  {"CEllipsefillObj", 8, 21}, {"CPolyObj", 9, 18},
                          {"CPenObj", 11, 18},     {"CPencilObj", 12, 18},     {"CIconObj", 13, 12}};
    for (const Kind& k : kinds)
        for (int nDelta : {-1, +1})
        {
            SCOPED_TRACE(k.cls);
            SCOPED_TRACE(nDelta);
            // One byte short of, or one byte past, the exact size.
            UINT n = k.nSize + nDelta;
            Bytes image;
            image.fill(n, 0);
            // For the point-based kinds the byte at offset 6 begins the 32-bit point count.
            // Setting it to 1 leaves the length as the only fault; the icon (13) has no count.
            if (k.nType >= 9 && k.nType != 13)
                image.v[6] = 1; // one point
            Bytes b;
            // The trailing zero is page 0's image length.
            b.str("WBDOC").u32(1).u16(1).add(NewClass(k.cls)).u8(k.nType).u32(7).u32(n).add(image).u32(0);
            CWBDoc doc;
            // A wrong-sized image does not fail the load; the object stays on the page, empty.
            EXPECT_TRUE(LoadBytes(doc, b));
            CDrawObj* p = doc.FindObj(0, 7);
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(0u, p->GetPointCount());
        }
}

TEST_F(WBDocTest, BlankBoardsFollowTheConfiguredPageLimit)
{
    struct Case
    {
        const char* ini;
        int nPages;
    };
    // With no setting the board gets 10 pages, 250 is held to 100, and 3 is taken as given.
    const Case cases[] = {
        {"", 10}, {"[AudioConfig]\r\nwMaxWBPages=250\r\n", 100}, {"[AudioConfig]\r\nwMaxWBPages=3\r\n", 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini);
        WriteFileBytes(g_strConfigIni, Bytes().str(c.ini).v);
        CWBDoc doc;
        // A count of 0 with no paths opens a blank board.
        EXPECT_TRUE(doc.Open(0, NULL));
        EXPECT_EQ(c.nPages, doc.GetPageCount());
        // The last valid index is nPages - 1; one past it yields NULL.
        EXPECT_NE(nullptr, doc.GetPage(c.nPages - 1));
        EXPECT_EQ(nullptr, doc.GetPage(c.nPages));
        EXPECT_EQ(1050, doc.GetPageSize().cx);
        EXPECT_EQ(1280, doc.GetPageSize().cy);
    }
}

TEST_F(WBDocTest, OpenChoosesDocumentOrImagesByExtension)
{
    // The upper-case extension still counts as a document; GetFileExt gives "vwb" for "Board.VWB".
    CString strDoc = m_files.File("BOARD.VWB");
    WriteFileBytes(strDoc, GoldenDocument().v);
    // Only the last extension counts, so this file is read as a picture, not a document.
    CString strBmp = m_files.File("page.vwb.bmp");
    WriteFileBytes(strBmp, MakeBmp(30, 10, RGB(0, 0, 0)));

    CWBDoc doc;
    CString paths[] = {strDoc};
    EXPECT_TRUE(doc.Open(1, paths));
    EXPECT_EQ(2, doc.GetPageCount());
    EXPECT_STREQ((LPCSTR)strDoc, (LPCSTR)doc.GetPath());

    // The empty middle path gives a page with no image, so only the two bmp pages count as image
    // pages.
    CString images[] = {strBmp, "", strBmp};
    EXPECT_TRUE(doc.Open(3, images));
    EXPECT_EQ(3, doc.GetPageCount());
    EXPECT_EQ(0, doc.GetObjectCount());
    // The page size comes from the first image, 30 by 10.
    EXPECT_EQ(30, doc.GetPageSize().cx);
    EXPECT_EQ(10, doc.GetPageSize().cy);
    EXPECT_EQ(2, doc.GetImagePageCount());
    CString got[5];
    // Five slots for a three-page document, so the last two stay empty.
    doc.GetImagePaths(got, 5);
    EXPECT_STREQ((LPCSTR)strBmp, (LPCSTR)got[0]);
    EXPECT_TRUE(got[1].IsEmpty());
    EXPECT_TRUE(got[3].IsEmpty()) << "only the document's pages are given";

    // The .txt extension sends the file down the image path, and the single byte 'x' cannot be
    // decoded.
    CString notPicture[] = {m_files.File("BOARD.VWB.txt")};
    WriteFileBytes(notPicture[0], {'x'});
    EXPECT_FALSE(doc.Open(1, notPicture)) << "a first image that cannot be decoded";
    // Unlike Open(0, NULL), a count of 0 with paths given fails.
    EXPECT_FALSE(doc.Open(0, images)) << "no pages";
}

TEST_F(WBDocTest, LoadedImagesNeverShareAFile)
{
    CWBDoc a, b;
    ASSERT_TRUE(LoadBytes(a, GoldenDocument()));
    ASSERT_TRUE(LoadBytes(b, GoldenDocument()));
    // Both documents load the same bytes yet extract into different files.
    CString pa = a.GetPage(0)->m_strImagePath, pb = b.GetPage(0)->m_strImagePath;
    EXPECT_STRNE((LPCSTR)pa, (LPCSTR)pb);
    EXPECT_EQ(2u, m_temp.List().size());
    // A file already present under a candidate name is never overwritten.
    std::vector<BYTE> before = ReadFileBytes(pa);
    // Reloading a from the same in.vwb creates a third file instead of writing over pa, whose
    // contents stay as they were.
    ASSERT_TRUE(a.Load(m_files.File("in.vwb")));
    EXPECT_EQ(before, ReadFileBytes(pa));
    EXPECT_EQ(3u, m_temp.List().size());
}

// A load that fails once page images were extracted deletes them: nothing is left in the temporary
// directory, and no page names a file that is gone.
TEST_F(WBDocTest, FailedLoadDeletesTheImagesItExtracted)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // The first case holds a complete first image (length 3, "abc") and then only 2 of the 4 bytes
    // of the second length. The second case holds two complete images and nothing for the third.
    const Case cases[] = {
        {"cut inside the second image's length",
         Bytes().str("WBDOC").u32(2).u16(0).u16(0).u32(3).str("abc").u16(0)},
        {"two images, cut before the third length",
         Bytes().str("WBDOC").u32(3).u16(0).u16(0).u16(0).u32(3).str("abc").u32(2).str("de")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CWBDoc doc;
        EXPECT_FALSE(LoadBytes(doc, c.bytes));
        // The first image was complete before the cut, so an empty directory shows the failed load
        // removed what it had written.
        EXPECT_TRUE(m_temp.List().empty()) << "no image file left behind";
        for (int i = 0; i < doc.GetPageCount(); i++)
            EXPECT_TRUE(doc.GetPage(i)->m_strImagePath.IsEmpty()) << i;
        EXPECT_FALSE(doc.HasCarriedImages());
    }
    // A load that succeeds keeps its image.
    CWBDoc doc;
    ASSERT_TRUE(LoadBytes(doc, GoldenDocument()));
    EXPECT_EQ(1u, m_temp.List().size());
}

TEST_F(WBDocTest, RemoteBoardsNameTheirImagesAfterTheFileId)
{
    const BYTE id[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                         0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    CWBDoc doc;
    // Zero pages are refused even with an image asked for.
    EXPECT_FALSE(doc.InitRemote(0, 1, id));
    EXPECT_TRUE(doc.InitRemote(4, 2, id));
    EXPECT_EQ(4, doc.GetPageCount());
    // An image's name is the temporary directory, the file id in GUID text form, an underscore and
    // the page index, here 1.
    EXPECT_STREQ((LPCSTR)(m_temp.Path() + "\\12345678-9abc-def0-0123-456789abcdef_1"),
                 (LPCSTR)doc.GetPage(1)->m_strImagePath);
    // With 2 images asked for, only pages 0 and 1 get names.
    EXPECT_TRUE(doc.GetPage(2)->m_strImagePath.IsEmpty());
    EXPECT_TRUE(doc.InitRemote(1, 5, id));
    EXPECT_EQ(1, doc.GetImagePageCount()) << "no more images than pages";
}

TEST_F(WBDocTest, ObjectListsByPage)
{
    CWBDoc doc;
    BYTE id[16] = {0};
    ASSERT_TRUE(doc.InitRemote(2, 0, id));
    CDrawObj* a = MakeObj(DRAW_LINE, 1, LineImage(0, 0, 1, 1));
    CDrawObj* b = MakeObj(DRAW_LINE, 2, LineImage(0, 0, 1, 1));
    // c repeats b's id. The list keeps both, and lookups by id reach b first because it was added
    // first.
    CDrawObj* c = MakeObj(DRAW_LINE, 2, LineImage(0, 0, 1, 1));
    doc.AddObj(0, a);
    doc.AddObj(0, b);
    doc.AddObj(0, c);
    std::unique_ptr<CDrawObj> stray(MakeObj(DRAW_LINE, 9, LineImage(0, 0, 1, 1)));
    // Page 2 of a two-page document and page -1 are both out of range. The count staying at 3
    // shows neither call added the object, which the unique_ptr still owns and deletes.
    doc.AddObj(2, stray.get());
    doc.AddObj(-1, stray.get());
    EXPECT_EQ(3, doc.GetObjectCount());
    EXPECT_EQ(b, doc.FindObj(0, 2)) << "the first with that id";
    EXPECT_EQ(nullptr, doc.FindObj(1, 2));
    EXPECT_EQ(nullptr, doc.FindObj(2, 2));
    // RemoveObj unlinks the first match and returns it, leaving its deletion to the caller.
    std::unique_ptr<CDrawObj> removed(doc.RemoveObj(0, 2));
    EXPECT_EQ(b, removed.get());
    EXPECT_EQ(c, doc.FindObj(0, 2));
    EXPECT_EQ(nullptr, doc.RemoveObj(5, 1));
    EXPECT_EQ((std::vector<DWORD>{1, 2}), Ids(doc, 0));
    // Clear drops the pages themselves, not only their objects.
    doc.Clear();
    EXPECT_EQ(0, doc.GetPageCount());
    EXPECT_EQ(nullptr, doc.GetPage(0));

    // An empty document writes nothing and says so with TRUE.
    EXPECT_TRUE(SavedBytes(doc).empty());
    // An empty path cannot be saved to, and a missing file cannot be loaded.
    EXPECT_FALSE(doc.SaveAs(""));
    EXPECT_FALSE(doc.Load(m_files.File("missing.vwb")));
}

TEST(WBUtil, ObjectIdsPathsAndGuidText)
{
    DWORD a = NewObjectId(), b = NewObjectId();
    EXPECT_NE(a, b);
    // Consecutive ids differ by one in their low byte.
    EXPECT_EQ((BYTE)(a + 1), (BYTE)b) << "the counter in the low bits";

    struct Case
    {
        const char* path;
        const char* ext;
        const char* title;
    };
    // The extension is everything after the last dot, even across a backslash as in
    // "C:\\a.b\\name". The title is the part after the last backslash, cut at its own last dot if
    // it has one, so "x.tar.gz" keeps "x.tar".
    const Case cases[] = {{"C:\\a\\Board.VWB", "vwb", "Board"},
                          {"C:\\a.b\\name", "b\\name", "name"},
                          {"x.tar.gz", "gz", "x.tar"},
                          {"noext", "", "noext"},
                          {"", "", ""}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.ext, (LPCSTR)GetFileExt(c.path)) << c.path;
        EXPECT_STREQ(c.title, (LPCSTR)GetFileTitle(c.path)) << c.path;
    }

    GUID g = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    char sz[40];
    memset(sz, 'x', sizeof sz);
    // The 36 text characters plus the terminator need 37 bytes. A 36-byte limit returns 0 and
    // leaves the buffer untouched, as sz[0] shows.
    EXPECT_EQ(0, GuidToText(g, sz, 36));
    EXPECT_EQ('x', sz[0]);
    EXPECT_EQ(1, GuidToText(g, sz, 37));
    EXPECT_STREQ("12345678-9abc-def0-0123-456789abcdef", sz);

    // The directory comes back with a trailing backslash, so a file name can be appended directly,
    // as the next check does with the test program's own name.
    CString dir = GetModuleDirectory();
    EXPECT_EQ('\\', dir[dir.GetLength() - 1]);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir + "whiteboard_tests.exe"));
}
