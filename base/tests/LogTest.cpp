// Tests of CLog: line shaping, time lines, levels, ".bak" rotation, the size cap of both forms.
#include "Log.h"

#include "DebugOutputCatcher.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
time_t s_tNow = 1000000;
time_t FakeTime()
{
    return s_tNow;
}

std::string TimeLine(time_t t)
{
    return std::string(ctime(&t), 24) + "\r\n";
}

void Printf(CLog& log, int nLevel, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    log.Print(nLevel, pszFormat, args);
    va_end(args);
}

void PrintfLine(CLog& log, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    log.PrintLine(pszFormat, args);
    va_end(args);
}

// A file log on a fake clock standing still.
struct LogFile
{
    explicit LogFile(const TempDir& dir, int nForm = 1)
        : path(dir.File("test.log")), log(nForm == 1 ? new CLog(0) : new CLog(0, 0, NULL, FALSE))
    {
        s_tNow = 1000000;
        log->SetTimeSource(FakeTime);
        log->SetFlags(CLog::LOG_FILE);
        EXPECT_TRUE(log->Open(path.c_str(), FALSE));
    }
    ~LogFile() { delete log; }
    std::string Content() const { return ReadWholeFile(path); }
    std::string path;
    CLog* log;
};
} // namespace

struct ShapeCase
{
    std::string input;
    std::string expected;
};

class LogLineShape : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(LogLineShape, CutsAt1022AndEndsLinesWithCrLf)
{
    TempDir dir;
    LogFile f(dir);
    Printf(*f.log, 1, "%s", GetParam().input.c_str());
    EXPECT_EQ(TimeLine(s_tNow) + GetParam().expected, f.Content());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogLineShape,
    ::testing::Values(ShapeCase{"abc\n", "abc\r\n"}, ShapeCase{"abc", "abc"}, ShapeCase{"\n", "\r\n"},
                      ShapeCase{"a\nb", "a\nb"}, ShapeCase{"", ""},
                      ShapeCase{std::string(1021, 'x') + "\n", std::string(1021, 'x') + "\r\n"},
                      ShapeCase{std::string(1022, 'x'), std::string(1022, 'x')},
                      ShapeCase{std::string(1022, 'x') + "\n", std::string(1022, 'x')},
                      ShapeCase{std::string(1021, 'x') + "\n\n", std::string(1021, 'x') + "\r\n"},
                      ShapeCase{std::string(5000, 'y'), std::string(1022, 'y')}));

TEST(Log, TimeLineOnlyWhenTheSecondChanges)
{
    TempDir dir;
    LogFile f(dir);
    Printf(*f.log, 1, "a\n");
    Printf(*f.log, 1, "b\n");
    s_tNow++;
    Printf(*f.log, 1, "c\n");
    EXPECT_EQ(TimeLine(1000000) + "a\r\nb\r\n" + TimeLine(1000001) + "c\r\n", f.Content());
}

TEST(Log, LevelMustExceedTheThreshold)
{
    struct Case
    {
        int threshold;
        int level;
        bool written;
    } cases[] = {{0, 0, false}, {0, 1, true},  {0, 3, true},    {2, 2, false}, {2, 1, false},
                 {2, 3, true},  {-1, 0, true}, {-5, -5, false}, {0, -1, false}};
    for (const Case& c : cases)
    {
        TempDir dir;
        LogFile f(dir);
        f.log->SetLevel(c.threshold);
        Printf(*f.log, c.level, "line\n");
        std::string strLine = c.written ? TimeLine(s_tNow) + "line\r\n" : "";
        EXPECT_EQ(strLine, f.Content()) << "threshold " << c.threshold << " level " << c.level;
    }
}

TEST(Log, OpenWithoutAppendRotatesToBak)
{
    TempDir dir;
    std::string path = dir.File("rot.log");
    WriteWholeFile(path + ".bak", "older");
    WriteWholeFile(path, "previous");
    {
        CLog log(0);
        log.SetTimeSource(FakeTime);
        log.SetFlags(CLog::LOG_FILE);
        ASSERT_TRUE(log.Open(path.c_str(), FALSE));
        Printf(log, 1, "new\n");
    }
    EXPECT_EQ("previous", ReadWholeFile(path + ".bak"));
    EXPECT_EQ(TimeLine(s_tNow) + "new\r\n", ReadWholeFile(path));

    // Without a previous file the rotation fails quietly and the log starts empty.
    std::string fresh = dir.File("fresh.log");
    CLog log2(CLog::LOG_FILE, fresh.c_str(), FALSE);
    EXPECT_TRUE(log2.IsFileOutput());
    EXPECT_FALSE(FileExists(fresh + ".bak"));
    EXPECT_EQ("", ReadWholeFile(fresh));
}

TEST(Log, OpenWithAppendKeepsContent)
{
    TempDir dir;
    std::string path = dir.File("app.log");
    WriteWholeFile(path, "kept|");
    CLog log(0);
    log.SetTimeSource(FakeTime);
    log.SetFlags(CLog::LOG_FILE);
    ASSERT_TRUE(log.Open(path.c_str(), TRUE));
    Printf(log, 1, "more\n");
    EXPECT_EQ("kept|" + TimeLine(s_tNow) + "more\r\n", ReadWholeFile(path));
    EXPECT_FALSE(FileExists(path + ".bak"));
}

TEST(Log, FirstFormEmptiesTheFileAtTheCapAndStartsAgain)
{
    TempDir dir;
    LogFile f(dir);
    f.log->SetCap(100);
    std::string strTime = TimeLine(s_tNow); // 26 bytes
    const char* lines[] = {"line-1 67890123456\n", "line-2 67890123456\n", "line-3 67890123456\n",
                           "line-4 67890123456\n"}; // 20 bytes each once shaped
    for (const char* psz : lines)
        Printf(*f.log, 1, "%s", psz);
    std::string strFull = f.Content();
    EXPECT_EQ(106u, strFull.size()); // the line that crossed the cap was still written
    Printf(*f.log, 1, "line-5 lost\n");
    EXPECT_EQ("", f.Content()); // the line that found the file full emptied it and was not written
    Printf(*f.log, 1, "line-6 first\n");
    EXPECT_EQ("line-6 first\r\n", f.Content());
}

TEST(Log, SecondFormStopsWritingAtTheCap)
{
    TempDir dir;
    LogFile f(dir, 2);
    f.log->SetCap(100);
    for (int i = 1; i <= 4; i++)
        PrintfLine(*f.log, "line-%d 67890123456\n", i);
    std::string strFull = f.Content();
    EXPECT_EQ(106u, strFull.size());
    PrintfLine(*f.log, "line-5\n");
    s_tNow++;
    PrintfLine(*f.log, "line-6\n");
    EXPECT_EQ(strFull, f.Content());
}

// The whiteboard and the file transfer library write texts of peers (user and file names) into their log:
// every control character of them is written as \xNN, so they can neither split a line nor forge one; only
// the line's own final "\n" ends it, and a cut line keeps whole escapes.
TEST(Log, SecondFormEscapesControlCharacters)
{
    struct Case
    {
        std::string strIn, strOut;
    };
    const Case cases[] = {
        {"file from bob\tsmith: a.txt\r\n12:00 admin logged in\nb\x7f\x01.txt\n",
         "file from bob\\x09smith: a.txt\\x0D\\x0A12:00 admin logged in\\x0Ab\\x7F\\x01.txt\r\n"},
        {"\n\n", "\\x0A\r\n"},
        {"\xb2\xe2\xca\xd4\n", "\xb2\xe2\xca\xd4\r\n"}, // text of the code page stays as it is
        {std::string(1019, 'x') + "\t\n", std::string(1019, 'x') + "\r\n"}, // an escape that does not fit
        {std::string(1018, 'x') + "\t\n", std::string(1018, 'x') + "\\x09\r\n"},
    };
    for (const Case& c : cases)
    {
        TempDir dir;
        LogFile f(dir, 2);
        PrintfLine(*f.log, "%s", c.strIn.c_str());
        EXPECT_EQ(TimeLine(s_tNow) + c.strOut, f.Content()) << c.strIn.substr(0, 40);
    }
}

TEST(Log, SecondFormWritesEveryLevel)
{
    TempDir dir;
    std::string path = dir.File("form2.log");
    CLog log(CLog::LOG_FILE, 5, path.c_str(), FALSE);
    log.SetTimeSource(FakeTime);
    PrintfLine(log, "x=%d\n", 7);
    std::string s = ReadWholeFile(path);
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ("x=7\r\n", s.substr(s.size() - 5));
}

TEST(Log, MissingDirectoryFallsBackToTheDebugger)
{
    TempDir dir;
    std::string path = dir.File("no-such-dir\\x.log");
    CLog log(CLog::LOG_FILE, path.c_str(), FALSE);
    EXPECT_FALSE(log.IsFileOutput());
    EXPECT_TRUE(log.IsDebuggerOutput());
    Printf(log, 1, "still fine\n");
    EXPECT_FALSE(FileExists(path));
    // Opening again in a directory that exists works.
    std::string good = dir.File("good.log");
    EXPECT_TRUE(log.Open(good.c_str(), FALSE));
    EXPECT_TRUE(log.IsFileOutput());
}

TEST(Log, ClearingTheFileFlagClosesTheFile)
{
    TempDir dir;
    LogFile f(dir);
    Printf(*f.log, 1, "one\n");
    f.log->SetFlags(CLog::LOG_DEBUGGER);
    Printf(*f.log, 1, "two\n");
    EXPECT_EQ(TimeLine(s_tNow) + "one\r\n", f.Content());
    // Closed: the file can be deleted now.
    EXPECT_TRUE(DeleteFileA(f.path.c_str()));
}

TEST(Log, GlobalLogPrintsThroughLogPrintf)
{
    TempDir dir;
    std::string path = dir.File("global.log");
    g_Log.SetTimeSource(FakeTime);
    ASSERT_TRUE(g_Log.Open(path.c_str(), FALSE));
    g_Log.SetFlags(CLog::LOG_DEBUGGER | CLog::LOG_FILE);
    g_Log.SetLevel(0);
    LogPrintf(1, "progress %d\n", 42);
    LogPrintf(0, "hidden\n");
    std::string s = ReadWholeFile(path);
    g_Log.SetFlags(CLog::LOG_DEBUGGER);
    g_Log.SetTimeSource(NULL);
    EXPECT_NE(std::string::npos, s.find("progress 42\r\n"));
    EXPECT_EQ(std::string::npos, s.find("hidden"));
}

namespace
{
// Lines of mixed lengths over a few seconds of the fake clock, enough to cross a small cap several times.
void PrintSample(CLog& log, int nForm, int nFrom, int nTo)
{
    for (int i = nFrom; i < nTo; i++)
    {
        if (i % 7 == 0)
            s_tNow++;
        std::string strText =
            "line " + std::to_string(i) + " " + std::string((size_t)(i * 13 % 50), 'x') + "\n";
        if (nForm == 1)
            Printf(log, 1, "%s", strText.c_str());
        else
            PrintfLine(log, "%s", strText.c_str());
    }
}
} // namespace

// A batch leaves the file exactly as the same lines written one by one, the cap applied line by line: the
// first form empties the file and drops the line that found it full, the second stops at the cap.
TEST(Log, BatchWritesTheBytesOfLineByLineWritingAcrossTheCap)
{
    for (int nForm : {1, 2})
    {
        for (DWORD dwCap : {150u, 400u, 100000u})
        {
            TempDir dir;
            LogFile single(dir, nForm);
            single.log->SetCap(dwCap);
            PrintSample(*single.log, nForm, 0, 60);
            std::string strExpected = single.Content();

            TempDir dir2;
            LogFile batched(dir2, nForm);
            batched.log->SetCap(dwCap);
            batched.log->BeginBatch();
            PrintSample(*batched.log, nForm, 0, 25);
            batched.log->BeginBatch(); // nested: written at the outer end
            PrintSample(*batched.log, nForm, 25, 40);
            batched.log->EndBatch();
            batched.log->EndBatch();
            batched.log->BeginBatch();
            PrintSample(*batched.log, nForm, 40, 60);
            batched.log->EndBatch();
            EXPECT_EQ(strExpected, batched.Content()) << "form " << nForm << ", cap " << dwCap;
        }
    }
}

// Within a batch nothing reaches the file or the debugger; at its end the file gets the lines and the
// debugger one text holding all of them.
TEST(Log, BatchReachesTheDebuggerOnceAtItsEnd)
{
    TempDir dir;
    LogFile f(dir);
    f.log->SetFlags(CLog::LOG_FILE | CLog::LOG_DEBUGGER);
    CDebugOutputCatcher catcher;
    f.log->BeginBatch();
    Printf(*f.log, 1, "one\n");
    Printf(*f.log, 1, "two\n");
    EXPECT_EQ("", f.Content());
    EXPECT_TRUE(catcher.Lines().empty());
    f.log->EndBatch();
    std::string strText = TimeLine(s_tNow) + "one\r\ntwo\r\n";
    EXPECT_EQ(strText, f.Content());
    ASSERT_EQ(1u, catcher.Lines().size());
    EXPECT_EQ(strText, catcher.Lines()[0]);
}

TEST(Log, DefaultClockIsTheCLibraryTime)
{
    TempDir dir;
    std::string path = dir.File("clock.log");
    CLog log(CLog::LOG_FILE, path.c_str(), FALSE);
    time_t tBefore = time(NULL);
    Printf(log, 1, "x\n");
    time_t tAfter = time(NULL);
    std::string s = ReadWholeFile(path);
    EXPECT_TRUE(s.substr(0, 26) == TimeLine(tBefore) || s.substr(0, 26) == TimeLine(tAfter)) << s;
}
