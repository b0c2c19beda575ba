// The progress window with a scripted transfer: set-up, the poll, the dots, the installer phase, the
// failures and the close button; its clock is fired by hand.
#include <gtest/gtest.h>

#include "InstallerCheck.h"
#include "LangText.h"
#include "UpgradeTestWindow.h"
#include "UpgraderTestHelpers.h"

namespace
{
// SetUp writes an English UI configuration into the scratch folder. Each test opens at most one
// heap dialog through Open, wired to the scripted transfer and the check, both fixture members.
class UpgradeDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetUpUpgraderUi(m_dir.File("Config.ini"), "English"));
        m_target = m_dir.File("Freshkit.exe");
    }
    void TearDown() override
    {
        // Several tests destroy the window themselves, so it is destroyed here only if it still
        // exists, and only then is the object deleted.
        if (m_pDlg != nullptr && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        delete m_pDlg;
        TearDownUpgraderUi();
    }

    // The dialog keeps pointers to m_transfer and m_check. These outlive it, because TearDown
    // deletes the dialog before the fixture's members are destroyed. A second Open in one test
    // needs m_pDlg deleted and cleared first.
    CDrivenUpgradeDlg& Open(int bHideCancel = 0)
    {
        m_args = MakeUpgradeArgs(m_target, 8870, bHideCancel);
        m_pDlg = new CDrivenUpgradeDlg(m_args, &m_transfer, &m_check);
        EXPECT_TRUE(m_pDlg->Open());
        return *m_pDlg;
    }
    // The stand-in installer copied to the target path, with its digest the one the deployment accepts.
    void PlaceInstaller()
    {
        // The digest is taken from the written target itself, so the untouched file always passes
        // the check. Only a tampered file or a download failure can stop it from running.
        std::string standIn;
        ASSERT_TRUE(ReadBytes(ProgramDir() + "InstallerStandIn.exe", &standIn));
        ASSERT_TRUE(WriteWholeFile(m_target, standIn));
        ASSERT_TRUE(m_check.AddDigest(FileDigestHex(m_target).c_str()));
    }
    // The wait is bounded at 30 s. Because this helper returns void, a failed ASSERT ends only the
    // helper, not the whole test.
    static void WaitFor(HANDLE hProcess) { ASSERT_EQ(WaitForSingleObject(hProcess, 30000), WAIT_OBJECT_0); }

    ScratchDir m_dir;
    std::string m_target;
    UpgradeArgs m_args;
    CScriptedTransfer m_transfer;
    CInstallerCheck m_check;
    CDrivenUpgradeDlg* m_pDlg = nullptr;
};
} // namespace

// Open starts exactly one receive of one file, carrying the args' conference id, password, file
// id, path, server and port. The scripted transfer answers with task id -3.
TEST_F(UpgradeDlgTest, SetUpStartsTheDownloadAndShowsTheWindow)
{
    CDrivenUpgradeDlg& dlg = Open();
    EXPECT_EQ(m_transfer.nRecFiles, 1);
    EXPECT_EQ(m_transfer.ConfiD, (int)kTestConfId);
    EXPECT_EQ(m_transfer.dwFilepWd, kTestAccess);
    EXPECT_EQ(m_transfer.fileId, std::string(m_args.szFileId, 16));
    EXPECT_EQ(m_transfer.path, m_target);
    EXPECT_EQ(m_transfer.server, "127.0.0.1");
    EXPECT_EQ(m_transfer.wPort, 8870);
    EXPECT_EQ(m_transfer.nCount, 1);
    EXPECT_EQ(m_transfer.cmpFlag, 0);
    EXPECT_EQ(m_transfer.wExtra, 0);
    EXPECT_EQ(dlg.GetTaskId(), -3);

    // Each timer id maps to its interval in ms. 1000 is the poll, ticked every 100 ms. 1001 is the
    // dots, ticked every 1000 ms. 2008 runs every 10 ms.
    std::map<UINT_PTR, UINT> expected = {{1000, 100}, {1001, 1000}, {2008, 10}};
    EXPECT_EQ(dlg.timers, expected);

    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 330);
    EXPECT_EQ(rc.Height(), 120);
    EXPECT_EQ(dlg.GetStyle() & WS_CAPTION, 0u);
    EXPECT_NE(dlg.GetExStyle() & WS_EX_TOPMOST, 0u);
    struct Place
    {
        UINT nID;
        CRect rc;
    } places[] = {{1005, CRect(9, 6, 109, 27)},   {1001, CRect(11, 38, 244, 59)}, {1000, CRect(11, 66, 277, 81)},
                  {1002, CRect(287, 66, 317, 87)}, {1004, CRect(263, 92, 318, 114)}, {1006, CRect(306, 4, 330, 28)}};
    // Control rectangles are compared in client coordinates, which is why each one goes through
    // ScreenToClient.
    for (const Place& p : places)
    {
        CRect rcControl;
        dlg.GetDlgItem(p.nID)->GetWindowRect(&rcControl);
        dlg.ScreenToClient(&rcControl);
        EXPECT_EQ(rcControl, p.rc) << "control " << p.nID;
    }
    // The bar starts at 0. The close button 1004 shows, while the small button 1006 and the dots
    // label 1003 stay hidden.
    EXPECT_EQ(dlg.BarPos(), 0);
    EXPECT_TRUE(dlg.Shown(1004));
    EXPECT_FALSE(dlg.Shown(1006)) << "the small close button stays hidden";
    EXPECT_FALSE(dlg.Shown(1003));
}

// The title and message come from the language file. Button 1004 shows a fixed text even though
// the file defines its own IDD102_1004 entry. The loop checks that every message the dialog can
// show has a key, since "Not found" is what a missing key yields.
TEST_F(UpgradeDlgTest, TextsComeFromTheLanguageFileButTheCloseButtonSaysClose)
{
    CDrivenUpgradeDlg& dlg = Open();
    EXPECT_EQ(std::string(dlg.Text(1005)), "System update");
    EXPECT_EQ(std::string(dlg.Text(1001)), "Updating the system, please wait");
    EXPECT_EQ(std::string(GetLangString("IDD102_1004")), "Cancel") << "the language file has its own text";
    EXPECT_EQ(std::string(dlg.Text(1004)), "关闭");
    for (const char* key : {"IDS_MES63", "IDS_MES64", "IDS_UPDATEEND", "IDS_UPDATEREFUSED", "IDS_UPDATENODIGEST",
                            "IDS_UPDATEFAILED", "IDS_TOLVANE"})
        EXPECT_NE(std::string(GetLangString(key)), "Not found") << key;
}

TEST_F(UpgradeDlgTest, HideFlagOneHidesTheCloseButton)
{
    CDrivenUpgradeDlg& dlg = Open(1);
    EXPECT_FALSE(dlg.Shown(1004));
    EXPECT_EQ(dlg.GetTaskId(), -3) << "the download runs all the same";
}

// Each 1001 tick adds one dot, and after six dots it restarts at one, giving 1 to 6, then 1, 2.
// Label 1001 shows the message with its dots, and 1003 shows the dots alone.
TEST_F(UpgradeDlgTest, DotsGrowFromOneToSixThenStartAgain)
{
    CDrivenUpgradeDlg& dlg = Open();
    const std::string message = "Updating the system, please wait";
    const int expected[] = {1, 2, 3, 4, 5, 6, 1, 2};
    for (int n : expected)
    {
        dlg.Tick(1001);
        EXPECT_EQ(std::string(dlg.Text(1001)), message + std::string(n, '.'));
        EXPECT_EQ(std::string(dlg.Text(1003)), std::string(n, '.'));
    }
}

// Each 1000 tick takes the next scripted step. FILE_TASK_INVALID at 1 still shows "1%". Following
// DecideDownloadPoll, 95 and 99 are not shown, so the text and bar stay at 90, and nothing is
// stopped while the task waits.
TEST_F(UpgradeDlgTest, PercentagesAboveNinetyLeaveTheLastShownValue)
{
    m_transfer.steps = {{FILE_TASK_INVALID, 1, 0}, {FILE_TASK_WAITING, 40, 0}, {FILE_TASK_WAITING, 90, 0},
                        {FILE_TASK_WAITING, 95, 0}, {FILE_TASK_WAITING, 99, 0}};
    CDrivenUpgradeDlg& dlg = Open();
    const char* texts[] = {"1%", "40%", "90%", "90%", "90%"};
    const int bars[] = {1, 40, 90, 90, 90};
    for (int i = 0; i < 5; ++i)
    {
        dlg.Tick(1000);
        EXPECT_EQ(std::string(dlg.Text(1002)), texts[i]) << "poll " << i;
        EXPECT_EQ(dlg.BarPos(), bars[i]) << "poll " << i;
    }
    EXPECT_TRUE(m_transfer.stops.empty()) << "still downloading";
    EXPECT_EQ(dlg.nQuits, 0);
}

struct SuccessCase
{
    const char* name;
    DWORD dwStatus;
};

class UpgradeSuccessTest : public UpgradeDlgTest, public ::testing::WithParamInterface<SuccessCase>
{
};

TEST_P(UpgradeSuccessTest, FileDoneStopsTheTaskAndRunsTheInstallerWithSilentSwitch)
{
    PlaceInstaller();
    m_transfer.steps = {{FILE_TASK_WAITING, 50, 0}, {GetParam().dwStatus, 100, 1}};
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1000);
    EXPECT_EQ(dlg.GetInstallerProcess(), (HANDLE)NULL);
    dlg.Tick(1000);
    EXPECT_EQ(m_transfer.stops, std::vector<int>{-3});
    EXPECT_EQ(dlg.GetTaskId(), 0);
    EXPECT_EQ(dlg.timers.count(1000), 0u);
    EXPECT_EQ(dlg.timers[1002], 1000u);
    ASSERT_NE(dlg.GetInstallerProcess(), (HANDLE)NULL);
    WaitFor(dlg.GetInstallerProcess());
    std::string commandLine;
    ASSERT_TRUE(ReadBytes(m_target + ".ran", &commandLine));
    EXPECT_EQ(commandLine, "\"" + m_target + "\" /s");
}

// The bare status 1 is the decision table's "ended task, one file done" case.
INSTANTIATE_TEST_SUITE_P(Statuses, UpgradeSuccessTest,
                         ::testing::Values(SuccessCase{"Running", FILE_TASK_RUNNING},
                                           SuccessCase{"EndedStatus", FILE_TASK_ENDED},
                                           SuccessCase{"OneFileDone", 1}),
                         [](const ::testing::TestParamInfo<SuccessCase>& i) { return std::string(i.param.name); });

TEST_F(UpgradeDlgTest, InstallerPhaseStepsTheBarOncePerSecondThenEnds)
{
    HANDLE hHold = CreateEventA(NULL, TRUE, FALSE, "RenewelTestHoldInstaller");
    ASSERT_NE(hHold, (HANDLE)NULL);
    PlaceInstaller();
    m_transfer.steps = {{FILE_TASK_RUNNING, 100, 1}};
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1001);
    dlg.Tick(1000);
    ASSERT_NE(dlg.GetInstallerProcess(), (HANDLE)NULL);

    for (int k = 1; k <= 12; ++k)
    {
        dlg.Tick(1002);
        // The bar climbs by one per second from 90 and stops at 99. Ticks 1 to 9 give 91 to 99,
        // and ticks 10 to 12 stay at 99, so 100 is reached only once the installer has ended.
        int expected = 90 + k < 100 ? 90 + k : 99;
        EXPECT_EQ(dlg.BarPos(), expected) << "second " << k;
        EXPECT_EQ(std::string(dlg.Text(1002)), std::to_string(expected) + "%") << "second " << k;
    }
    EXPECT_EQ(dlg.nQuits, 0) << "the installer still runs";
    EXPECT_TRUE(FileExists(m_target));

    // After a clean exit with code 0, the next 1002 tick shows IDS_UPDATEEND, clears the dots and
    // sets the bar to 100. It also deletes the installer, quits once, and kills timers 1001 and
    // 1002.
    SetEvent(hHold);
    WaitFor(dlg.GetInstallerProcess());
    CloseHandle(hHold);
    dlg.Tick(1002);
    EXPECT_EQ(std::string(dlg.Text(1001)), std::string(GetLangString("IDS_UPDATEEND")));
    EXPECT_EQ(std::string(dlg.Text(1003)), "");
    EXPECT_EQ(dlg.BarPos(), 100);
    EXPECT_FALSE(FileExists(m_target)) << "the installer file is deleted";
    EXPECT_EQ(dlg.nQuits, 1);
    EXPECT_EQ(dlg.timers.count(1001), 0u);
    EXPECT_EQ(dlg.timers.count(1002), 0u);
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_INSTALLED);
}

struct FailureCase
{
    const char* name;
    CScriptedTransfer::Step step;
};

class UpgradeFailureTest : public UpgradeDlgTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(UpgradeFailureTest, FailedDownloadTellsTheUserDeletesTheFileAndQuits)
{
    PlaceInstaller(); // a file that would pass: the failure alone must keep it from running
    m_transfer.steps = {GetParam().step};
    MessageBoxRecorder boxes;
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_MES64")));
    EXPECT_EQ(boxes.boxes[0].caption, std::string(GetLangString("IDS_TOLVANE")));
    EXPECT_EQ(m_transfer.stops, std::vector<int>{-3});
    EXPECT_EQ(dlg.GetInstallerProcess(), (HANDLE)NULL);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_FALSE(FileExists(m_target + ".ran"));
    EXPECT_EQ(dlg.nQuits, 1);
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_DOWNLOAD_FAILED);
}

// Status 0 with no file done fails whatever the percent is, here 63 and -1. So do a failed
// connection and an ended status with no file.
INSTANTIATE_TEST_SUITE_P(
    Statuses, UpgradeFailureTest,
    ::testing::Values(FailureCase{"ConnectFailed", {FILE_TASK_CONNECT_FAILED, 1, 0}},
                      FailureCase{"EndedWithNoFileDone", {0, 63, 0}},
                      FailureCase{"UnknownTask", {0, -1, 0}},
                      FailureCase{"EndedStatusWithNoFileDone", {FILE_TASK_ENDED, 1, 0}}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// Each case uses its own CInstallerCheck and a dialog on the stack. nNext is reset so the scripted
// transfer replays its step for the second case.
TEST_F(UpgradeDlgTest, InstallerThatFailsTheCheckIsRefusedAndDeleted)
{
    struct Case
    {
        const char* name;
        bool bConfigured;
        bool bTampered;
        const char* pszTextKey; // what the user reads
    } cases[] = {{"no digest configured", false, false, "IDS_UPDATENODIGEST"},
                 {"tampered file", true, true, "IDS_UPDATEREFUSED"}};
    for (const Case& c : cases)
    {
        CInstallerCheck check;
        std::string standIn;
        ASSERT_TRUE(ReadBytes(ProgramDir() + "InstallerStandIn.exe", &standIn));
        ASSERT_TRUE(WriteWholeFile(m_target, standIn));
        if (c.bConfigured)
        {
            ASSERT_TRUE(check.AddDigest(FileDigestHex(m_target).c_str()));
        }
        if (c.bTampered)
        {
            // The digest was taken before this change, so flipping bit 0x20 of the middle byte is
            // enough to make the file mismatch.
            standIn[standIn.size() / 2] ^= 0x20;
            ASSERT_TRUE(WriteWholeFile(m_target, standIn));
        }
        m_transfer.steps = {{FILE_TASK_RUNNING, 100, 1}};
        m_transfer.nNext = 0;
        m_args = MakeUpgradeArgs(m_target, 8870);
        MessageBoxRecorder boxes;
        CDrivenUpgradeDlg dlg(m_args, &m_transfer, &check);
        ASSERT_TRUE(dlg.Open());
        dlg.Tick(1000);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString(c.pszTextKey))) << c.name;
        EXPECT_EQ(dlg.GetInstallerProcess(), (HANDLE)NULL) << c.name;
        EXPECT_FALSE(FileExists(m_target)) << c.name;
        EXPECT_FALSE(FileExists(m_target + ".ran")) << c.name << ": it never ran";
        EXPECT_EQ(dlg.nQuits, 1) << c.name;
        EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_REFUSED) << c.name;
        // The window is destroyed before the next iteration builds another dialog with the same
        // target.
        dlg.DestroyWindow();
    }
}

TEST_F(UpgradeDlgTest, InstallerThatEndsWithAnErrorIsReportedAsAFailure)
{
    PlaceInstaller();
    ASSERT_TRUE(WriteWholeFile(m_target + ".exit", "1"));
    m_transfer.steps = {{FILE_TASK_RUNNING, 100, 1}};
    MessageBoxRecorder boxes;
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1000);
    ASSERT_NE(dlg.GetInstallerProcess(), (HANDLE)NULL);
    WaitFor(dlg.GetInstallerProcess());
    dlg.Tick(1002);

    CString strExpected;
    strExpected.Format(GetLangString("IDS_UPDATEFAILED"), 1ul);
    EXPECT_NE(std::string(strExpected).find(" 1"), std::string::npos) << "the text names the installer's code";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(strExpected));
    EXPECT_EQ(boxes.boxes[0].caption, std::string(GetLangString("IDS_TOLVANE")));
    EXPECT_NE(std::string(dlg.Text(1001)), std::string(GetLangString("IDS_UPDATEEND")));
    EXPECT_NE(dlg.BarPos(), 100);
    EXPECT_EQ(dlg.GetInstallerExitCode(), 1u);
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_INSTALL_FAILED);
    EXPECT_NE((int)CUpgradeDlg::OUTCOME_INSTALL_FAILED, (int)CUpgradeDlg::OUTCOME_INSTALLED);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_EQ(dlg.nQuits, 1);
}

TEST_F(UpgradeDlgTest, InstallerGivenByABareNameIsNeverRun)
{
    // The name would be hashed in the current folder but looked for in the program's folder first when
    // started: the checked file and the file run could differ.
    char szOld[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, szOld);
    ASSERT_TRUE(SetCurrentDirectoryA(m_dir.Path().c_str()));
    PlaceInstaller();
    m_transfer.steps = {{FILE_TASK_RUNNING, 100, 1}};
    m_args = MakeUpgradeArgs(m_target, 8870);
    // The bare name replaces the full path after MakeUpgradeArgs, which bypasses the parser's
    // full-path rule and tests the dialog's own refusal.
    strcpy(m_args.szLocalFile, "Freshkit.exe");
    MessageBoxRecorder boxes;
    m_pDlg = new CDrivenUpgradeDlg(m_args, &m_transfer, &m_check);
    ASSERT_TRUE(m_pDlg->Open());
    m_pDlg->Tick(1000);
    // The folder is restored before any ASSERT, so a failing assertion cannot leave later tests
    // running in the scratch folder.
    SetCurrentDirectoryA(szOld);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_UPDATEREFUSED")));
    EXPECT_EQ(m_pDlg->GetInstallerProcess(), (HANDLE)NULL);
    EXPECT_FALSE(FileExists(m_target + ".ran")) << "it never ran";
    EXPECT_EQ(m_pDlg->GetOutcome(), CUpgradeDlg::OUTCOME_REFUSED);
}

// With no transfer object, Open still succeeds but fails at once with IDS_MES64 and quits,
// whichever hide flag is set.
TEST_F(UpgradeDlgTest, WithoutTheTransferLibraryTheDownloadFailsAtOnce)
{
    for (int bHideCancel : {0, 1})
    {
        MessageBoxRecorder boxes;
        m_args = MakeUpgradeArgs(m_target, 8870, bHideCancel);
        CDrivenUpgradeDlg dlg(m_args, NULL, &m_check);
        ASSERT_TRUE(dlg.Open());
        ASSERT_EQ(boxes.boxes.size(), 1u) << bHideCancel;
        EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_MES64")));
        EXPECT_EQ(dlg.nQuits, 1) << bHideCancel;
        EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_DOWNLOAD_FAILED) << bHideCancel;
        dlg.DestroyWindow();
    }
}

// "abc" matches the configured digest but is not a program. Starting it fails with IDS_MES63, and
// the file is deleted. The step uses the bare done status 1.
TEST_F(UpgradeDlgTest, InstallerThatCannotStartIsReportedAndDeleted)
{
    ASSERT_TRUE(WriteWholeFile(m_target, "abc")); // passes the check, but is no program
    ASSERT_TRUE(m_check.AddDigest("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    m_transfer.steps = {{1, 100, 1}};
    MessageBoxRecorder boxes;
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1000);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_MES63")));
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_EQ(dlg.nQuits, 1);
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_START_FAILED);
}

TEST_F(UpgradeDlgTest, CloseButtonStopsTheTaskAndLeavesThePartialFile)
{
    ASSERT_TRUE(WriteWholeFile(m_target, "partial"));
    m_transfer.steps = {{FILE_TASK_WAITING, 30, 0}};
    CDrivenUpgradeDlg& dlg = Open();
    dlg.Tick(1000);
    // The click arrives as WM_COMMAND with BN_CLICKED and the button's handle, the same form a
    // real click takes.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), (LPARAM)dlg.GetDlgItem(1004)->GetSafeHwnd());
    // Closing stops task -3, clears the id, and kills timers 1000 and 1001 while 2008 keeps
    // running. The partial file is left in place.
    EXPECT_EQ(m_transfer.stops, std::vector<int>{-3});
    EXPECT_EQ(dlg.GetTaskId(), 0);
    std::map<UINT_PTR, UINT> left = {{2008, 10}};
    EXPECT_EQ(dlg.timers, left);
    EXPECT_TRUE(FileExists(m_target)) << "the partly downloaded file stays";
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_CLOSED);
    dlg.DestroyWindow();
    EXPECT_EQ(m_transfer.stops.size(), 1u) << "no second stop once the id is cleared";
}

TEST_F(UpgradeDlgTest, DestroyingTheWindowStopsARunningTask)
{
    CDrivenUpgradeDlg& dlg = Open();
    dlg.DestroyWindow();
    EXPECT_EQ(m_transfer.stops, std::vector<int>{-3});
}

// The scripted transfer hands out task id 0, meaning no task. With the button shown, no poll or
// dots timer starts and the window waits for the close button. With the button hidden, the program
// reports IDS_MES64, deletes the stale target and quits.
TEST_F(UpgradeDlgTest, NoTaskLeavesTheWindowOpenUnlessItCouldNotBeClosed)
{
    m_transfer.nTaskId = 0;
    {
        MessageBoxRecorder boxes;
        CDrivenUpgradeDlg& dlg = Open(0);
        EXPECT_EQ(dlg.timers.count(1000), 0u);
        EXPECT_EQ(dlg.timers.count(1001), 0u);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(dlg.nQuits, 0) << "the close button ends it";
        dlg.DestroyWindow();
        // The first dialog is deleted and cleared, so the second Open can take m_pDlg and TearDown
        // deletes only once. The inner scope ends the first recorder before the second one starts.
        delete m_pDlg;
        m_pDlg = nullptr;
    }
    MessageBoxRecorder boxes;
    ASSERT_TRUE(WriteWholeFile(m_target, "stale"));
    CDrivenUpgradeDlg& dlg = Open(1);
    ASSERT_EQ(boxes.boxes.size(), 1u) << "with the close button hidden the program tells and ends";
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_MES64")));
    EXPECT_EQ(dlg.nQuits, 1);
    EXPECT_FALSE(FileExists(m_target));
}

// Erasing into a memory DC the size of the client area returns 1. The body colour fills the
// middle, and the frame colour marks x = 0 and x = width − 2 at row 60. Row 10 at x = 100 is not
// the body colour.
TEST_F(UpgradeDlgTest, BackgroundIsTheFrameTheBodyColourAndTwoSideLines)
{
    CDrivenUpgradeDlg& dlg = Open();
    CRect rc;
    dlg.GetClientRect(&rc);
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    ::ReleaseDC(NULL, hScreen);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    EXPECT_EQ(dlg.SendMessage(WM_ERASEBKGND, (WPARAM)hMem, 0), 1);
    EXPECT_EQ(GetPixel(hMem, 100, 60), RGB(233, 237, 241)) << "body";
    EXPECT_EQ(GetPixel(hMem, 0, 60), RGB(146, 176, 198)) << "left line";
    EXPECT_EQ(GetPixel(hMem, rc.Width() - 2, 60), RGB(146, 176, 198)) << "right line";
    EXPECT_NE(GetPixel(hMem, 100, 10), RGB(233, 237, 241)) << "title piece";
    SelectObject(hMem, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hMem);

    CRect rcWindow;
    dlg.GetWindowRect(&rcWindow);
    // A body point answers HTCAPTION, so the captionless window can be dragged from anywhere in
    // it.
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rcWindow.left + 150, rcWindow.top + 60)), HTCAPTION)
        << "dragged by any point";
}
