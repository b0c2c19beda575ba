// CConvertTask against the Office stand-in's scripted documents and its call journal: the type of each
// file, Word pages, Excel blocks, PowerPoint slide sizes, the fallback to the conversion library, stops,
// exceptions, pictures that could not be made, and the exact page names counted after the library.
#include <gtest/gtest.h>

#include <afxdisp.h>

#include "ConvertChannel.h"
#include "ConvertTask.h"
#include "ConvertTestSupport.h"
#include "Docferry.h"
#include "OfficeAuto.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// Each pair is a notification code and its value as RecordingNotify records them, and tests
// compare whole sequences: a three-page Word run, for example, gives
// {1,0},{2,3},{3,1},{3,2},{3,3},{6,0},{0,0}, where {2,n} announces n pages and {3,n} follows page
// n.
typedef std::vector<std::pair<int, int>> Events;

class StandInRegistration : public ::testing::Environment
{
public:
    void SetUp() override { RegisterOfficeStandIn(); }
    void TearDown() override { UnregisterOfficeStandIn(); }
};
::testing::Environment* const g_pRegistration = ::testing::AddGlobalTestEnvironment(new StandInRegistration);

class ConvertTaskTest : public ::testing::Test
{
protected:
    ConvertTaskTest()
        : m_journal(OFFICEAUTO_JOURNAL_ENV, m_dir.File("journal.txt")),
          m_model(OFFICEAUTO_MODEL_ENV, m_dir.File("model.txt")), m_fault(OFFICEAUTO_FAULT_ENV, ""),
          m_agentFault("DOCFERRY_FAULT", ""), m_agentLog("DOCFERRY_LOG", m_dir.File("docferry.log"))
    {
        // Manual-reset and unsignalled: the named stop event is opened or created here, and the
        // handle keeps it in existence for the whole test while tasks are made and destroyed.
        m_hStop = CreateEventA(NULL, TRUE, FALSE, CONVERT_EVENT_STOP);
        // Run makes this the output directory of every task, so it must exist before the first
        // run; CountOutputFiles on a missing directory gives -1 instead.
        CreateDirectoryA(m_dir.File("out").c_str(), NULL);
    }
    ~ConvertTaskTest() override { CloseHandle(m_hStop); }

    void Model(const std::string& strLines) { WriteWholeFile(m_dir.File("model.txt"), strLines); }
    // A document of that name (its content is the scripted model's).
    std::string Document(const char* pszName)
    {
        std::string strPath = m_dir.File(pszName);
        WriteWholeFile(strPath, "scripted");
        return strPath;
    }
    // The output directory is set again before each run, and the index goes into every page name,
    // so index 5 gives report_Out_5.jpg for page 1.
    int Run(CConvertTask& task, const std::string& strPath, BOOL bForce = FALSE, UINT nIndex = 0)
    {
        task.SetOutputDir(m_dir.File("out").c_str());
        return task.Run(strPath.c_str(), bForce, nIndex, &m_notify);
    }
    std::vector<std::string> Journal() { return ReadLines(m_dir.File("journal.txt")); }
    std::string Out(const char* pszName) { return m_dir.File("out") + "\\" + pszName; }

    TempDir m_dir{"convert task"};
    ScopedEnv m_journal, m_model, m_fault, m_agentFault, m_agentLog;
    HANDLE m_hStop;
    RecordingNotify m_notify;
};

// Matching ignores case (".TXT", ".Docx" and ".PpTx" all pick an application). ".docm", ".pdf" and
// an empty extension go to the library, and forcing sends even ".docx" there.
TEST(ConvertTaskTypes, ExtensionsDecideTheApplication)
{
    struct Case
    {
        const char* pszExtension;
        BOOL bForce;
        CConvertTask::Type nType;
    } const cases[] = {
        {".TXT", FALSE, CConvertTask::TYPE_WORD},        {".doc", FALSE, CConvertTask::TYPE_WORD},
        {".Docx", FALSE, CConvertTask::TYPE_WORD},       {".rtf", FALSE, CConvertTask::TYPE_WORD},
        {".XLSX", FALSE, CConvertTask::TYPE_EXCEL},      {".xls", FALSE, CConvertTask::TYPE_EXCEL},
        {".PpTx", FALSE, CConvertTask::TYPE_POWERPOINT}, {".ppt", FALSE, CConvertTask::TYPE_POWERPOINT},
        {".pdf", FALSE, CConvertTask::TYPE_AGENT},       {".docm", FALSE, CConvertTask::TYPE_AGENT},
        {"", FALSE, CConvertTask::TYPE_AGENT},           {".docx", TRUE, CConvertTask::TYPE_AGENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConvertTask::DetectType(c.pszExtension, c.bForce), c.nType)
            << c.pszExtension << " forced " << c.bForce;
}

// Columns are numbered from one in base 26 with no zero digit: 27 gives AA, 53 = 2*26+1 gives BA,
// and 703 = 676+26+1 gives AAA.
TEST(ConvertTaskTypes, ColumnNames)
{
    struct Case
    {
        long nColumn;
        const char* pszName;
    } const cases[] = {{1, "A"},   {11, "K"},  {26, "Z"},   {27, "AA"},
                       {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const Case& c : cases)
        EXPECT_STREQ((LPCSTR)CConvertTask::ColumnName(c.nColumn), c.pszName) << c.nColumn;
}

// With the library made to fail, an Office file that creates exactly one application and still
// returns CONVERT_OK shows that its application converted it. A file that creates none and returns
// the library's failure shows that it went to the library directly.
TEST_F(ConvertTaskTest, EachFileReachesItsApplicationOrTheLibrary)
{
    Model("pages 1\nsheet 1 1 5 3\nslides 1 720 540\n");
    ScopedEnv agent("DOCFERRY_FAULT", "fail");
    struct Case
    {
        const char* pszName;
        BOOL bForce;
        const char* pszCreated; // the application made, or "" for the library at once
    } const cases[] = {
        {"Notes.TXT", FALSE, "create Word.Application"},
        {"Sheet.XLSX", FALSE, "create Excel.Application"},
        {"Deck.PpTx", FALSE, "create PowerPoint.Application"},
        {"Image.pdf", FALSE, ""},
        {"Forced.docx", TRUE, ""},
    };
    for (const Case& c : cases)
    {
        // The journal is deleted for each case so that the "create " lines come only from this
        // run.
        DeleteFileA(m_dir.File("journal.txt").c_str());
        m_notify.events.clear();
        CConvertTask task;
        int nResult = Run(task, Document(c.pszName), c.bForce);
        std::vector<std::string> creates = LinesStartingWith(Journal(), "create ");
        if (*c.pszCreated == '\0')
        {
            EXPECT_TRUE(creates.empty()) << c.pszName;
            EXPECT_EQ(nResult, CDocferry::DOCFERRY_CONVERT_FAILED) << c.pszName;
        }
        else
        {
            ASSERT_EQ(creates.size(), 1u) << c.pszName;
            EXPECT_EQ(creates[0], c.pszCreated);
            EXPECT_EQ(nResult, CONVERT_OK) << c.pszName;
        }
    }
}

// The base name is lowercased ("Report.DOC" becomes "report"), page 1 has no number suffix, and
// later pages get "(n)". Each page holds a GIF picture from the clipboard, whatever the .jpg name
// says.
TEST_F(ConvertTaskTest, WordPagesAreCopiedOneByOneUnderTheTaskIndex)
{
    Model("pages 3\n");
    CConvertTask task;
    std::string strDoc = Document("Report.DOC");
    ASSERT_EQ(Run(task, strDoc, FALSE, 5), CONVERT_OK);
    EXPECT_EQ(m_notify.events, (Events{{1, 0}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {6, 0}, {0, 0}}));
    for (const char* pszName : {"report_Out_5.jpg", "report_Out_5(2).jpg", "report_Out_5(3).jpg"})
        EXPECT_EQ(ReadPagePicture(Out(pszName)).strKind, "gif") << pszName;
    // Exactly three pages: nothing is written beyond the document's page count.
    EXPECT_FALSE(FileExists(Out("report_Out_5(4).jpg")));

    std::vector<std::string> journal = Journal();
    EXPECT_EQ(
        LinesStartingWith(journal, "Word.Documents.Open("),
        std::vector<std::string>{"Word.Documents.Open(BSTR:" + strDoc +
                                 ",I2:0,I2:-1,missing,missing,missing,missing,missing,missing,missing)"});
    // One GoTo for each page, whose last argument is the page number 1, 2 and then 3, each
    // followed by one MoveEnd.
    EXPECT_EQ(LinesStartingWith(journal, "Word.Selection.GoTo("),
              (std::vector<std::string>{"Word.Selection.GoTo(I4:1,I4:1,I4:1,missing)",
                                        "Word.Selection.GoTo(I4:1,I4:1,I4:2,missing)",
                                        "Word.Selection.GoTo(I4:1,I4:1,I4:3,missing)"}));
    EXPECT_EQ(LinesStartingWith(journal, "Word.Selection.MoveEnd(").size(), 3u);
    EXPECT_EQ(LinesStartingWith(journal, "Word.Application.Quit("),
              std::vector<std::string>{"Word.Application.Quit(I2:0,missing,missing)"});
    // Both options are set, in this order, and the test checks them exactly.
    EXPECT_EQ(LinesStartingWith(journal, "Word.Options."),
              (std::vector<std::string>{"Word.Options.Option277=BOOL:0", "Word.Options.Option276=BOOL:0"}));
}

// A sheet of at most 60 rows becomes one page with no Range call. A longer sheet is cut into
// rows/60+1 blocks, using integer division. So 61 rows give two blocks and 120 rows give three,
// the last being A121:K180. Pages from several sheets add up: 1 + 3 = 4.
TEST_F(ConvertTaskTest, ExcelSheetsGoInBlocksOfSixtyRows)
{
    struct Case
    {
        const char* pszModel;
        int nPages;
        std::vector<std::string> ranges; // the Range calls, in order
    } const cases[] = {
        {"sheet 1 1 60 11\n", 1, {}},
        {"sheet 1 1 61 11\n", 2, {"(BSTR:A1,BSTR:K60)", "(BSTR:A61,BSTR:K120)"}},
        {"sheet 1 1 120 11\n", 3, {"(BSTR:A1,BSTR:K60)", "(BSTR:A61,BSTR:K120)", "(BSTR:A121,BSTR:K180)"}},
        {"sheet 1 1 10 11\nsheet 1 1 130 11\n",
         4,
         {"(BSTR:A1,BSTR:K60)", "(BSTR:A61,BSTR:K120)", "(BSTR:A121,BSTR:K180)"}},
        // Blocks follow a used range that starts lower and reaches past K.
        {"sheet 100 3 61 14\n", 2, {"(BSTR:C100,BSTR:P159)", "(BSTR:C160,BSTR:P219)"}},
    };
    // A new index for each case keeps each case's page names apart from the pages the case before
    // wrote.
    int nIndex = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszModel);
        Model(c.pszModel);
        DeleteFileA(m_dir.File("journal.txt").c_str());
        m_notify.events.clear();
        CConvertTask task;
        ASSERT_EQ(Run(task, Document("Sheet.xlsx"), FALSE, ++nIndex), CONVERT_OK);
        Events expected{{1, 0}, {2, c.nPages}};
        for (int n = 1; n <= c.nPages; n++)
            expected.push_back({3, n});
        expected.insert(expected.end(), {{6, 0}, {0, 0}});
        EXPECT_EQ(m_notify.events, expected);
        std::vector<std::string> ranges;
        // Only the argument list after the method name is kept, so it can be compared with the
        // expected ranges.
        for (const std::string& str : LinesStartingWith(Journal(), "Excel.Worksheet.Range"))
            ranges.push_back(str.substr(strlen("Excel.Worksheet.Range")));
        EXPECT_EQ(ranges, c.ranges);
        for (int n = 1; n <= c.nPages; n++)
            EXPECT_EQ(ReadPagePicture((LPCSTR)task.MakePageFileName(n)).strKind, "gif") << n;
        std::vector<std::string> journal = Journal();
        // The workbook is closed exactly once with the arguments shown, and Excel quits exactly
        // once for each run.
        EXPECT_EQ(LinesStartingWith(journal, "Excel.Workbook.Close("),
                  std::vector<std::string>{"Excel.Workbook.Close(I2:0,missing,missing)"});
        EXPECT_EQ(LinesStartingWith(journal, "Excel.Application.Quit(").size(), 1u);
    }
}

// A slide's size in points is exported in pixels at 4/3: 720x540 points gives 960x720.
TEST_F(ConvertTaskTest, PowerPointSlidesAreExportedAtFourThirdsOfTheirPoints)
{
    Model("slides 2 720 540\n");
    CConvertTask task;
    ASSERT_EQ(Run(task, Document("Deck.pptx"), FALSE, 2), CONVERT_OK);
    EXPECT_EQ(m_notify.events, (Events{{1, 0}, {2, 2}, {3, 1}, {3, 2}, {6, 0}, {0, 0}}));
    std::vector<std::string> journal = Journal();
    EXPECT_EQ(LinesStartingWith(journal, "PowerPoint.Slide.Export("),
              (std::vector<std::string>{
                  "PowerPoint.Slide.Export(BSTR:" + Out("deck_Out_2.jpg") + ",BSTR:jpg,I4:960,I4:720)",
                  "PowerPoint.Slide.Export(BSTR:" + Out("deck_Out_2(2).jpg") + ",BSTR:jpg,I4:960,I4:720)"}));
    EXPECT_EQ(LinesStartingWith(journal, "PowerPoint.Presentations.Open("),
              std::vector<std::string>{"PowerPoint.Presentations.Open(BSTR:" + m_dir.File("Deck.pptx") +
                                       ",I4:-1,I4:0,I4:0)"});
    // The presentation is closed and PowerPoint quits, so no hidden instance keeps the file.
    EXPECT_EQ(LinesStartingWith(journal, "PowerPoint.Presentation.Close(").size(), 1u);
    EXPECT_EQ(LinesStartingWith(journal, "PowerPoint.Application.Quit(").size(), 1u);
}

// Because the library is set to fail, a return of CONVERT_OK shows that the Office pages were kept
// and no fallback ran. In the Word case the fault is on Quit itself, so the one Quit line is the
// failing call.
TEST_F(ConvertTaskTest, AFailingCloseOrQuitKeepsTheConversionAndStillQuits)
{
    struct Case
    {
        const char* pszName;
        const char* pszModel;
        const char* pszFault; // the close that fails
        const char* pszQuit;  // the quit that must follow it
        int nPages;
    } const cases[] = {
        {"Deck.pptx", "slides 2 720 540\n", "throw:PowerPoint.Presentation.Close", "PowerPoint.Application.Quit(",
         2},
        {"Sheet.xlsx", "sheet 1 1 5 5\n", "throw:Excel.Workbook.Close", "Excel.Application.Quit(", 1},
        {"Notes.docx", "pages 2\n", "throw:Word.Application.Quit", "Word.Application.Quit(", 2},
    };
    ScopedEnv agent("DOCFERRY_FAULT", "fail");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Model(c.pszModel);
        ScopedEnv fault(OFFICEAUTO_FAULT_ENV, c.pszFault);
        DeleteFileA(m_dir.File("journal.txt").c_str());
        m_notify.events.clear();
        CConvertTask task;
        EXPECT_EQ(Run(task, Document(c.pszName)), CONVERT_OK) << "the library does not convert the deck again";
        Events expected{{1, 0}, {2, c.nPages}};
        for (int n = 1; n <= c.nPages; n++)
            expected.push_back({3, n});
        expected.insert(expected.end(), {{6, 0}, {0, 0}});
        EXPECT_EQ(m_notify.events, expected);
        EXPECT_EQ(LinesStartingWith(Journal(), c.pszQuit).size(), 1u) << "the application does not stay open";
    }
}

// Every case fails in Office, and then again in the library. A page count is announced only where
// the fault came after counting: Word throws on Copy once the three pages are known, while Excel
// throws on UsedRange before any count. The second {1,0} marks the start of the library run.
TEST_F(ConvertTaskTest, FailedOfficeRunsFallBackToTheLibrary)
{
    struct Case
    {
        const char* pszName;
        const char* pszFault;
        const char* pszModel;
        int nPageCount; // announced before the fallback, or 0 for none
    } const cases[] = {
        {"Empty.pptx", "noslides", "slides 2 720 540\n", 0},
        {"Notes.txt", "create:Word.Application", "pages 2\n", 0},
        {"Sheet.xls", "create:Excel.Application", "sheet 1 1 5 5\n", 0},
        {"Deck.ppt", "create:PowerPoint.Application", "slides 1 720 540\n", 0},
        {"Thrown.docx", "throw:Word.Selection.Copy", "pages 3\n", 3},
        {"Thrown.xlsx", "throw:Excel.Worksheet.UsedRange", "sheet 1 1 5 5\n", 0},
        // A copy that leaves nothing on the clipboard gives no page picture: the run fails.
        {"NoPicture.docx", "nocopy", "pages 2\n", 2},
        {"NoPicture.xlsx", "nocopy", "sheet 1 1 5 5\n", 1},
    };
    ScopedEnv agent("DOCFERRY_FAULT", "fail");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Model(c.pszModel);
        ScopedEnv fault(OFFICEAUTO_FAULT_ENV, c.pszFault);
        m_notify.events.clear();
        CConvertTask task;
        EXPECT_EQ(Run(task, Document(c.pszName)), CDocferry::DOCFERRY_CONVERT_FAILED);
        Events expected{{1, 0}};
        if (c.nPageCount > 0)
            expected.push_back({2, c.nPageCount});
        expected.insert(expected.end(), {{1, 0}, {6, 0}, {4, CDocferry::DOCFERRY_CONVERT_FAILED}});
        EXPECT_EQ(m_notify.events, expected);
        // The failed Office run must not leave page 1 behind, even though the library wrote
        // nothing.
        EXPECT_FALSE(FileExists((LPCSTR)task.MakePageFileName(1))) << "no page of the failed run is left";
    }
}

TEST_F(ConvertTaskTest, PagesOfAnEarlierRunDoNotCountAsWritten)
{
    // An earlier conversion of the same name and index left its pages; PowerPoint now exports nothing.
    Model("slides 2 720 540\n");
    // "noexport" makes Export write nothing, so the only files under these names are the stale
    // ones written below.
    ScopedEnv fault(OFFICEAUTO_FAULT_ENV, "noexport");
    ScopedEnv agent("DOCFERRY_FAULT", "fail");
    for (const char* pszName : {"deck_Out_3.jpg", "deck_Out_3(2).jpg"})
        WriteWholeFile(Out(pszName), "stale");
    CConvertTask task;
    // The stale files must not be taken for exported slides. The run fails and also deletes them.
    EXPECT_EQ(Run(task, Document("Deck.pptx"), FALSE, 3), CDocferry::DOCFERRY_CONVERT_FAILED);
    EXPECT_EQ(m_notify.events,
              (Events{{1, 0}, {2, 2}, {1, 0}, {6, 0}, {4, CDocferry::DOCFERRY_CONVERT_FAILED}}));
    EXPECT_FALSE(FileExists(Out("deck_Out_3.jpg")));
    EXPECT_FALSE(FileExists(Out("deck_Out_3(2).jpg")));
}

// With nothing registered, no application is created. The events go straight from the Office start
// to the library start with no page count.
TEST_F(ConvertTaskTest, WithoutOfficeRegisteredTheLibraryConverts)
{
    Model("pages 2\n");
    ScopedEnv agent("DOCFERRY_FAULT", "fail");
    UnregisterOfficeStandIn();
    CConvertTask task;
    int nResult = Run(task, Document("Unregistered.doc"));
    RegisterOfficeStandIn();
    EXPECT_EQ(nResult, CDocferry::DOCFERRY_CONVERT_FAILED);
    EXPECT_EQ(m_notify.events, (Events{{1, 0}, {1, 0}, {6, 0}, {4, CDocferry::DOCFERRY_CONVERT_FAILED}}));
    EXPECT_TRUE(LinesStartingWith(Journal(), "create ").empty());
}

TEST_F(ConvertTaskTest, LibrarySuccessWithoutPagesIsAFailure)
{
    // "nofiles" has the library report success without writing a page, and the task turns that
    // into CONVERT_ERR_NO_PAGES. The .pdf never reaches Office, so there is only one {1,0}.
    ScopedEnv agent("DOCFERRY_FAULT", "nofiles");
    CConvertTask task;
    EXPECT_EQ(Run(task, Document("Image.pdf")), CONVERT_ERR_NO_PAGES);
    EXPECT_EQ(m_notify.events, (Events{{1, 0}, {6, 0}, {4, CONVERT_ERR_NO_PAGES}}));
}

// The stop is signalled before Run, so no page gets converted. Each application is created exactly
// once and then closes its document without saving and quits.
TEST_F(ConvertTaskTest, AStopEndsTheRunAndQuitsWithoutSaving)
{
    struct Case
    {
        const char* pszName;
        const char* pszModel;
        std::vector<std::string> closing; // journal lines that must be there
    } const cases[] = {
        {"Stop.docx", "pages 3\n", {"Word.Application.Quit(I2:0,missing,missing)"}},
        {"Stop.xlsx",
         "sheet 1 1 5 5\n",
         {"Excel.Workbook.Close(I2:0,missing,missing)", "Excel.Application.Quit()"}},
        {"Stop.pptx",
         "slides 2 720 540\n",
         {"PowerPoint.Presentation.Close()", "PowerPoint.Application.Quit()"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Model(c.pszModel);
        DeleteFileA(m_dir.File("journal.txt").c_str());
        m_notify.events.clear();
        CConvertTask task; // clears the stop event
        // Constructing the task clears the stop event, so the signal has to come after
        // construction and not before.
        task.SignalStop();
        EXPECT_EQ(Run(task, Document(c.pszName)), CONVERT_ERR_STOPPED);
        // Guards the size()-2 index below against a sequence of fewer than three events.
        ASSERT_GE(m_notify.events.size(), 3u);
        EXPECT_EQ(m_notify.events[0], std::make_pair(1, 0));
        EXPECT_EQ(m_notify.events[m_notify.events.size() - 2], std::make_pair(6, 0));
        EXPECT_EQ(m_notify.events.back(), std::make_pair(4, (int)CONVERT_ERR_STOPPED));
        for (const auto& event : m_notify.events)
            EXPECT_NE(event.first, 3) << "no page after the stop";
        std::vector<std::string> journal = Journal();
        for (const std::string& strLine : c.closing)
            EXPECT_EQ(LinesStartingWith(journal, strLine).size(), 1u) << strLine;
        EXPECT_TRUE(LinesStartingWith(journal, "create ").size() == 1u);
    }
}

// The fixture has three pages, which the library writes as JPEG. Stale pages 4 and 5 of index 7
// must not be counted as this run's, and the pages of index 8 must not be touched.
TEST_F(ConvertTaskTest, TheLibraryCountsOnlyThisTasksPagesByTheirNames)
{
    // Pages of an earlier run of the same name and index, and of another task of the same name.
    CConvertTask task;
    task.SetOutputDir(m_dir.File("out").c_str());
    std::string strPdf = m_dir.File("Bands.pdf");
    // Copied into the test directory, so the document and its output both sit under the temporary
    // directory.
    ASSERT_TRUE(CopyFileA(FixturePath("Bands.pdf").c_str(), strPdf.c_str(), FALSE));
    for (const char* pszName :
         {"bands_Out_7.jpg", "bands_Out_7(2).jpg", "bands_Out_7(3).jpg", "bands_Out_7(4).jpg",
          "bands_Out_7(5).jpg", "bands_Out_8.jpg", "bands_Out_8(2).jpg"})
        WriteWholeFile(Out(pszName), "stale");
    ASSERT_EQ(Run(task, strPdf, FALSE, 7), CONVERT_OK);
    // The library announces three pages, and no {3,n} page events follow.
    EXPECT_EQ(m_notify.events, (Events{{1, 0}, {2, 3}, {6, 0}, {0, 0}}));
    for (int n = 1; n <= 3; n++)
        EXPECT_EQ(ReadPagePicture((LPCSTR)task.MakePageFileName(n)).strKind, "jpeg") << n;
    EXPECT_FALSE(FileExists(Out("bands_Out_7(4).jpg")));
    EXPECT_TRUE(FileExists(Out("bands_Out_8(2).jpg"))) << "another task's pages stay";
}

// An earlier run that failed a page left the pages after it: every page file of the task's name goes before
// the library writes, wherever the gap was, so none of them counts as this run's; files of other names stay.
TEST_F(ConvertTaskTest, PagesOfAnEarlierRunAfterAGapGoToo)
{
    // Whatever the gap in the earlier run's numbering, every page of "bands_Out_7" goes, including
    // "(12)" and a name in capitals. So matching on the name ignores case and is not limited to a
    // run of numbers.
    struct Case
    {
        const char* pszGap;
        std::vector<const char*> stale; // the earlier run's pages
    } const cases[] = {
        {"after page 1",
         {"bands_Out_7.jpg", "bands_Out_7(3).jpg", "bands_Out_7(4).jpg", "bands_Out_7(5).jpg"}},
        {"at page 1", {"bands_Out_7(2).jpg", "bands_Out_7(3).jpg", "bands_Out_7(4).jpg"}},
        {"after this run's pages",
         {"bands_Out_7.jpg", "bands_Out_7(2).jpg", "bands_Out_7(3).jpg", "bands_Out_7(5).jpg"}},
        {"before a far page", {"bands_Out_7(12).jpg"}},
        {"before a page in capitals", {"bands_Out_7.jpg", "BANDS_OUT_7(4).JPG"}},
    };
    // Names of other tasks, of other kinds or not written as the pages are.
    const char* const kOthers[] = {"bands_Out_70.jpg",    "bands_Out_71(4).jpg", "bands_Out_8(4).jpg",
                                   "xbands_Out_7(4).jpg", "bands_Out_7(04).jpg", "bands_Out_7(4x).jpg",
                                   "bands_Out_7 (4).jpg", "bands_Out_7(4).png",  "bands_Out_7(4).jpg.bak",
                                   "bands_Out_7(-4).jpg", "bands_Out_7().jpg",   "bands_Out_7_4.jpg"};
    std::string strPdf = m_dir.File("Bands.pdf");
    ASSERT_TRUE(CopyFileA(FixturePath("Bands.pdf").c_str(), strPdf.c_str(), FALSE));
    for (const char* pszName : kOthers)
        WriteWholeFile(Out(pszName), "other");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszGap);
        // Whatever pages the case before left go: only this case's earlier run is there.
        for (int n = 1; n <= 12; n++)
        {
            std::string strName = n == 1 ? "bands_Out_7.jpg" : "bands_Out_7(" + std::to_string(n) + ").jpg";
            DeleteFileA(Out(strName.c_str()).c_str());
        }
        for (const char* pszName : c.stale)
            WriteWholeFile(Out(pszName), "stale");
        m_notify.events.clear();
        CConvertTask task;
        ASSERT_EQ(Run(task, strPdf, FALSE, 7), CONVERT_OK);
        EXPECT_EQ(m_notify.events, (Events{{1, 0}, {2, 3}, {6, 0}, {0, 0}}));
        for (int n = 1; n <= 3; n++)
            EXPECT_EQ(ReadPagePicture((LPCSTR)task.MakePageFileName(n)).strKind, "jpeg") << n;
        // Pages 4 to 12 would exist only if stale files survived, because the fixture has three
        // pages.
        for (int n = 4; n <= 12; n++)
            EXPECT_FALSE(FileExists((LPCSTR)task.MakePageFileName(n))) << "page " << n << " left";
        for (const char* pszName : kOthers)
            EXPECT_TRUE(FileExists(Out(pszName))) << pszName;
    }
}

// The result of Run is not checked here. The run is needed only because it sets the directory,
// base name and index that MakePageFileName uses.
TEST_F(ConvertTaskTest, PageNamesCarryTheTaskIndex)
{
    CConvertTask task;
    Model("pages 1\n");
    Run(task, Document("Report.DOC"), FALSE, 4);
    // Page 0 and page 1 both give the name with no suffix, and from page 2 on the name carries
    // "(n)".
    EXPECT_STREQ((LPCSTR)task.MakePageFileName(0), (Out("report_Out_4.jpg")).c_str());
    EXPECT_STREQ((LPCSTR)task.MakePageFileName(1), (Out("report_Out_4.jpg")).c_str());
    EXPECT_STREQ((LPCSTR)task.MakePageFileName(2), (Out("report_Out_4(2).jpg")).c_str());
    EXPECT_STREQ((LPCSTR)task.MakePageFileName(12), (Out("report_Out_4(12).jpg")).c_str());
    // After a one-page run, exactly one file in the directory starts with "report_Out".
    EXPECT_EQ(CConvertTask::CountOutputFiles(m_dir.File("out").c_str(), "report_Out"), 1);
    EXPECT_EQ(CConvertTask::CountOutputFiles(m_dir.File("missing").c_str(), "report_Out"), -1);
}
} // namespace
