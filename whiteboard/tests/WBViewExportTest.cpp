// Export of a board's used pages to BMP files: file names and marks for boards with and without page
// images, the export record, the BMP header bytes, pages at 50 % equal to those at 100 %, files of an
// earlier export removed first.
#include "ViewPairFixture.h"

#include "PageImage.h"
#include "RectObj.h"
#include "TestFiles.h"
#include "WBTestFiles.h"
#include "WBUtil.h"

#include <string.h>

namespace
{
const BYTE kFileId[16] = {0x5A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

DWORD U32(const std::vector<BYTE>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((DWORD)b[at + 3] << 24);
}

class ExportTest : public ViewPair
{
protected:
    void SetUp() override
    {
        ViewPair::SetUp();
        m_strSavedTemp = g_strWBTempDir;
        g_strWBTempDir = m_dir.Path();
    }
    void TearDown() override
    {
        ViewPair::TearDown();
        g_strWBTempDir = m_strSavedTemp;
    }
    void AddRect(int nPage, RECT rc)
    {
        CRectObj* p = new CRectObj(NewObjectId());
        p->SetColor(RGB(255, 0, 0));
        p->SetPenWidth(3);
        p->SetBounds(rc);
        m_pA->GetDoc().AddObj(nPage, p);
    }
    CScratchDir m_dir;
    CString m_strSavedTemp;
};

TEST_F(ExportTest, BlankBoardWritesEveryUsedPageWithMarksAndHeader)
{
    m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pA->OpenLocal("blank", 1, 0, NULL));
    AddRect(0, RECT{100, 100, 300, 200});
    AddRect(2, RECT{50, 50, 60, 60});
    ASSERT_EQ(3, m_pA->GetUsedPageCount());
    BYTE rec[36];
    memset(rec, 0xCC, sizeof rec);
    BYTE marks[3] = {};
    EXPECT_TRUE(m_pA->ExportPages(rec, marks));
    EXPECT_EQ(1, marks[0]);
    EXPECT_EQ(0, marks[1]);
    EXPECT_EQ(1, marks[2]);
    // The record: no file id, no images, the page size.
    std::vector<BYTE> expected(36, 0);
    expected[22] = 1050 & 0xFF;
    expected[23] = 1050 >> 8;
    expected[24] = 1280 & 0xFF;
    expected[25] = 1280 >> 8;
    EXPECT_EQ(expected, std::vector<BYTE>(rec, rec + 36));
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        CString name;
        name.Format("%d_m", i);
        std::vector<BYTE> bmp = ReadFileBytes(m_dir.File(name));
        ASSERT_GT(bmp.size(), 54u);
        EXPECT_EQ('B', bmp[0]);
        EXPECT_EQ('M', bmp[1]);
        EXPECT_EQ(bmp.size(), U32(bmp, 2));
        EXPECT_EQ(0u, U32(bmp, 6));
        EXPECT_EQ(40u, U32(bmp, 14));
        EXPECT_EQ(1050u, U32(bmp, 18));
        EXPECT_EQ(1280u, U32(bmp, 22));
        WORD nBits = (WORD)(bmp[28] | (bmp[29] << 8));
        EXPECT_EQ(nBits <= 8 ? 54u + 4u * (1u << nBits) : 54u, U32(bmp, 10));
    }
    EXPECT_EQ(3u, m_dir.List().size());
}

TEST_F(ExportTest, PagesAtHalfZoomEqualThoseAtFullZoom)
{
    std::vector<BYTE> files[2];
    int zooms[2] = {100, 50};
    for (int k = 0; k < 2; k++)
    {
        m_sA.nZoom = zooms[k];
        m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
        ASSERT_TRUE(m_pA->OpenLocal("zoom", 1, 0, NULL));
        ASSERT_EQ(zooms[k], m_pA->GetZoomNum());
        AddRect(0, RECT{100, 100, 300, 200});
        BYTE rec[36], marks[1];
        m_pA->ExportPages(rec, marks);
        files[k] = ReadFileBytes(m_dir.File("0_m"));
        ASSERT_FALSE(files[k].empty());
        m_pA->DestroyWindow();
        delete m_pA;
        m_pA = NULL;
    }
    EXPECT_TRUE(files[0] == files[1]);
    // The rectangle's edge is red at its page place in the file (bottom-up rows).
    std::vector<BYTE>& f = files[1];
    DWORD off = U32(f, 10);
    WORD nBits = (WORD)(f[28] | (f[29] << 8));
    ASSERT_GE(nBits, 24);
    int nBytes = nBits / 8, nStride = ((1050 * nBits + 31) / 32) * 4;
    size_t at = off + (size_t)(1280 - 1 - 150) * nStride + 100 * nBytes; // left edge, y 150
    EXPECT_EQ(0x00, f[at]);
    EXPECT_EQ(0xFF, f[at + 2]);
}

TEST_F(ExportTest, BoardWithImagesWritesOnlyPagesWithObjectsAndRemovesOldFiles)
{
    CString paths[3] = {m_dir.File("p0.bmp"), m_dir.File("p1.bmp"), m_dir.File("p2.bmp")};
    for (const CString& p : paths)
        WriteFileBytes(p, MakeBmp(320, 240, RGB(0, 200, 0)));
    m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pA->OpenLocal("images", 1, 3, paths));
    m_pA->SetFileId(kFileId);
    AddRect(2, RECT{10, 10, 100, 100});
    // A file of an earlier export for page 0, which now holds nothing.
    WriteFileBytes(paths[0] + "_m", std::vector<BYTE>(10, 1));
    BYTE rec[36], marks[3] = {9, 9, 9};
    EXPECT_TRUE(m_pA->ExportPages(rec, marks));
    EXPECT_EQ(0, memcmp(rec, kFileId, 16));
    EXPECT_EQ(1, rec[20]);
    EXPECT_EQ(320, rec[22] | (rec[23] << 8));
    EXPECT_EQ(240, rec[24] | (rec[25] << 8));
    EXPECT_EQ(0, marks[0]);
    EXPECT_EQ(0, marks[1]);
    EXPECT_EQ(1, marks[2]);
    EXPECT_FALSE(FileExists((LPCSTR)(paths[0] + "_m")));
    EXPECT_FALSE(FileExists((LPCSTR)(paths[1] + "_m")));
    std::vector<BYTE> bmp = ReadFileBytes(paths[2] + "_m");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(320u, U32(bmp, 18));
    EXPECT_EQ(240u, U32(bmp, 22));

    // A page whose picture cannot be read: no file and mark 0, the export goes on.
    WriteFileBytes(paths[2], std::vector<BYTE>(100, 7));
    AddRect(1, RECT{10, 10, 20, 20});
    BYTE marks2[3] = {9, 9, 9};
    m_pA->ExportPages(rec, marks2);
    EXPECT_EQ(1, marks2[1]);
    EXPECT_EQ(0, marks2[2]);
    EXPECT_FALSE(FileExists((LPCSTR)(paths[2] + "_m")));
    EXPECT_TRUE(FileExists((LPCSTR)(paths[1] + "_m")));
}

TEST_F(ExportTest, EmptyBoards)
{
    m_pA = MakeView(m_sA, CRect(0, 0, 440, 620));
    ASSERT_TRUE(m_pA->OpenLocal("empty", 1, 0, NULL));
    BYTE rec[36], marks[1] = {9};
    m_pA->ExportPages(rec, marks);
    EXPECT_EQ(0, marks[0]);
    std::vector<BYTE> bmp = ReadFileBytes(m_dir.File("0_m"));
    ASSERT_GT(bmp.size(), 54u);
    // White everywhere: the first pixel row's first bytes.
    EXPECT_EQ(0xFF, bmp[U32(bmp, 10)]);

    CString path = m_dir.File("only.bmp");
    WriteFileBytes(path, MakeBmp(100, 80, RGB(1, 2, 3)));
    CWBView* pImages = MakeView(m_sB, CRect(450, 0, 890, 620));
    m_pB = pImages;
    ASSERT_TRUE(pImages->OpenLocal("images", 2, 1, &path));
    pImages->SetFileId(kFileId);
    pImages->ExportPages(rec, marks);
    EXPECT_EQ(0, marks[0]);
    EXPECT_FALSE(FileExists((LPCSTR)(path + "_m")));
}

TEST(PageFiles, SaveDibFileRefusesWhatItCannotWriteWhole)
{
    EXPECT_FALSE(SaveDibFile("x.bmp", NULL));
    HBITMAP hBmp = ::CreateBitmap(4, 4, 1, 32, NULL);
    HGLOBAL hDib = BitmapToDib(hBmp, BI_RGB, NULL);
    ASSERT_TRUE(hDib != NULL);
    EXPECT_FALSE(SaveDibFile("Z:\\no such folder\\x.bmp", hDib));
    // A file that takes no bytes (the full device answers every write as a full disk would): the page is not
    // written, whatever the file's creation said.
    EXPECT_FALSE(SaveDibFile("Z:\\dev\\full", hDib));
    EXPECT_EQ((HGLOBAL)NULL, BitmapToDib(hBmp, BI_BITFIELDS, NULL));
    ::GlobalFree(hDib);
    ::DeleteObject(hBmp);
}
} // namespace
