// Pagesmith.exe driven over its task channel by a test playing the whiteboard: the messages of a
// conversion in order, the finish event, a second converter, stops while idle and mid-conversion, the
// main program's end, a task without a window, a channel that is not there, and hostile tasks.
#include <gtest/gtest.h>

#include "ConvertChannel.h"
#include "ConvertTestSupport.h"
#include "OfficeAuto.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WhiteboardSide.h"

namespace
{
// Each pair is a notification code and its value, in the order received.
typedef std::vector<std::pair<int, int>> Events;

// Registered once for the whole program through gtest's global environment, so every test below
// finds the classes registered.
class StandInRegistration : public ::testing::Environment
{
public:
    void SetUp() override { RegisterOfficeStandIn(); }
    void TearDown() override { UnregisterOfficeStandIn(); }
};
::testing::Environment* const g_pRegistration = ::testing::AddGlobalTestEnvironment(new StandInRegistration);

// Members are initialised in declaration order, and m_dir is declared before the ScopedEnv
// members, so m_dir.File already works in their initialisers. The variables are restored when each
// test ends.
class PagesmithTest : public ::testing::Test
{
protected:
    PagesmithTest()
        : m_model(OFFICEAUTO_MODEL_ENV, m_dir.File("model.txt")),
          m_journal(OFFICEAUTO_JOURNAL_ENV, m_dir.File("journal.txt")), m_fault(OFFICEAUTO_FAULT_ENV, ""),
          m_agentLog("DOCFERRY_LOG", m_dir.File("docferry.log"))
    {
    }
    // The model file is where OFFICEAUTO_MODEL_ENV points. In these tests "pages N" goes with N
    // page notifications.
    void Model(const std::string& strLines) { WriteWholeFile(m_dir.File("model.txt"), strLines); }
    std::string Document(const char* pszName, const std::string& strContent = "scripted")
    {
        std::string strPath = m_dir.File(pszName);
        WriteWholeFile(strPath, strContent);
        return strPath;
    }
    static std::string OutputFile(const std::string& strName)
    {
        return ConverterOutputDir() + "\\" + strName;
    }
    // Removes the pages a stopped conversion left: base_Out_index.jpg, then (2), (3), ...
    static void RemovePages(const std::string& strBase, int nIndex)
    {
        std::string strStem = OutputFile(strBase + "_Out_" + std::to_string(nIndex));
        DeleteFileA((strStem + ".jpg").c_str());
        // Stops at the first name it cannot delete, so pages after a gap stay.
        for (int n = 2; DeleteFileA((strStem + "(" + std::to_string(n) + ").jpg").c_str()); n++)
            ;
    }
    // A bool adds as 0 or 1.
    static int Count(const Events& events, int nCode)
    {
        int n = 0;
        for (const auto& event : events)
            n += event.first == nCode;
        return n;
    }

    TempDir m_dir{"pagesmith"};
    ScopedEnv m_model, m_journal, m_fault, m_agentLog;
};

// The task is written and signalled before the converter starts, so its first wait finds the task
// ready.
TEST_F(PagesmithTest, ASuccessReportsEveryStepSetsTheFinishEventAndEnds)
{
    Model("pages 3\n");
    WhiteboardSide side;
    side.WriteTask(Document("Chan_Success.docx"), false, 3);
    side.SignalTask(); // before the converter starts: its first wait takes the task
    ASSERT_TRUE(side.StartConverter());
    EXPECT_EQ(side.WaitConverter(), 0);
    // CONVERT_DONE carries the task's index, here 3.
    EXPECT_EQ(side.events, (Events{{CONVERT_STARTED, 0},
                                   {CONVERT_PAGECOUNT, 3},
                                   {CONVERT_PAGEDONE, 1},
                                   {CONVERT_PAGEDONE, 2},
                                   {CONVERT_PAGEDONE, 3},
                                   {CONVERT_DONE, 3}}));
    EXPECT_TRUE(side.IsFinishSet());
    // Page names use the lowercased base, _Out_ and the index. The files end in .jpg, yet their
    // content must read as GIF.
    for (const char* pszName :
         {"chan_success_Out_3.jpg", "chan_success_Out_3(2).jpg", "chan_success_Out_3(3).jpg"})
    {
        EXPECT_EQ(ReadPagePicture(OutputFile(pszName)).strKind, "gif") << pszName;
        DeleteFileA(OutputFile(pszName).c_str());
    }
}

// Here the converter starts first and waits; the task arrives only once it reports ready.
TEST_F(PagesmithTest, ATaskArrivingAfterTheStartIsTakenToo)
{
    Model("pages 1\n");
    WhiteboardSide side;
    ASSERT_TRUE(side.StartConverter());
    ASSERT_TRUE(side.WaitConverterReady());
    side.WriteTask(Document("Chan_Late.docx"), false, 0);
    side.SignalTask();
    EXPECT_EQ(side.WaitConverter(), 0);
    EXPECT_EQ(
        side.events,
        (Events{{CONVERT_STARTED, 0}, {CONVERT_PAGECOUNT, 1}, {CONVERT_PAGEDONE, 1}, {CONVERT_DONE, 0}}));
    DeleteFileA(OutputFile("chan_late_Out_0.jpg").c_str());
}

// The named semaphore is created before the converter starts, so the new converter sees one as
// already running. Because the side makes no mapping here, any mapping found afterwards would come
// from the converter.
TEST_F(PagesmithTest, ASecondConverterEndsBeforeTouchingTheMapping)
{
    WhiteboardSide side(WhiteboardSide::CHANNEL_NO_MAPPING);
    HANDLE hRunning = CreateSemaphoreA(NULL, 1, 1, CONVERTER_INSTANCE_NAME); // a converter runs
    ASSERT_TRUE(side.StartConverter());
    EXPECT_EQ(side.WaitConverter(20000), 0);
    HANDLE hMapping = OpenFileMappingA(FILE_MAP_READ, FALSE, CONVERT_MAPPING_NAME);
    EXPECT_EQ(hMapping, (HANDLE)NULL) << "the second converter made the mapping";
    if (hMapping != NULL)
        CloseHandle(hMapping);
    EXPECT_TRUE(side.events.empty());
    CloseHandle(hRunning);
}

// The test waits 0 ms on a converter that is still waiting for its task, which must give -1. It
// then checks that a stop ends the converter without messages and without setting the finish
// event.
TEST_F(PagesmithTest, AStopWhileIdleEndsTheConverterWithoutMessages)
{
    WhiteboardSide side;
    ASSERT_TRUE(side.StartConverter());
    ASSERT_TRUE(side.WaitConverterReady());
    Sleep(300);
    ASSERT_EQ(side.WaitConverter(0), -1) << "the converter waits for its task";
    side.SignalStop();
    EXPECT_EQ(side.WaitConverter(10000), 0);
    EXPECT_TRUE(side.events.empty());
    EXPECT_FALSE(side.IsFinishSet());
}

// Twenty pages with a 100 ms delay leave time to stop after the first page. The last two events
// must be DONE with the index, then FAILED with the stop code. The journal must hold exactly one
// Word quit line.
TEST_F(PagesmithTest, AStopMidConversionEndsWithTheStopCode)
{
    Model("pages 20\ndelay 100\n");
    WhiteboardSide side;
    side.WriteTask(Document("Chan_Stop.docx"), false, 9);
    side.SignalTask();
    ASSERT_TRUE(side.StartConverter());
    ASSERT_TRUE(side.WaitNotification(CONVERT_PAGEDONE));
    side.SignalStop();
    EXPECT_EQ(side.WaitConverter(), 0);
    ASSERT_GE(side.events.size(), 2u);
    EXPECT_EQ(side.events[side.events.size() - 2], std::make_pair((int)CONVERT_DONE, 9));
    EXPECT_EQ(side.events.back(), std::make_pair((int)CONVERT_FAILED, (int)CONVERT_ERR_STOPPED));
    EXPECT_LT(Count(side.events, CONVERT_PAGEDONE), 20);
    EXPECT_FALSE(side.IsFinishSet());
    EXPECT_EQ(LinesStartingWith(ReadLines(m_dir.File("journal.txt")), "Word.Application.Quit(I2:0").size(),
              1u);
    RemovePages("chan_stop", 9);
}

// Ending the main program must stop the conversion with the stop code and leave the stop event set
// for the side to see.
TEST_F(PagesmithTest, TheEndOfTheMainProgramStopsTheConversionAndLeavesTheStopSet)
{
    Model("pages 20\ndelay 100\n");
    WhiteboardSide side;
    side.WriteTask(Document("Chan_Gone.docx"), false, 1);
    side.SignalTask();
    ASSERT_TRUE(side.StartConverter());
    ASSERT_TRUE(side.WaitNotification(CONVERT_PAGEDONE));
    side.EndMainProgram();
    EXPECT_EQ(side.WaitConverter(), 0);
    ASSERT_FALSE(side.events.empty());
    EXPECT_EQ(side.events.back(), std::make_pair((int)CONVERT_FAILED, (int)CONVERT_ERR_STOPPED));
    EXPECT_TRUE(side.IsStopSet());
    EXPECT_FALSE(side.IsFinishSet());
    RemovePages("chan_gone", 1);
}

// The stop comes while the first 120-second call is running. The converter must still end within
// 60 s, having sent only CONVERT_STARTED.
TEST_F(PagesmithTest, AStopDuringAHungAutomationCallStillEndsTheConverter)
{
    // Every call of the document's application takes 120 s: the first one is still running at the stop.
    Model("pages 3\ndelay 120000\n");
    WhiteboardSide side;
    side.WriteTask(Document("Chan_Hung.docx"), false, 6);
    side.SignalTask();
    ASSERT_TRUE(side.StartConverter());
    ASSERT_TRUE(side.WaitNotification(CONVERT_STARTED));
    Sleep(500);
    side.SignalStop();
    DWORD dwStart = GetTickCount();
    EXPECT_EQ(side.WaitConverter(90000), 0);
    EXPECT_LT(GetTickCount() - dwStart, 60000u) << "the converter waits for its worker a bounded time only";
    EXPECT_EQ(side.events, (Events{{CONVERT_STARTED, 0}}));
    EXPECT_FALSE(side.IsFinishSet());
}

// The fourth argument of WriteTask is false here, and with it no events arrive, yet the finish
// event is set and two pages are written.
TEST_F(PagesmithTest, WithoutAWindowNoProgressIsPostedButTheFinishEventIsSet)
{
    Model("pages 2\n");
    WhiteboardSide side;
    side.WriteTask(Document("Chan_NoWindow.docx"), false, 0, false);
    side.SignalTask();
    ASSERT_TRUE(side.StartConverter());
    EXPECT_EQ(side.WaitConverter(), 0);
    EXPECT_TRUE(side.events.empty());
    EXPECT_TRUE(side.IsFinishSet());
    DeleteFileA(OutputFile("chan_nowindow_Out_0.jpg").c_str());
    DeleteFileA(OutputFile("chan_nowindow_Out_0(2).jpg").c_str());
}

// With no channel, the converter exits with code 0 and posts nothing.
TEST_F(PagesmithTest, WithoutAChannelTheConverterEndsAtOnce)
{
    WhiteboardSide side(WhiteboardSide::CHANNEL_NONE);
    ASSERT_TRUE(side.StartConverter());
    EXPECT_EQ(side.WaitConverter(10000), 0);
    EXPECT_TRUE(side.events.empty());
}

// Each case gets a new side and a new converter. Each must end with exactly one FAILED, one DONE
// and no pages, and leave the finish event unset.
TEST_F(PagesmithTest, HostileTasksEndWithOneFailureEach)
{
    // No scripted model: the stand-in reads the documents themselves.
    ScopedEnv realDocuments(OFFICEAUTO_MODEL_ENV, "");
    // A path of 260 bytes with no terminating zero.
    std::string strNoNul(260, 'A');
    struct Case
    {
        const char* pszWhat;
        std::string strPath;
        bool bForce;
    } const cases[] = {
        {"260 bytes without an end", strNoNul, false},
        {"a missing file", m_dir.File("Missing.docx"), false},
        {"garbage named .docx", Document("Garbage.docx", "this is no document at all"), false},
        {"garbage named .pptx", Document("Garbage.pptx", std::string(3000, '\x01')), false},
        {"an empty workbook", Document("Empty.xlsx", ""), false},
        {"garbage named .pdf", Document("Garbage.pdf", "%PDX"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        WhiteboardSide side;
        side.WriteTask(c.strPath, c.bForce, 2);
        side.SignalTask();
        ASSERT_TRUE(side.StartConverter());
        EXPECT_EQ(side.WaitConverter(), 0);
        EXPECT_EQ(Count(side.events, CONVERT_FAILED), 1);
        EXPECT_EQ(Count(side.events, CONVERT_DONE), 1);
        EXPECT_EQ(Count(side.events, CONVERT_PAGEDONE), 0);
        EXPECT_FALSE(side.IsFinishSet());
    }
}

// The name mixes ';', '$( )', backquotes, '&' and a quote. No marker file may appear in any of the
// five folders checked, which shows none of these parts ran as a command. The three pages must
// carry the full name and read as JPEG.
TEST_F(PagesmithTest, ShellCharactersInTheNameStayPartOfTheName)
{
    const char* const kMarkers[] = {"pwned1", "pwned2", "pwned3", "pwned4"};
    std::string strName = "x;touch pwned1;$(touch pwned2)`touch pwned3`&touch pwned4&'.pdf";
    std::string strPath = m_dir.File(strName);
    ASSERT_TRUE(CopyFileA(FixturePath("Bands.pdf").c_str(), strPath.c_str(), FALSE));
    WhiteboardSide side;
    side.WriteTask(strPath, false, 4);
    side.SignalTask();
    ASSERT_TRUE(side.StartConverter());
    EXPECT_EQ(side.WaitConverter(120000), 0);
    EXPECT_EQ(Count(side.events, CONVERT_PAGECOUNT), 1);
    EXPECT_TRUE(side.IsFinishSet());
    for (const std::string& strFolder :
         {m_dir.Path(), ConverterDir(), ProgramDir(), ConverterOutputDir(), std::string("C:\\")})
        for (const char* pszMarker : kMarkers)
            EXPECT_FALSE(FileExists(strFolder + "\\" + pszMarker)) << strFolder << " " << pszMarker;
    for (const char* pszSuffix : {".jpg", "(2).jpg", "(3).jpg"})
    {
        std::string strPage = OutputFile("x;touch pwned1;$(touch pwned2)`touch pwned3`&touch pwned4&'_Out_4" +
                                         std::string(pszSuffix));
        EXPECT_EQ(ReadPagePicture(strPage).strKind, "jpeg") << strPage;
        DeleteFileA(strPage.c_str());
    }
}
} // namespace
