// Real documents handed to Pagesmith.exe over the task channel come back as page pictures of their
// content: the Office stand-in reads them with the host's office tools, pages are read back by content
// (GIF for Word and Excel, JPEG for PowerPoint and the conversion library) and show each band's colour
// where the document has it.
#include <gtest/gtest.h>

#include "ConvertChannel.h"
#include "ConvertTestSupport.h"
#include "OfficeAuto.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WhiteboardSide.h"

namespace
{
typedef std::vector<std::pair<int, int>> Events;

const DWORD kRed = 0xFF0000, kGreen = 0x00C000, kBlue = 0x0000FF;

class StandInRegistration : public ::testing::Environment
{
public:
    void SetUp() override { RegisterOfficeStandIn(); }
    void TearDown() override { UnregisterOfficeStandIn(); }
};
::testing::Environment* const g_pRegistration = ::testing::AddGlobalTestEnvironment(new StandInRegistration);

class PagesmithRealTest : public ::testing::Test
{
protected:
    PagesmithRealTest()
        : m_model(OFFICEAUTO_MODEL_ENV, ""), m_fault(OFFICEAUTO_FAULT_ENV, ""),
          m_agentLog("DOCFERRY_LOG", m_dir.File("docferry.log"))
    {
    }
    // Converts the fixture (copied under a name of this test) and answers the page files. Office runs
    // report each page; the conversion library reports the count only.
    std::vector<std::string> Convert(const char* pszFixture, const char* pszName, DWORD dwIndex, int nPages,
                                     bool bPagesReported = true)
    {
        std::string strPath = m_dir.File(pszName);
        EXPECT_TRUE(CopyFileA(FixturePath(pszFixture).c_str(), strPath.c_str(), FALSE));
        WhiteboardSide side;
        side.WriteTask(strPath, false, dwIndex);
        side.SignalTask();
        EXPECT_TRUE(side.StartConverter());
        EXPECT_EQ(side.WaitConverter(300000), 0);
        Events expected{{CONVERT_STARTED, 0}, {CONVERT_PAGECOUNT, nPages}};
        for (int n = 1; bPagesReported && n <= nPages; n++)
            expected.push_back({CONVERT_PAGEDONE, n});
        expected.push_back({CONVERT_DONE, (int)dwIndex});
        EXPECT_EQ(side.events, expected);
        EXPECT_TRUE(side.IsFinishSet());
        std::string strBase = pszName;
        strBase = strBase.substr(0, strBase.find('.'));
        for (char& ch : strBase)
            ch = (char)tolower((unsigned char)ch);
        std::vector<std::string> pages;
        for (int n = 1; n <= nPages; n++)
        {
            std::string strPage = ConverterOutputDir() + "\\" + strBase + "_Out_" + std::to_string(dwIndex) +
                                  (n > 1 ? "(" + std::to_string(n) + ")" : std::string()) + ".jpg";
            pages.push_back(strPage);
            m_pages.push_back(strPage);
        }
        return pages;
    }
    ~PagesmithRealTest() override
    {
        for (const std::string& strPage : m_pages)
            DeleteFileA(strPage.c_str());
    }

    TempDir m_dir{"pagesmith real"};
    ScopedEnv m_model, m_fault, m_agentLog;
    std::vector<std::string> m_pages;
};

// A band across the top of each page, in the page's colour; the rest of the page is white.
void ExpectBands(const std::vector<std::string>& pages, const char* pszKind, const RECT& rcBand,
                 const RECT& rcWhite)
{
    const DWORD colours[] = {kRed, kGreen, kBlue};
    for (size_t i = 0; i < pages.size(); i++)
    {
        SCOPED_TRACE(pages[i]);
        PagePicture picture = ReadPagePicture(pages[i]);
        ASSERT_EQ(picture.strKind, pszKind);
        EXPECT_GT(ShareOfColour(picture, rcBand, colours[i]), 0.4);
        for (size_t j = 0; j < 3; j++)
        {
            if (j != i)
            {
                EXPECT_LT(ShareOfColour(picture, rcBand, colours[j]), 0.05) << "colour " << j;
            }
        }
        EXPECT_GT(ShareOfColour(picture, rcWhite, 0xFFFFFF), 0.95);
    }
}

TEST_F(PagesmithRealTest, AWordDocumentComesBackAsItsPages)
{
    std::vector<std::string> pages = Convert("Bands.docx", "Real_Word.docx", 1, 3);
    // The page (about 715 x 1010 pixels) lies at (20, 20) on its canvas; its band starts at the top margin.
    ExpectBands(pages, "gif", RECT{150, 95, 600, 140}, RECT{150, 500, 600, 900});
}

TEST_F(PagesmithRealTest, AWorkbookComesBackAsBlocksOfItsCells)
{
    std::vector<std::string> pages = Convert("Rows.xlsx", "Real_Sheet.xlsx", 2, 4);
    // Sheet "Short": 10 rows of A to K in one picture; sheet "Long": 130 rows in three blocks of 60.
    const int kRowsOfPage[] = {10, 60, 60, 60};
    for (size_t i = 0; i < pages.size(); i++)
    {
        SCOPED_TRACE(pages[i]);
        PagePicture picture = ReadPagePicture(pages[i]);
        ASSERT_EQ(picture.strKind, "gif");
        EXPECT_EQ(picture.nWidth, 11 * 72 + 1 + 40);
        EXPECT_EQ(picture.nHeight, kRowsOfPage[i] * 20 + 1 + 40);
        RECT rcCells{20, 20, picture.nWidth - 20, picture.nHeight - 20};
        EXPECT_GT(ShareOfDark(picture, rcCells), 0.002) << "cell texts";
        EXPECT_GT(ShareOfColour(picture, rcCells, 0xA0A0A0), 0.02) << "grid lines";
    }
}

TEST_F(PagesmithRealTest, APresentationComesBackAsItsSlides)
{
    std::vector<std::string> pages = Convert("Slides.pptx", "Real_Deck.pptx", 3, 2);
    const DWORD colours[] = {kRed, kBlue};
    for (size_t i = 0; i < pages.size(); i++)
    {
        SCOPED_TRACE(pages[i]);
        PagePicture picture = ReadPagePicture(pages[i]);
        ASSERT_EQ(picture.strKind, "jpeg");
        EXPECT_EQ(picture.nWidth, 960);
        EXPECT_EQ(picture.nHeight, 720);
        // The band covers the middle third of the slide.
        EXPECT_GT(ShareOfColour(picture, RECT{60, 270, 900, 450}, colours[i]), 0.9);
        EXPECT_GT(ShareOfColour(picture, RECT{60, 40, 900, 200}, 0xFFFFFF), 0.9);
    }
}

TEST_F(PagesmithRealTest, APdfGoesThroughTheConversionLibrary)
{
    std::vector<std::string> pages = Convert("Bands.pdf", "Real_Image.pdf", 4, 3, false);
    // The library's pages are the bare pages (about 715 x 1010) as JPEG.
    ExpectBands(pages, "jpeg", RECT{130, 75, 580, 120}, RECT{130, 480, 580, 880});
}
} // namespace
