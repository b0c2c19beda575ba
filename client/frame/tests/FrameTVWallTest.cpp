// The TV wall between the chair's frame and the stand-in terminal program on the stand-in conference server:
// the terminal announces itself, the command opens the dialog with the terminal's screens, and applying sends
// every screen back whole.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>
#include "DlgTVWall.h"
#include "MessagePump.h"
#include "TestFiles.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"

namespace
{
// TVTerminal.exe of the program folder, logged in as bob, with its INI and log in a scratch folder.
class TerminalProcess
{
public:
    TerminalProcess(const TempDir& dir, uint16_t wPort) : m_strLog(dir.File("terminal.log"))
    {
        WriteWholeFile(dir.File("terminal.ini"),
                       "[Screens]\r\nCount=2\r\n[Screen1]\r\nLayout=4\r\nCycle=20\r\n"
                       "Media=0,0,0,0\r\n[Screen2]\r\nLayout=9\r\nCycling=1\r\n");
        SetEnvironmentVariableA("TVTERMINAL_INI", dir.File("terminal.ini").c_str());
        SetEnvironmentVariableA("TVTERMINAL_LOG", m_strLog.c_str());
        SetEnvironmentVariableA("TVTERMINAL_SECONDS", "120");
        std::string strCommand =
            "\"" + ProgramDir() + "TVTerminal.exe\" bob bobpw 1 127.0.0.1:" + std::to_string(wPort);
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        m_bStarted =
            CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &m_pi) != FALSE;
        SetEnvironmentVariableA("TVTERMINAL_INI", NULL);
        SetEnvironmentVariableA("TVTERMINAL_LOG", NULL);
        SetEnvironmentVariableA("TVTERMINAL_SECONDS", NULL);
    }
    ~TerminalProcess()
    {
        if (!m_bStarted)
            return;
        TerminateProcess(m_pi.hProcess, 0);
        WaitForSingleObject(m_pi.hProcess, 5000);
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }
    std::string Log() const { return ReadWholeFile(m_strLog); }
    bool m_bStarted = false;

private:
    std::string m_strLog;
    PROCESS_INFORMATION m_pi = {};
};
} // namespace

TEST(FrameTVWallTest, TheChairConfiguresTheTerminalsScreens)
{
    TwoClientRoom room("tvwall");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    pChair->SendMessage(WM_COMMAND, ID_TB_TV_TERMINALS, 0);
    EXPECT_EQ(nullptr, pChair->m_pTVWall) << "no terminal yet: nothing opens";

    TempDir dir("tvwall-terminal");
    TerminalProcess terminal(dir, room.Port());
    ASSERT_TRUE(terminal.m_bStarted);
    ASSERT_TRUE(PumpUntil([&] { return pChair->GetTVUserCount() == 1; }, 30000)) << terminal.Log();
    pChair->SendMessage(WM_COMMAND, ID_TB_TV_TERMINALS, 0);
    ASSERT_NE(nullptr, pChair->m_pTVWall);
    CDlgTVWall& dlg = *pChair->m_pTVWall;
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsWindowVisible() != FALSE; }, 30000)) << terminal.Log();
    EXPECT_EQ(2, dlg.m_bScreens);
    EXPECT_EQ(4, dlg.m_screens[0].bLayout);
    EXPECT_EQ(1, dlg.m_screens[1].abyCycle[0]);
    EXPECT_EQ(20u, dlg.GetDlgItemInt(CDlgTVWall::IDC_CYCLE_TIME, nullptr, FALSE));

    dlg.SetDlgItemText(CDlgTVWall::IDC_CYCLE_TIME, "30");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTVWall::IDC_APPLY, BN_CLICKED), 0);
    const std::string strLine =
        "config from " + std::to_string(pChair->GetOwnUserId()) + ": 404 bytes, 2 screens";
    // The terminal writes the config's line and each screen's line one after the other: both are waited for.
    const std::string strScreen = "screen 2: layout 9 full -1 cycle 30 cells 1=0*";
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::string strLog = terminal.Log();
            return strLog.find(strLine) != std::string::npos && strLog.find(strScreen) != std::string::npos;
        },
        30000))
        << terminal.Log();

    // A second command makes the dialog anew.
    pChair->SendMessage(WM_COMMAND, ID_TB_TV_TERMINALS, 0);
    ASSERT_NE(nullptr, pChair->m_pTVWall);
    ASSERT_TRUE(PumpUntil([&] { return pChair->m_pTVWall->IsWindowVisible() != FALSE; }, 30000));
}
