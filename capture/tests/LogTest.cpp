// Tests of the capture library's Log: rotation, open failure, the line cut, time lines, levels, g_Log.
#include "lensgrab/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "TestFiles.h"

using lensgrab::Log;

namespace
{
// The fixed clock every LogOnClock reads. Tests that move it put it back, because later tests
// build their expected time line from g_tNow.
time_t g_tNow = 1000000000;
time_t TestTime()
{
    return g_tNow;
}

// The time line the log writes for t: the first 24 characters of ctime and CRLF.
std::string TimeLine(time_t t)
{
    // ctime's text is 24 characters followed by '\n'. Taking 24 drops that '\n', and the log ends
    // the time line with CRLF instead.
    return std::string(ctime(&t), 24) + "\r\n";
}

// A file log on a fixed clock.
struct LogOnClock
{
    // With bAppend 0 the open rotates any existing file to ".bak" and starts empty. The level is
    // 1.
    explicit LogOnClock(const std::string& strPath, int bAppend = 0)
        : log(Log::LOG_FILE, 1, strPath.c_str(), bAppend)
    {
        // The clock is set after the open and still governs the first time line. The empty-file
        // check in the first test shows that no line is written until the first Printf.
        log.SetTimeSource(TestTime);
    }
    Log log;
};
} // namespace

TEST(CaptureLog, OpenWithoutAppendRotatesToBakAndReplacesTheOlderBak)
{
    TempDir dir;
    std::string strPath = dir.File("TolvV.log");
    WriteWholeFile(strPath, "first run\n");
    {
        LogOnClock l(strPath);
        EXPECT_TRUE(l.log.IsOpen());
        // Opening writes nothing: the time line comes only with the first message.
        EXPECT_EQ("", ReadWholeFile(strPath));
        l.log.Printf("second run\n");
    }
    EXPECT_EQ("first run\n", ReadWholeFile(strPath + ".bak"));
    {
        LogOnClock l(strPath);
    }
    // The second open moves the previous run's log, time line included, over the older ".bak".
    EXPECT_EQ(TimeLine(g_tNow) + "second run\n", ReadWholeFile(strPath + ".bak"));
    EXPECT_EQ("", ReadWholeFile(strPath));
}

TEST(CaptureLog, OpenWithAppendKeepsTheFileAndWritesAtItsEnd)
{
    TempDir dir;
    std::string strPath = dir.File("a.log");
    WriteWholeFile(strPath, "kept\n");
    {
        LogOnClock l(strPath, 1);
        l.log.Printf("added\n");
    }
    // In append mode the time line and the message go after the kept text.
    EXPECT_EQ("kept\n" + TimeLine(g_tNow) + "added\n", ReadWholeFile(strPath));
    EXPECT_FALSE(FileExists(strPath + ".bak"));
}

TEST(CaptureLog, FailedOpenTurnsFileOutputOffAndDebuggerOutputOn)
{
    TempDir dir;
    Log log(Log::LOG_FILE, 1, NULL, 0);
    // The directory does not exist, so the open fails. The log then switches file output off and
    // debugger output on.
    EXPECT_FALSE(log.Open(dir.File("missing\\dir\\x.log").c_str(), 0));
    EXPECT_FALSE(log.IsFileOutput());
    EXPECT_TRUE(log.IsDebuggerOutput());
    EXPECT_FALSE(log.IsOpen());
    log.Printf("goes to the debugger only\n");
}

TEST(CaptureLog, NoPathOpensNothing)
{
    Log log(Log::LOG_DEBUGGER, 1, NULL, 0);
    EXPECT_FALSE(log.Open(NULL, 0));
    EXPECT_FALSE(log.IsFileOutput());
    EXPECT_TRUE(log.IsDebuggerOutput());
}

TEST(CaptureLog, MessageIsCutTo1022Characters)
{
    TempDir dir;
    std::string strPath = dir.File("cut.log");
    const std::string strLong(3000, 'x');
    const std::string strExact(1022, 'y');
    {
        LogOnClock l(strPath);
        l.log.Printf("%s", strLong.c_str());
        l.log.Printf("%s", strExact.c_str());
        // With the "\n" the message is 1023 characters. The cut keeps 1022 of them, so the line
        // end is lost and all three messages run together on one line.
        l.log.Printf("%s\n", strExact.c_str()); // the line end falls beyond the cut
    }
    EXPECT_EQ(TimeLine(g_tNow) + std::string(1022, 'x') + strExact + strExact, ReadWholeFile(strPath));
}

TEST(CaptureLog, OneTimeLinePerSecondAndOwnLineEndsUnchanged)
{
    TempDir dir;
    std::string strPath = dir.File("time.log");
    time_t t0 = g_tNow;
    {
        LogOnClock l(strPath);
        l.log.Printf("a\n");
        l.log.Printf("b\r\n");
        // A time line is written whenever the second differs from the last one written. "c" and
        // "d" share second t0+1, so only one line precedes them.
        g_tNow = t0 + 1;
        l.log.Printf("c");
        l.log.Printf("d\n");
        // Going back to t0 still differs from t0+1, so a third time line appears before "e".
        g_tNow = t0; // a step back is another second too
        l.log.Printf("e\n");
    }
    g_tNow = t0;
    EXPECT_EQ(TimeLine(t0) + "a\nb\r\n" + TimeLine(t0 + 1) + "cd\n" + TimeLine(t0) + "e\n", ReadWholeFile(strPath));
}

TEST(CaptureLog, PrintWritesWhenTheLogLevelIsAtLeastTheLineLevel)
{
    TempDir dir;
    std::string strPath = dir.File("level.log");
    {
        LogOnClock l(strPath);
        EXPECT_EQ(1, l.log.GetLevel());
        // Print writes when the line level is at or below the log level. With level 1, the 0 and 1
        // lines pass and the 2 line is dropped until SetLevel(2).
        l.log.Print(0, "zero\n");
        l.log.Print(1, "one\n");
        l.log.Print(2, "two\n");
        l.log.SetLevel(2);
        l.log.Print(2, "two again\n");
    }
    EXPECT_EQ(TimeLine(g_tNow) + "zero\none\ntwo again\n", ReadWholeFile(strPath));
}

TEST(CaptureLog, ClearingTheFileFlagClosesTheFile)
{
    TempDir dir;
    std::string strPath = dir.File("flags.log");
    LogOnClock l(strPath);
    l.log.Printf("before\n");
    // Flags 0 clears the file flag, which closes the file. "after" therefore goes nowhere.
    l.log.SetFlags(0);
    EXPECT_FALSE(l.log.IsOpen());
    l.log.Printf("after\n");
    EXPECT_EQ(TimeLine(g_tNow) + "before\n", ReadWholeFile(strPath));
    // The file can be replaced now that the log let go of it.
    EXPECT_TRUE(DeleteFileA(strPath.c_str()));
}

TEST(CaptureLog, GlobalLogDiscardsLinesUntilOpened)
{
    // The global log starts with the file flag set but no file open, so lines are discarded until
    // Open is called.
    EXPECT_TRUE(lensgrab::g_Log.IsFileOutput());
    EXPECT_FALSE(lensgrab::g_Log.IsDebuggerOutput());
    EXPECT_FALSE(lensgrab::g_Log.IsOpen());
    EXPECT_EQ(1, lensgrab::g_Log.GetLevel());
    lensgrab::g_Log.Printf("discarded\n");
}

TEST(CaptureLog, LinesFromManyThreadsAreWrittenWhole)
{
    TempDir dir;
    std::string strPath = dir.File("threads.log");
    const int nThreads = 4, nLines = 200;
    {
        LogOnClock l(strPath);
        struct Arg
        {
            Log* pLog;
            char ch;
        } args[nThreads];
        HANDLE threads[nThreads];
        for (int t = 0; t < nThreads; t++)
        {
            // args lives until after the wait, so each thread's pointer stays valid.
            args[t] = {&l.log, (char)('a' + t)};
            threads[t] = CreateThread(
                NULL, 0,
                [](LPVOID p) -> DWORD {
                    Arg* a = static_cast<Arg*>(p);
                    std::string strLine(300, a->ch);
                    for (int i = 0; i < nLines; i++)
                        a->pLog->Printf("%s\n", strLine.c_str());
                    return 0;
                },
                &args[t], 0, NULL);
            ASSERT_NE(nullptr, threads[t]);
        }
        // The log closes at the end of this scope, after every thread has finished, so the file is
        // complete before it is read.
        WaitForMultipleObjects(nThreads, threads, TRUE, 30000);
        for (HANDLE h : threads)
            CloseHandle(h);
    }
    std::string strAll = ReadWholeFile(strPath);
    std::string strHead = TimeLine(g_tNow);
    ASSERT_EQ(0u, strAll.compare(0, strHead.size(), strHead));
    // After the one time line, every line is 300 times one letter.
    size_t nPos = strHead.size();
    int nWhole = 0;
    while (nPos < strAll.size())
    {
        // A torn write would show as a line of the wrong length or of mixed letters. Here 4 × 200
        // = 800 whole lines are expected.
        size_t nEnd = strAll.find('\n', nPos);
        ASSERT_NE(std::string::npos, nEnd);
        std::string strLine = strAll.substr(nPos, nEnd - nPos);
        ASSERT_EQ(300u, strLine.size());
        ASSERT_EQ(std::string(300, strLine[0]), strLine);
        nWhole++;
        nPos = nEnd + 1;
    }
    EXPECT_EQ(nThreads * nLines, nWhole);
}
