// The progress window with the real Ferrymoor.dll against the stand-in file server on a free port: the
// stand-in installer is downloaded, checked and run with "/s"; a tampered file is refused and deleted; a
// dropped connection resumes; a file the server never delivers is a failure.
#include <gtest/gtest.h>

#include "FileServer.h"
#include "InstallerCheck.h"
#include "LangText.h"
#include "UpgradeTestWindow.h"
#include "UpgraderTestHelpers.h"

namespace
{
class UpgradeDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetUpUpgraderUi(m_dir.File("Config.ini"), "Simplified Chinese"));
        ASSERT_TRUE(m_transfer.Load(ProgramDir().c_str())) << "Ferrymoor.dll beside the tests";
        ASSERT_TRUE(m_server.Start(0, m_store.Path().c_str()));
        m_target = m_dir.File("Freshkit.exe");
        m_args = MakeUpgradeArgs(m_target, m_server.GetPort());
        ASSERT_TRUE(ReadBytes(ProgramDir() + "InstallerStandIn.exe", &m_installer));
        ASSERT_TRUE(WriteWholeFile(m_dir.File("original.exe"), m_installer));
        ASSERT_TRUE(m_check.AddDigest(FileDigestHex(m_dir.File("original.exe")).c_str()));
    }
    void TearDown() override
    {
        m_server.Stop();
        TearDownUpgraderUi();
    }

    // Puts the file where the server keeps file 1 of the upgrade's conference and file id.
    void Publish(const std::string& data)
    {
        std::string stored = m_server.GetStoredPath(kTestConfId, (const unsigned char*)m_args.szFileId, 1);
        CreateDirectoryA(stored.substr(0, stored.rfind('\\')).c_str(), NULL);
        ASSERT_TRUE(WriteWholeFile(stored, data));
    }
    // Fires the poll every 50 ms until the download has been decided (the task id is cleared).
    void PollUntilDecided(CDrivenUpgradeDlg& dlg)
    {
        DWORD dwStart = GetTickCount();
        while (dlg.GetTaskId() != 0 && GetTickCount() - dwStart < 60000)
        {
            dlg.Tick(1000);
            PumpFor(50);
        }
        ASSERT_EQ(dlg.GetTaskId(), 0) << "the download was decided within a minute";
    }
    // Fires the installer timer until the program quits.
    void WatchUntilQuit(CDrivenUpgradeDlg& dlg)
    {
        ASSERT_NE(dlg.GetInstallerProcess(), (HANDLE)NULL);
        ASSERT_EQ(WaitForSingleObject(dlg.GetInstallerProcess(), 30000), WAIT_OBJECT_0);
        for (int i = 0; i < 3 && dlg.nQuits == 0; ++i)
            dlg.Tick(1002);
        EXPECT_EQ(dlg.nQuits, 1);
    }

    ScratchDir m_dir, m_store;
    CFileServer m_server;
    CFerrymoorLink m_transfer;
    CInstallerCheck m_check;
    UpgradeArgs m_args;
    std::string m_target, m_installer;
};
} // namespace

TEST_F(UpgradeDownloadTest, DownloadsChecksAndRunsTheInstaller)
{
    Publish(m_installer);
    CDrivenUpgradeDlg dlg(m_args, &m_transfer, &m_check);
    ASSERT_TRUE(dlg.Open());
    EXPECT_LT(dlg.GetTaskId(), 0) << "a download task";
    PollUntilDecided(dlg);
    WatchUntilQuit(dlg);
    std::string commandLine;
    ASSERT_TRUE(ReadBytes(m_target + ".ran", &commandLine));
    EXPECT_EQ(commandLine, "\"" + m_target + "\" /s");
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_INSTALLED);
    EXPECT_EQ(dlg.BarPos(), 100);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_EQ(m_server.GetStats().nDownloadRequests, 1);
    dlg.DestroyWindow();
}

TEST_F(UpgradeDownloadTest, TamperedInstallerIsRefusedAndDeleted)
{
    std::string tampered = m_installer;
    tampered[tampered.size() / 3] ^= 0x01;
    Publish(tampered);
    MessageBoxRecorder boxes;
    CDrivenUpgradeDlg dlg(m_args, &m_transfer, &m_check);
    ASSERT_TRUE(dlg.Open());
    PollUntilDecided(dlg);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_UPDATEREFUSED")));
    EXPECT_EQ(boxes.boxes[0].caption, std::string(GetLangString("IDS_TOLVANE")));
    EXPECT_EQ(dlg.GetInstallerProcess(), (HANDLE)NULL);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_FALSE(FileExists(m_target + ".ran"));
    EXPECT_EQ(dlg.nQuits, 1);
    dlg.DestroyWindow();
}

TEST_F(UpgradeDownloadTest, DroppedConnectionResumesAndTheWholeFileRuns)
{
    Publish(m_installer);
    FileServerFaults faults;
    faults.dwDropAfterBytes = (DWORD)m_installer.size() / 3;
    m_server.SetFaults(faults);
    CDrivenUpgradeDlg dlg(m_args, &m_transfer, &m_check);
    ASSERT_TRUE(dlg.Open());
    PollUntilDecided(dlg);
    FileServerStats stats = m_server.GetStats();
    EXPECT_EQ(stats.nDrops, 1);
    EXPECT_EQ(stats.nDownloadRequests, 2);
    EXPECT_GT(stats.dwLastDownloadOffset, 0u) << "the second request resumes";
    WatchUntilQuit(dlg);
    EXPECT_TRUE(FileExists(m_target + ".ran"));
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_INSTALLED);
    dlg.DestroyWindow();
}

TEST_F(UpgradeDownloadTest, FileTheServerNeverDeliversIsAFailureNotAnInstall)
{
    // Nothing published: every request is refused, and the task ends with no file done.
    MessageBoxRecorder boxes;
    CDrivenUpgradeDlg dlg(m_args, &m_transfer, &m_check);
    ASSERT_TRUE(dlg.Open());
    PollUntilDecided(dlg);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(GetLangString("IDS_MES64")));
    EXPECT_EQ(dlg.GetInstallerProcess(), (HANDLE)NULL);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_EQ(dlg.GetOutcome(), CUpgradeDlg::OUTCOME_DOWNLOAD_FAILED);
    dlg.DestroyWindow();
}
