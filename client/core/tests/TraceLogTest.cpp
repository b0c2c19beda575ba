// Tests of the trace log: line cut, line ends, time lines, backup, size stop, missing folder, threads.
#include "TraceLog.h"
#include "DebugOutputCatcher.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string.h>

namespace
{
// A fixed second for the fake clock; tests move it forward to force new time lines.
time_t g_tFakeNow = 1000000000;
time_t FakeClock()
{
    return g_tFakeNow;
}

std::string TimeLine(time_t t)
{
    // The 24 characters from ctime plus "\r\n": the 26 bytes the log writes for a new second.
    return std::string(ctime(&t), 24) + "\r\n";
}

// Turns the variable arguments into the va_list that CTraceLog::Print takes.
void Print(CTraceLog& log, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    log.Print(pszFormat, args);
    va_end(args);
}

// A file-only log in a scratch folder with the fake clock.
class TraceLogTest : public ::testing::Test
{
protected:
    // Members start in declaration order, so m_dir exists before m_strPath is built from it.
    // Members are destroyed in reverse order, so m_log closes its file before m_dir removes the
    // folder. No path goes to the constructor, so the file is opened only after the fake clock is
    // set.
    TraceLogTest() : m_strPath(m_dir.File("trace.log")), m_log(TRACE_FILE, NULL, false)
    {
        g_tFakeNow = 1000000000;
        m_log.SetClock(FakeClock);
        m_log.Open(m_strPath.c_str(), false);
    }
    // Strips the one time line at the start of the file.
    std::string Body() { return ReadWholeFile(m_strPath).substr(TimeLine(g_tFakeNow).size()); }

    TempDir m_dir;
    std::string m_strPath;
    CTraceLog m_log;
};
} // namespace

TEST_F(TraceLogTest, LineEndsAndCut)
{
    struct Case
    {
        std::string strIn, strOut;
    };
    // 1022 is LINE_MAX. The last case loses its "\n" in the cut, so its line gets no "\r\n".
    const std::string x1021(1021, 'x'), x1022(1022, 'x');
    const Case cases[] = {
        {"abc", "abc"},
        {"abc\n", "abc\r\n"},
        {"a\nb", "a\\x0Ab"},      // only a final "\n" ends the line; one inside is escaped
        {"\n", "\r\n"},
        {"", ""},                 // nothing but the time line
        {x1022, x1022},
        {x1021 + "yz", x1021 + "y"},         // cut to 1022 characters
        {x1021 + "\n" + "tail", x1021 + "\r\n"}, // the 1022nd character is "\n"
        {std::string(1500, 'q') + "\n", std::string(1022, 'q')},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own folder and log, so the file holds only that case's time line and
        // output.
        TempDir dir;
        std::string strPath = dir.File("cut.log");
        CTraceLog log(TRACE_FILE, NULL, false);
        log.SetClock(FakeClock);
        log.Open(strPath.c_str(), false);
        Print(log, "%s", c.strIn.c_str());
        log.Close();
        EXPECT_EQ(TimeLine(g_tFakeNow) + c.strOut, ReadWholeFile(strPath)) << "input length " << c.strIn.size();
    }
}

// A text from a peer (a file name, a user name) written into a line cannot split it or forge another:
// every control character is written as \xNN; only the line's own final "\n" ends it.
TEST_F(TraceLogTest, ControlCharactersOfTextsAreEscaped)
{
    // The tab, the "\r\n" and "\n" inside an argument, DEL and 0x01 are all escaped. Only the
    // format's own final "\n" ends the line.
    Print(m_log, "file from %s: %s\n", "bob\tsmith", "a.txt\r\n12:00 admin logged in\nb\x7f\x01.txt");
    Print(m_log, "next %d\n", 2);
    EXPECT_EQ("file from bob\\x09smith: a.txt\\x0D\\x0A12:00 admin logged in\\x0Ab\\x7F\\x01.txt\r\n"
              "next 2\r\n",
              Body());
}

TEST(TraceLogEscape, LengthsAndWholeEscapes)
{
    struct Case
    {
        std::string strIn, strOut;
        int nMax;
    };
    const Case cases[] = {
        {"plain", "plain", 10},
        {"\t", "\\x09", 10},
        {"ab\n", "ab\r\n", 10},
        {"\n\n", "\\x0A\r\n", 10},
        {"\xb2\xe2\xca\xd4", "\xb2\xe2\xca\xd4", 10}, // text of the code page stays as it is
        {"abcdef\t", "abcdef", 8},                    // an escape that does not fit whole is left out
        {"abcd\t", "abcd\\x09", 8},
        {"abcdefghij", "abcdefgh", 8},
        {"abcdefghij\n", "abcdefgh\r\n", 8},
    };
    for (const Case& c : cases)
    {
        // Sixteen bytes hold nMax + 3 for every nMax used here, at most 10.
        char szOut[16];
        int n = EscapeTraceText(c.strIn.c_str(), szOut, c.nMax);
        EXPECT_EQ(c.strOut, std::string(szOut, n)) << c.strIn;
        // The returned length equals the string length, so the output is terminated.
        EXPECT_EQ((int)strlen(szOut), n);
    }
}

TEST_F(TraceLogTest, FormatsArguments)
{
    Print(m_log, "user %s joined room %d\n", "anna", 42);
    EXPECT_EQ("user anna joined room 42\r\n", Body());
}

TEST_F(TraceLogTest, TimeLineOnlyWhenTheSecondChanges)
{
    Print(m_log, "one\n");
    Print(m_log, "two\n");
    time_t tFirst = g_tFakeNow;
    g_tFakeNow += 1;
    Print(m_log, "three\n");
    g_tFakeNow += 60;
    // "four" has no "\n", so "five" follows it on the same line. "five" also gets no time line,
    // since the second is unchanged.
    Print(m_log, "four");
    Print(m_log, "five\n");
    std::string strExpected = TimeLine(tFirst) + "one\r\ntwo\r\n" + TimeLine(tFirst + 1) + "three\r\n" +
                              TimeLine(tFirst + 61) + "fourfive\r\n";
    EXPECT_EQ(strExpected, ReadWholeFile(m_strPath));
}

TEST_F(TraceLogTest, EmptyLineStillWritesTheTimeLine)
{
    // The time line goes out before the text is formatted, so even an empty text leaves it in the
    // file.
    Print(m_log, "");
    EXPECT_EQ(TimeLine(g_tFakeNow), ReadWholeFile(m_strPath));
}

TEST_F(TraceLogTest, ReopenKeepsThePreviousLogAsBackup)
{
    Print(m_log, "first run\n");
    m_log.Close();
    // An older backup is put in place to show that it is replaced, not kept.
    EXPECT_TRUE(WriteWholeFile(m_strPath + ".bak", "ancient backup"));

    g_tFakeNow += 5;
    // Five seconds later, so the time lines of the two files differ.
    m_log.Open(m_strPath.c_str(), false);
    EXPECT_EQ("", ReadWholeFile(m_strPath)) << "the new log starts empty";
    Print(m_log, "second run\n");
    m_log.Close();

    EXPECT_EQ(TimeLine(g_tFakeNow - 5) + "first run\r\n", ReadWholeFile(m_strPath + ".bak"));
    EXPECT_EQ(TimeLine(g_tFakeNow) + "second run\r\n", ReadWholeFile(m_strPath));
}

TEST_F(TraceLogTest, AppendKeepsTheLogAndMakesNoBackup)
{
    Print(m_log, "first\n");
    m_log.Close();
    // Close does not reset the last second, so reopening within the same second writes no new time
    // line.
    m_log.Open(m_strPath.c_str(), true);
    Print(m_log, "second\n");
    m_log.Close();
    EXPECT_EQ(TimeLine(g_tFakeNow) + "first\r\nsecond\r\n", ReadWholeFile(m_strPath));
    EXPECT_FALSE(FileExists(m_strPath + ".bak"));
}

TEST_F(TraceLogTest, ClosedLogAndFileFlagOffWriteNothing)
{
    Print(m_log, "kept\n");
    m_log.Close();
    Print(m_log, "lost after close\n");
    EXPECT_EQ(TimeLine(g_tFakeNow) + "kept\r\n", ReadWholeFile(m_strPath));

    m_log.Open(m_strPath.c_str(), true);
    // Clearing TRACE_FILE closes the file reopened just above.
    m_log.SetFlags(TRACE_DEBUGGER);
    Print(m_log, "lost with the file sink off\n");
    EXPECT_EQ(TimeLine(g_tFakeNow) + "kept\r\n", ReadWholeFile(m_strPath));
}

TEST_F(TraceLogTest, SizeLimitStopsTheFileButNotTheDebugger)
{
    m_log.SetFlags(TRACE_FILE | TRACE_DEBUGGER);
    // 26 bytes of time line, then 20-byte lines: the limit of 70 is crossed by the third line.
    m_log.SetLimit(70);
    CDebugOutputCatcher catcher;
    // 18 characters and "\n" become 20 bytes in the file.
    const std::string strLine = std::string(18, 'a') + "\n";
    for (int i = 0; i < 5; i++)
        Print(m_log, "%s", strLine.c_str());
    std::string strFileLine = std::string(18, 'a') + "\r\n";
    EXPECT_EQ(TimeLine(g_tFakeNow) + strFileLine + strFileLine + strFileLine, ReadWholeFile(m_strPath));

    g_tFakeNow += 1;
    // A new second: its time line reaches the debugger but not the full file.
    Print(m_log, "after the stop\n");
    EXPECT_EQ(26u + 3 * 20u, ReadWholeFile(m_strPath).size()) << "no time line either once full";
    std::string strDebug = catcher.Joined();
    EXPECT_NE(std::string::npos, strDebug.find(TimeLine(g_tFakeNow) + "after the stop\r\n"));

    // A new file starts counting again.
    m_log.Open(m_strPath.c_str(), false);
    // Open has moved the full log to the backup and reset the byte count. The second is unchanged,
    // so no time line precedes "fresh".
    Print(m_log, "fresh\n");
    EXPECT_EQ("fresh\r\n", ReadWholeFile(m_strPath));
}

TEST(TraceLog, MissingFolderSendsLinesToTheDebuggerOnly)
{
    TempDir dir;
    // The "log" subfolder does not exist, so the constructor's open fails.
    std::string strPath = dir.File("log\\Quenlori.log");
    CDebugOutputCatcher catcher;
    // File sink only: the failed open turns the debugger sink on.
    CTraceLog log(TRACE_FILE, strPath.c_str(), false);
    log.SetClock(FakeClock);
    // The clock is set after construction, but the first time line is written only here, so it
    // uses the fake second.
    Print(log, "still logged %d\n", 7);
    EXPECT_FALSE(FileExists(strPath));
    EXPECT_FALSE(FileExists(dir.File("log")));
    EXPECT_EQ(TimeLine(g_tFakeNow) + "still logged 7\r\n", catcher.Joined());
}

TEST(TraceLog, GlobalLogTakesTraceLogCalls)
{
    TempDir dir;
    std::string strPath = dir.File("global.log");
    // The global log is shared by the whole test program, so its state is restored below: file
    // closed, debugger only, system clock.
    g_TraceLog.SetClock(FakeClock);
    g_TraceLog.Open(strPath.c_str(), false);
    TraceLog("CTolvaneApp::InitInstance %d\n", 1);
    g_TraceLog.Close();
    g_TraceLog.SetFlags(TRACE_DEBUGGER);
    g_TraceLog.SetClock(NULL);
    EXPECT_EQ(TimeLine(g_tFakeNow) + "CTolvaneApp::InitInstance 1\r\n", ReadWholeFile(strPath));
}

namespace
{
struct ThreadArgs
{
    CTraceLog* pLog;
    int nThread;
};

DWORD WINAPI WriterThread(void* pv)
{
    ThreadArgs* pArgs = static_cast<ThreadArgs*>(pv);
    for (int i = 0; i < 200; i++)
        Print(*pArgs->pLog, "thread %d line %03d %s\n", pArgs->nThread, i, std::string(40, 'a' + pArgs->nThread).c_str());
    return 0;
}
} // namespace

TEST_F(TraceLogTest, LinesFromThreadsNeverInterleave)
{
    m_log.SetClock(NULL); // the real clock: time lines come and go while the threads run
    const int nThreads = 4;
    ThreadArgs args[nThreads];
    HANDLE threads[nThreads];
    for (int t = 0; t < nThreads; t++)
    {
        // The args array outlives the threads because the test waits for all of them below.
        args[t] = {&m_log, t};
        threads[t] = CreateThread(NULL, 0, WriterThread, &args[t], 0, NULL);
        ASSERT_NE(nullptr, threads[t]);
    }
    // Waits for every thread, at most 120 seconds, before the file is closed.
    WaitForMultipleObjects(nThreads, threads, TRUE, 120000);
    for (HANDLE h : threads)
        CloseHandle(h);
    m_log.Close();

    std::string strAll = ReadWholeFile(m_strPath);
    int nCount[nThreads] = {};
    size_t nPos = 0;
    while (nPos < strAll.size())
    {
        size_t nEnd = strAll.find("\r\n", nPos);
        ASSERT_NE(std::string::npos, nEnd);
        std::string strLine = strAll.substr(nPos, nEnd - nPos);
        nPos = nEnd + 2;
        int nThread = -1, nLine = -1;
        char szTail[64] = {};
        // The zero padding of %03d reads back as a plain number.
        if (sscanf(strLine.c_str(), "thread %d line %d %63s", &nThread, &nLine, szTail) == 3)
        {
            ASSERT_TRUE(nThread >= 0 && nThread < nThreads) << strLine;
            EXPECT_EQ(nCount[nThread], nLine) << "lines of one thread stay in order";
            EXPECT_EQ(std::string(40, 'a' + nThread), szTail) << strLine;
            nCount[nThread]++;
        }
        else
        {
            // Any other line has to be a time line: 24 characters once its "\r\n" is cut off.
            EXPECT_EQ(24u, strLine.size()) << "only time lines besides the threads' lines: " << strLine;
        }
    }
    // All 200 lines of every thread have to be present.
    for (int t = 0; t < nThreads; t++)
        EXPECT_EQ(200, nCount[t]);
}
