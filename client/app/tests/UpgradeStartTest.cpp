// The upgrade record, the upgrader's and the old launcher's command lines, and the refusal of a foreign
// file server.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>
#include "TempDir.h"
#include "TestFiles.h"
#include "ProcessLauncher.h"
#include "UpgradeStart.h"

namespace
{
// starts collects each launch the hook receives, in call order. bResult is what the hook answers,
// so setting it to FALSE makes every launch report failure.
struct StartRecord
{
    std::vector<std::pair<CString, CString>> starts; // program, command line
    BOOL bResult = TRUE;
};

BOOL CALLBACK RecordStart(const CString& strProgram, const CString& strCommandLine, void* pParam)
{
    StartRecord* pRecord = (StartRecord*)pParam;
    pRecord->starts.emplace_back(strProgram, strCommandLine);
    return pRecord->bResult;
}

// Routes CProcessLauncher to a record for the test's scope.
class ScopedStartRecord
{
public:
    // The hook is set on the class, so every CProcessLauncher is routed to this record until the
    // destructor clears the hook. Later tests then launch for real.
    ScopedStartRecord() { CProcessLauncher::SetStartHook(RecordStart, &m_record); }
    ~ScopedStartRecord() { CProcessLauncher::SetStartHook(NULL, NULL); }
    StartRecord m_record;
};

// The upgrade record as the conference library hands it over: offsets from the record's table.
std::vector<uint8_t> RecordBytes(uint8_t bOffered, const char* pszServer)
{
    // Each byte not set below keeps 0xCC. The server field is 16 bytes at offset 77, zeroed first
    // so that a shorter name is terminated.
    std::vector<uint8_t> bytes(119, 0xCC);
    bytes[0] = bOffered;
    memset(&bytes[77], 0, 16);
    memcpy(&bytes[77], pszServer, strlen(pszServer));
    bytes[93] = 0x5C, bytes[94] = 0x22;                                      // port 8796
    bytes[95] = 0x2A, bytes[96] = 0, bytes[97] = 0, bytes[98] = 0;           // ConfiD 42
    bytes[99] = 0x15, bytes[100] = 0xCD, bytes[101] = 0x5B, bytes[102] = 0x07; // 123456789
    const uint8_t guid[16] = {0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 0x78, 0x56,
                              0x9a, 0xbc, 0xde, 0xf0, 0x01, 0x02, 0x03, 0x04};
    memcpy(&bytes[103], guid, 16);
    return bytes;
}

// Copies sizeof(UpgradeInfo) bytes, so the vector must hold at least that many. RecordBytes makes
// 119.
UpgradeInfo RecordOf(const std::vector<uint8_t>& bytes)
{
    UpgradeInfo info;
    memcpy(&info, bytes.data(), sizeof(info));
    return info;
}
} // namespace

TEST(UpgradeRecord, FieldsSitAtTheirOffsets)
{
    UpgradeInfo info = RecordOf(RecordBytes(1, "10.1.2.3"));
    EXPECT_EQ(1, info.bOffered);
    EXPECT_STREQ("10.1.2.3", info.szFileServer);
    EXPECT_EQ(8796, info.wFilePort);
    EXPECT_EQ(42u, info.ConfiD);
    EXPECT_EQ(123456789u, info.dwFilepWd);
}

// JoinArgs quotes each argument and joins them with single spaces. The program's own path is the
// first argument, and the Freshkit path is built from the same directory.
TEST(UpgradeArgs, EightQuotedArgumentsFromAProgramDirectoryWithSpaces)
{
    const CString strDir = "C:\\Program Files\\Quen lori\\";
    std::vector<CString> args =
        CUpgradeStart::UpgradeArgs(strDir, "10.1.2.3", 8796, 42, 123456789, "12345678-1234-5678-9abc-def001020304");
    EXPECT_STREQ("\"C:\\Program Files\\Quen lori\\temp\\Interwel.exe\" \"10.1.2.3\" \"8796\" \"42\" \"123456789\" "
                 "\"12345678-1234-5678-9abc-def001020304\" \"C:\\Program Files\\Quen lori\\temp\\Freshkit.exe\" \"0\"",
                 CUpgradeStart::JoinArgs(args));
}

TEST(UpgradeArgs, TheOldLauncherGetsItsFixedPortAndAccessNumberQuoted)
{
    // Unlike UpgradeArgs, LauncherArgs takes no port and puts no program path in its list. Its
    // Freshkit path uses "Temp", where the upgrader's uses "temp".
    std::vector<CString> args = CUpgradeStart::LauncherArgs("C:\\A B\\", "10.1.2.3", 42, "guid-text");
    CString strExpected;
    strExpected.Format("\"10.1.2.3\" \"8876\" \"42\" \"%d\" \"guid-text\" \"C:\\A B\\Temp\\Freshkit.exe\" \"0\"",
                       (int)CUpgradeStart::LAUNCHER_ACCESS_NUMBER);
    EXPECT_STREQ(strExpected, CUpgradeStart::JoinArgs(args));
}

// Backslashes are doubled only before a quote or before the closing quote, and each quote gets a
// backslash. For example, a\"b becomes a, then two backslashes, then \" and b. "C:\dir\" ends with
// a doubled backslash, while the inner backslashes of C:\x\y.exe stay single.
TEST(ProcessLauncher, QuotesArgumentsAsTheRuntimeSplitsThem)
{
    const struct
    {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"plain", "\"plain\""},
        {"with space", "\"with space\""},
        {"", "\"\""},
        {"C:\\dir\\", "\"C:\\dir\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"C:\\x\\y.exe", "\"C:\\x\\y.exe\""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszOut, CProcessLauncher::QuoteArg(c.pszIn)) << c.pszIn;
}

TEST(UpgradeStart, OwnFileServerTable)
{
    const struct
    {
        const char* pszFile;
        const char* pszConf;
        BOOL bOwn;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", TRUE},
        {"localhost", "127.0.0.1", TRUE},
        {"10.9.9.9", "127.0.0.1", FALSE},
        {"", "127.0.0.1", FALSE},
        {"127.0.0.1", "", FALSE},
        {"no-such-host.invalid", "no-such-host.invalid", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bOwn, CUpgradeStart::IsOwnFileServer(c.pszFile, c.pszConf)) << c.pszFile << " " << c.pszConf;
}

TEST(UpgradeStart, ARecordThatOffersNothingStartsNothing)
{
    TempDir dir("app test");
    ScopedStartRecord record;
    // Only 1 offers an upgrade. 0, 2 and 0xFF start nothing and create no temp directory.
    for (uint8_t bOffered : {0, 2, 0xFF})
    {
        UpgradeInfo info = RecordOf(RecordBytes(bOffered, "127.0.0.1"));
        EXPECT_EQ(CUpgradeStart::UPGRADE_NOT_OFFERED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", FALSE));
    }
    EXPECT_TRUE(record.m_record.starts.empty());
    EXPECT_FALSE(FileExists(dir.File("temp")));
}

TEST(UpgradeStart, AFileServerOfAnotherDeploymentIsRefused)
{
    TempDir dir("app test");
    ScopedStartRecord record;
    UpgradeInfo info = RecordOf(RecordBytes(1, "10.66.0.1"));
    // The refusal holds for both values of the last argument, and nothing is launched.
    EXPECT_EQ(CUpgradeStart::UPGRADE_REFUSED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", FALSE));
    EXPECT_EQ(CUpgradeStart::UPGRADE_REFUSED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", TRUE));
    EXPECT_TRUE(record.m_record.starts.empty());
}

TEST(UpgradeStart, TheRecordReachesTheUpgraderAndTheLauncher)
{
    TempDir dir("upgrade dir");
    ScopedStartRecord record;
    UpgradeInfo info = RecordOf(RecordBytes(1, "127.0.0.1"));
    // FALSE starts the upgrader in temp and TRUE starts Upgrade.exe in the program directory. The
    // record's port 8796 reaches only the upgrader; the launcher gets 8876.
    ASSERT_EQ(CUpgradeStart::UPGRADE_STARTED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", FALSE));
    ASSERT_EQ(CUpgradeStart::UPGRADE_STARTED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", TRUE));
    ASSERT_EQ(2u, record.m_record.starts.size());

    CString strDir = dir.Dir().c_str();
    EXPECT_STREQ(strDir + "temp\\Interwel.exe", record.m_record.starts[0].first);
    EXPECT_STREQ("\"" + strDir + "temp\\Interwel.exe\" \"127.0.0.1\" \"8796\" \"42\" \"123456789\" "
                 "\"12345678-1234-5678-9abc-def001020304\" \"" + strDir + "temp\\Freshkit.exe\" \"0\"",
                 record.m_record.starts[0].second);
    EXPECT_STREQ(strDir + "Upgrade.exe", record.m_record.starts[1].first);
    // Find returning 0 checks only that the launcher's command line starts with these arguments.
    EXPECT_EQ(0, record.m_record.starts[1].second.Find("\"" + strDir + "Upgrade.exe\" \"127.0.0.1\" \"8876\" \"42\" "));

    // With the hook answering FALSE, Run reports UPGRADE_FAILED.
    record.m_record.bResult = FALSE;
    EXPECT_EQ(CUpgradeStart::UPGRADE_FAILED, CUpgradeStart(dir.Dir().c_str()).Run(info, "127.0.0.1", FALSE));
}
