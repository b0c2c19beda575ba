// Rewindo.exe as a program: started with a recording whose path has blanks, it plays it and ends by its own
// close button; two starts are two players.
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "PlayerTestSupport.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestProcesses.h"
#include "resource.h"

#include <commctrl.h>

namespace
{
DWORD StartPlayer(const std::string& strRecording)
{
    std::string strExe = ProgramDir() + "Rewindo.exe";
    std::string strLine = "\"" + strExe + "\" \"" + strRecording + "\"";
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(strExe.c_str(), &strLine[0], NULL, NULL, FALSE, 0, NULL, ProgramDir().c_str(), &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return pi.dwProcessId;
}

// Ends a started player that is still running when the test ends, however it ends.
struct EndsAtExit
{
    DWORD dwPid;
    ~EndsAtExit()
    {
        if (dwPid != 0 && IsRunning(dwPid))
            EndProcess(dwPid);
    }
};

struct WindowSearch
{
    DWORD dwPid;
    HWND hFound;
};

BOOL CALLBACK FindPlayerWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* p = reinterpret_cast<WindowSearch*>(lParam);
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    if (dwPid != p->dwPid || !IsWindowVisible(hWnd))
        return TRUE;
    // The main window is the one holding the control bar with its seek slider.
    HWND hBar = FindWindowExA(hWnd, NULL, "#32770", NULL);
    for (; hBar != NULL; hBar = FindWindowExA(hWnd, hBar, "#32770", NULL))
    {
        if (GetDlgItem(hBar, IDC_PLAYER_SEEK) != NULL)
        {
            p->hFound = hWnd;
            return FALSE;
        }
    }
    return TRUE;
}

HWND PlayerWindowOf(DWORD dwPid)
{
    WindowSearch search = {dwPid, NULL};
    PumpUntil([&] {
        EnumWindows(FindPlayerWindow, (LPARAM)&search);
        return search.hFound != NULL;
    }, 30000);
    return search.hFound;
}

HWND BarOf(HWND hPlayer)
{
    for (HWND h = FindWindowExA(hPlayer, NULL, "#32770", NULL); h != NULL; h = FindWindowExA(hPlayer, h, "#32770", NULL))
        if (GetDlgItem(h, IDC_PLAYER_SEEK) != NULL)
            return h;
    return NULL;
}

void ClickCloseButton(HWND hBar)
{
    HWND hClose = GetDlgItem(hBar, IDC_PLAYER_CLOSE);
    RECT rc;
    GetWindowRect(hClose, &rc);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ScreenToClient(hBar, &pt);
    SetForegroundWindow(GetParent(hBar));
    ClickAt(hBar, pt.x, pt.y);
}
} // namespace

TEST(PlayerProgram, PlaysARecordingFromItsCommandLineAndClosesByItsButton)
{
    TempDir dir("player program");
    std::string strPath = dir.File("a recording with blanks.vrf");
    ASSERT_EQ("", WriteRecording(strPath, EvenRecords(30, 200)));

    DWORD dwPid = StartPlayer(strPath);
    EndsAtExit guard{dwPid};
    ASSERT_NE(0u, dwPid);
    HWND hPlayer = PlayerWindowOf(dwPid);
    ASSERT_NE(nullptr, hPlayer);
    HWND hBar = BarOf(hPlayer);
    HWND hSlider = GetDlgItem(hBar, IDC_PLAYER_SEEK);
    // Opened: the slider spans the recording; playing: the position moves on.
    EXPECT_EQ(5800, (int)SendMessageA(hSlider, TBM_GETRANGEMAX, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return SendMessageA(hSlider, TBM_GETPOS, 0, 0) > 0; }, 10000));

    ClickCloseButton(hBar);
    EXPECT_TRUE(PumpUntil([&] { return !IsRunning(dwPid); }, 15000));
}

TEST(PlayerProgram, TwoStartsAreTwoPlayers)
{
    TempDir dir("player twice");
    std::string strPath = dir.File("twice.vrf");
    ASSERT_EQ("", WriteRecording(strPath, EvenRecords(30, 200)));
    DWORD dwFirst = StartPlayer(strPath);
    DWORD dwSecond = StartPlayer(strPath);
    EndsAtExit guardFirst{dwFirst}, guardSecond{dwSecond};
    ASSERT_NE(0u, dwFirst);
    ASSERT_NE(0u, dwSecond);
    HWND hFirst = PlayerWindowOf(dwFirst);
    HWND hSecond = PlayerWindowOf(dwSecond);
    EXPECT_NE(nullptr, hFirst);
    EXPECT_NE(nullptr, hSecond);
    EXPECT_NE(hFirst, hSecond);
    EXPECT_TRUE(IsRunning(dwFirst));
    EXPECT_TRUE(IsRunning(dwSecond));
    // Each ends by its own close (the close button's click is the test above).
    for (HWND hPlayer : {hFirst, hSecond})
        PostMessageA(hPlayer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsRunning(dwFirst) && !IsRunning(dwSecond); }, 30000));
}
