// Tests of the crash report: child processes that fault, and the filter called with made-up records.
#include "CrashReport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

namespace
{
// Splits on CRLF only. A trailing CRLF adds no empty last line, but "a\r\n\r\nb" gives "a", "",
// "b"; the parser depends on those empty lines to find where sections end.
std::vector<std::string> SplitLines(const std::string& str)
{
    std::vector<std::string> lines;
    size_t nPos = 0;
    while (nPos < str.size())
    {
        size_t nEnd = str.find("\r\n", nPos);
        if (nEnd == std::string::npos)
        {
            lines.push_back(str.substr(nPos));
            break;
        }
        lines.push_back(str.substr(nPos, nEnd - nPos));
        nPos = nEnd + 2;
    }
    return lines;
}

// strtoull in base 16 stops at the first character that is not a hex digit, so trailing spaces or
// text are ignored; input with no digits gives 0.
uint64_t Hex64(const std::string& str)
{
    return strtoull(str.c_str(), NULL, 16);
}

// One report block, taken apart.
struct Report
{
    std::vector<std::string> lines;
    std::string strCodeLine, strFaultLine;
    // Keyed by the register name as it appears before the colon, plus the names RIP, RSP, RBP and
    // DS that the special lines are given.
    std::map<std::string, uint64_t> registers;
    struct Frame
    {
        uint64_t qwAddress, qwFrame;
        std::string strLogical, strModule;
    };
    std::vector<Frame> stack;
};

// Splits a report file into blocks and parses each; fails the test on a layout error.
std::vector<Report> ParseReports(const std::string& strFile)
{
    std::vector<Report> reports;
    std::vector<std::string> lines = SplitLines(strFile);
    const std::string strSeparator = "//=====================================================";
    size_t i = 0;
    while (i < lines.size())
    {
        Report r;
        EXPECT_EQ(strSeparator, lines[i]);
        int y, mo, d, h, mi, s;
        EXPECT_EQ(6, sscanf(lines[i + 1].c_str(), "%4d年%2d月%2d日 %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s))
            << lines[i + 1];
        EXPECT_EQ(strSeparator, lines[i + 2]);
        r.strCodeLine = lines[i + 3];
        r.strFaultLine = lines[i + 4];
        i += 5;
        // The system's message text of an unknown code may add lines of its own.
        while (i < lines.size() && lines[i] != "Registers:")
            i++;
        i++;
        while (i < lines.size() && !lines[i].empty())
        {
            const std::string& strLine = lines[i++];
            size_t nColon = strLine.find(':');
            // In the "CS:RIP:" line the value starts at column 12. In the "SS:RSP:" line, RSP is
            // the 16 digits from column 12 and RBP follows "RBP:" on the same line. DS is 4 digits
            // from column 3.
            if (strLine.compare(0, 7, "CS:RIP:") == 0)
                r.registers["RIP"] = Hex64(strLine.substr(12));
            else if (strLine.compare(0, 7, "SS:RSP:") == 0)
            {
                r.registers["RSP"] = Hex64(strLine.substr(12, 16));
                r.registers["RBP"] = Hex64(strLine.substr(strLine.find("RBP:") + 4));
            }
            else if (strLine.compare(0, 3, "DS:") == 0)
                r.registers["DS"] = Hex64(strLine.substr(3, 4));
            else if (nColon != std::string::npos)
                r.registers[strLine.substr(0, nColon)] = Hex64(strLine.substr(nColon + 1));
        }
        EXPECT_EQ("Call stack:", lines[i + 1]);
        // The header fixes the columns: Address takes 0-15, Frame 18-33, the logical address 36-48
        // and the module from 50 on. A frame line with nothing past column 49 has no module.
        EXPECT_EQ("Address           Frame             Logical addr  Module", lines[i + 2]);
        i += 3;
        while (i < lines.size() && !lines[i].empty())
        {
            const std::string& strLine = lines[i++];
            Report::Frame f;
            EXPECT_GE(strLine.size(), 50u) << strLine;
            f.qwAddress = Hex64(strLine.substr(0, 16));
            f.qwFrame = Hex64(strLine.substr(18, 16));
            f.strLogical = strLine.substr(36, 13);
            f.strModule = strLine.size() > 50 ? strLine.substr(50) : "";
            r.stack.push_back(f);
        }
        EXPECT_TRUE(i + 1 < lines.size() + 1 && lines[i].empty()) << "two empty lines end the block";
        i += 2;
        reports.push_back(r);
    }
    return reports;
}

struct ChildResult
{
    DWORD dwExitCode = 0;
    std::string strOutput;
    uint64_t qwSite = 0, qwCallFault = 0, qwMain = 0;
};

// Starts CrashProbe.exe with a mode, collects its output and waits (a minute at most) for its end.
bool RunProbe(const char* pszMode, ChildResult& result)
{
    // The pipe is created inheritable so the child can write its output into it. Only the write
    // end is handed on, because the read end's inherit flag is cleared next.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hRead = NULL, hWrite = NULL;
    if (!CreatePipe(&hRead, &hWrite, &sa, 0))
        return false;
    SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string strExe = ProgramDir() + "CrashProbe.exe";
    std::string strCmd = "\"" + strExe + "\" " + pszMode;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(strExe.c_str(), &strCmd[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
    {
        CloseHandle(hRead);
        CloseHandle(hWrite);
        return false;
    }
    // The parent's copy of the write end must be closed. Otherwise ReadFile never sees the pipe
    // end when the child exits, and the loop blocks.
    CloseHandle(hWrite);
    char buf[512];
    DWORD dwRead = 0;
    while (ReadFile(hRead, buf, sizeof(buf), &dwRead, NULL) && dwRead > 0)
        result.strOutput.append(buf, dwRead);
    CloseHandle(hRead);
    // All output is read before the wait, so a child blocked on a full pipe cannot stall the wait.
    // The timeout of 60000 ms is the minute.
    bool bEnded = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    GetExitCodeProcess(pi.hProcess, &result.dwExitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    unsigned long long a = 0, b = 0, c = 0;
    // A missing address line leaves all three addresses at 0. The access-violation test checks
    // that the site is not 0 before it relies on it.
    sscanf(result.strOutput.c_str(), "site=%llx callfault=%llx main=%llx", &a, &b, &c);
    result.qwSite = a;
    result.qwCallFault = b;
    result.qwMain = c;
    return bEnded;
}

bool EndsWith(const std::string& str, const std::string& strTail)
{
    return str.size() >= strTail.size() && str.compare(str.size() - strTail.size(), strTail.size(), strTail) == 0;
}

std::string Lower(std::string str)
{
    for (char& ch : str)
        ch = (char)tolower((unsigned char)ch);
    return str;
}

class CrashProbeTest : public ::testing::Test
{
protected:
    // The probe's report is "CrashProbe.ERR" beside it. The file is deleted before and after each
    // test, so every test starts with no blocks.
    CrashProbeTest() : m_strReport(ProgramDir() + "CrashProbe.ERR") { DeleteFileA(m_strReport.c_str()); }
    ~CrashProbeTest() { DeleteFileA(m_strReport.c_str()); }

    // Runs the probe and returns the one report block it wrote.
    Report Crash(const char* pszMode, DWORD dwExpectedCode, ChildResult& child)
    {
        // Counting blocks before the run shows that the run added exactly one. An absent file
        // parses to no blocks.
        size_t nBefore = ParseReports(ReadWholeFile(m_strReport)).size();
        EXPECT_TRUE(RunProbe(pszMode, child)) << "the probe did not end";
        EXPECT_EQ(dwExpectedCode, child.dwExitCode);
        std::vector<Report> reports = ParseReports(ReadWholeFile(m_strReport));
        EXPECT_EQ(nBefore + 1, reports.size()) << child.strOutput;
        return reports.empty() ? Report() : reports.back();
    }

    // The stack goes up from the faulting frame; the probe's own frames lie in its module.
    void ExpectSoundStack(const Report& r, const ChildResult& child)
    {
        ASSERT_GE(r.stack.size(), 3u);
        // The stack grows downward, so each caller's frame must lie at a strictly higher address
        // than the frame below it.
        for (size_t i = 1; i < r.stack.size(); i++)
            EXPECT_GT(r.stack[i].qwFrame, r.stack[i - 1].qwFrame) << "frame " << i;
        bool bCallFault = false, bMain = false;
        for (const Report::Frame& f : r.stack)
        {
            // A return address lies after a call instruction, so it falls strictly inside the
            // function. The code of CallFault and main is taken to end within 0x200 bytes of their
            // entry points.
            if (f.qwAddress > child.qwCallFault && f.qwAddress < child.qwCallFault + 0x200)
            {
                bCallFault = true;
                EXPECT_TRUE(EndsWith(Lower(f.strModule), "\\crashprobe.exe")) << f.strModule;
            }
            if (f.qwAddress > child.qwMain && f.qwAddress < child.qwMain + 0x200)
                bMain = true;
        }
        EXPECT_TRUE(bCallFault) << "the caller of the fault is on the stack";
        EXPECT_TRUE(bMain) << "main is on the stack";
    }

    std::string m_strReport;
};
} // namespace

TEST_F(CrashProbeTest, AccessViolationReportsCodeAddressRegistersAndStack)
{
    ChildResult child;
    Report r = Crash("av", 0xC0000005, child);
    ASSERT_NE(0u, child.qwSite) << child.strOutput;
    EXPECT_EQ("Exception code: C0000005 ACCESS_VIOLATION", r.strCodeLine);

    char szAddress[17];
    sprintf(szAddress, "%016llX", (unsigned long long)child.qwSite);
    ASSERT_GE(r.strFaultLine.size(), 47u) << r.strFaultLine;
    // The first 36 characters are "Fault address:  " (16), 16 hex digits, then " 01:" (4). This
    // puts the fault in section 1 of the probe.
    EXPECT_EQ(std::string("Fault address:  ") + szAddress + " 01:", r.strFaultLine.substr(0, 36));
    EXPECT_TRUE(EndsWith(Lower(r.strFaultLine), "\\crashprobe.exe")) << r.strFaultLine;

    // xorl on EAX also clears the upper half of RAX, so the register is 0 at the faulting store.
    EXPECT_EQ(0u, r.registers["RAX"]);
    EXPECT_EQ(0x1111111111111111u, r.registers["RBX"]);
    EXPECT_EQ(0x2222222222222222u, r.registers["RSI"]);
    EXPECT_EQ(0x3333333333333333u, r.registers["RDI"]);
    EXPECT_EQ(0x4444444444444444u, r.registers["R12"]);
    EXPECT_EQ(0x5555555555555555u, r.registers["R13"]);
    EXPECT_EQ(0x6666666666666666u, r.registers["R14"]);
    EXPECT_EQ(0x7777777777777777u, r.registers["R15"]);
    EXPECT_EQ(child.qwSite, r.registers["RIP"]);
    EXPECT_EQ(1u, r.registers.count("Flags"));

    ASSERT_FALSE(r.stack.empty());
    EXPECT_EQ(child.qwSite, r.stack[0].qwAddress);
    // The first frame's Frame column is the faulting RSP itself.
    EXPECT_EQ(r.registers["RSP"], r.stack[0].qwFrame);
    // From column 33 the fault line holds "01:" plus 8 offset digits, 11 characters in all. The
    // stack's 13-character "SSSS:OOOOOOOO" drops its first two section digits to match.
    EXPECT_EQ(r.strFaultLine.substr(33, 11), r.stack[0].strLogical.substr(2, 11));
    ExpectSoundStack(r, child);
}

TEST_F(CrashProbeTest, DivideByZeroAndTwoRunsAppend)
{
    ChildResult first, second;
    // The probe's exit code is expected to be the exception code itself, 0xC0000094 here.
    Report r1 = Crash("div", 0xC0000094, first);
    EXPECT_EQ("Exception code: C0000094 INT_DIVIDE_BY_ZERO", r1.strCodeLine);
    ExpectSoundStack(r1, first);
    Report r2 = Crash("div", 0xC0000094, second);
    EXPECT_EQ(r1.strCodeLine, r2.strCodeLine);
    // The second crash appends to the file the first one wrote, so the file now holds two blocks.
    EXPECT_EQ(2u, ParseReports(ReadWholeFile(m_strReport)).size());
}

TEST_F(CrashProbeTest, RaisedUnknownCodeIsReported)
{
    ChildResult child;
    Report r = Crash("raise", 0xE0425A01, child);
    // Only the code at the start is fixed; the name that follows an unknown code is not checked.
    EXPECT_EQ(0u, r.strCodeLine.find("Exception code: E0425A01 ")) << r.strCodeLine;
    ExpectSoundStack(r, child);
}

TEST_F(CrashProbeTest, CallThroughNullPointerLiesInNoModule)
{
    ChildResult child;
    Report r = Crash("nullcall", 0xC0000005, child);
    // Calling through a null pointer faults at address 0, which lies in no module. The line shows
    // section 00 and offset 0 and ends in the space before an empty module name.
    EXPECT_EQ("Fault address:  0000000000000000 00:00000000 ", r.strFaultLine);
    ASSERT_FALSE(r.stack.empty());
    EXPECT_EQ(0u, r.stack[0].qwAddress);
    EXPECT_EQ("0000:00000000", r.stack[0].strLogical);
    EXPECT_EQ("", r.stack[0].strModule);
    ExpectSoundStack(r, child);
}

TEST(CrashReportName, Table)
{
    const struct
    {
        const char* pszProgram;
        const char* pszReport;
    } cases[] = {
        {"C:\\Quenlori\\Quenlori.exe", "C:\\Quenlori\\Quenlori.ERR"},
        {"C:\\a\\prog.exe.bin", "C:\\a\\prog.exe.ERR"},
        {"C:\\a.dir\\prog", "C:\\a.dir\\prog.ERR"}, // a dot in a folder name is no extension
        {"C:\\a\\prog.ab", "C:\\a\\prog.ab.ERR"},   // two characters or fewer: appended
        {"C:\\a\\prog.", "C:\\a\\prog..ERR"},
    };
    for (const auto& c : cases)
    {
        char sz[MAX_PATH];
        ASSERT_TRUE(BuildCrashReportName(c.pszProgram, sz, sizeof(sz)));
        EXPECT_STREQ(c.pszReport, sz);
    }
    // Eight bytes cannot hold "C:\long.ERR", which needs 11 characters plus the terminator.
    char szSmall[8];
    EXPECT_FALSE(BuildCrashReportName("C:\\long.exe", szSmall, sizeof(szSmall)));
}

namespace
{
// Calls the filter in this process with a made-up exception; the report goes to this test program's
// ".ERR" file, which each test starts and ends without.
class CrashFilterTest : public ::testing::Test
{
protected:
    CrashFilterTest()
    {
        // This static local is built once per test program, on the first test of this fixture.
        // Building it installs the filter and fixes the report name that GetCrashReportName
        // returns.
        static CCrashReport s_report;
        m_strReport = GetCrashReportName();
        DeleteFileA(m_strReport.c_str());
    }
    ~CrashFilterTest() { DeleteFileA(m_strReport.c_str()); }

    Report Filter(DWORD dwCode, void* pAddress, CONTEXT& context)
    {
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = dwCode;
        record.ExceptionAddress = pAddress;
        EXCEPTION_POINTERS pointers = {&record, &context};
        // The filter runs in this process with a record that was never raised and must still
        // return 1.
        EXPECT_EQ(1, CrashFilter(&pointers));
        std::vector<Report> reports = ParseReports(ReadWholeFile(m_strReport));
        EXPECT_FALSE(reports.empty());
        return reports.empty() ? Report() : reports.back();
    }

    std::string m_strReport;
};
} // namespace

TEST_F(CrashFilterTest, ReportIsNamedAfterTheProgram)
{
    char sz[MAX_PATH];
    GetModuleFileNameA(NULL, sz, MAX_PATH);
    std::string strExpected = sz;
    // The last three characters, the "exe" extension, become "ERR".
    strExpected = strExpected.substr(0, strExpected.size() - 3) + "ERR";
    EXPECT_EQ(strExpected, m_strReport);
}

TEST_F(CrashFilterTest, EveryNamedCode)
{
    const struct
    {
        DWORD dwCode;
        const char* pszName;
    } cases[] = {
        {0x80000001, "GUARD_PAGE"},           {0x80000002, "DATATYPE_MISALIGNMENT"},
        {0x80000003, "BREAKPOINT"},           {0x80000004, "SINGLE_STEP"},
        {0xC0000005, "ACCESS_VIOLATION"},     {0xC0000006, "IN_PAGE_ERROR"},
        {0xC0000008, "INVALID_HANDLE"},       {0xC000001D, "ILLEGAL_INSTRUCTION"},
        {0xC0000025, "NONCONTINUABLE_EXCEPTION"}, {0xC0000026, "INVALID_DISPOSITION"},
        {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
        {0xC000008E, "FLT_DIVIDE_BY_ZERO"},   {0xC000008F, "FLT_INEXACT_RESULT"},
        {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
        {0xC0000092, "FLT_STACK_CHECK"},      {0xC0000093, "FLT_UNDERFLOW"},
        {0xC0000094, "INT_DIVIDE_BY_ZERO"},   {0xC0000095, "INT_OVERFLOW"},
        {0xC0000096, "PRIV_INSTRUCTION"},     {0xC00000FD, "STACK_OVERFLOW"},
    };
    CONTEXT context;
    // A context captured in this function gives the stack walker real frames to follow.
    RtlCaptureContext(&context);
    for (const auto& c : cases)
    {
        Report r = Filter(c.dwCode, reinterpret_cast<void*>(context.Rip), context);
        char szExpected[128];
        sprintf(szExpected, "Exception code: %08X %s", (unsigned)c.dwCode, c.pszName);
        EXPECT_EQ(szExpected, r.strCodeLine);
    }
    // Each call appends one block, so there are 22 blocks, one per code.
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), ParseReports(ReadWholeFile(m_strReport)).size());
}

TEST_F(CrashFilterTest, AddressOutsideEveryModule)
{
    // Memory from VirtualAlloc belongs to no module, so an address in it shows section 00, offset
    // 0 and no module name.
    void* pHeap = VirtualAlloc(NULL, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    CONTEXT context;
    RtlCaptureContext(&context);
    Report r = Filter(0xC0000005, static_cast<char*>(pHeap) + 0x10, context);
    char szExpected[64];
    sprintf(szExpected, "Fault address:  %016llX 00:00000000 ", (unsigned long long)pHeap + 0x10);
    EXPECT_EQ(szExpected, r.strFaultLine);
    VirtualFree(pHeap, 0, MEM_RELEASE);
}

TEST_F(CrashFilterTest, StackWalkStopsAtAnUnusableFrame)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    void* pPage = VirtualAlloc(NULL, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
    const struct
    {
        DWORD64 qwRsp;
        const char* pszWhat;
    } cases[] = {
        {context.Rsp + 4, "unaligned"},
        {reinterpret_cast<DWORD64>(pPage), "read-only"},
        {0x10, "unmapped"},
    };
    for (const auto& c : cases)
    {
        CONTEXT bad = context;
        bad.Rsp = c.qwRsp;
        Report r = Filter(0xC0000005, reinterpret_cast<void*>(bad.Rip), bad);
        ASSERT_EQ(1u, r.stack.size()) << c.pszWhat;
        EXPECT_EQ(context.Rip, r.stack[0].qwAddress);
        EXPECT_EQ(c.qwRsp, r.stack[0].qwFrame);
    }
    VirtualFree(pPage, 0, MEM_RELEASE);
}

TEST_F(CrashFilterTest, WalksTheStackOfTheCaller)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    Report r = Filter(0xC0000005, reinterpret_cast<void*>(context.Rip), context);
    // At least three frames are expected: this test's own frame and those of the test runner that
    // called it.
    ASSERT_GE(r.stack.size(), 3u) << "this test's frames and those of the test runner";
    for (size_t i = 1; i < r.stack.size(); i++)
        EXPECT_GT(r.stack[i].qwFrame, r.stack[i - 1].qwFrame);
    EXPECT_TRUE(EndsWith(Lower(r.stack[0].strModule), "\\common_tests.exe")) << r.stack[0].strModule;
}
