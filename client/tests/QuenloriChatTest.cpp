// Chat between two Quenlori.exe, each in a Wine prefix of its own, one in code page 936 (the chair, beside
// Servers.exe) and one in code page 950: run-chat-prefixes.sh runs this program twice at once, once per role
// (QUENLORI_CHAT_ROLE 936 or 950), and the two runs meet through files in a folder both see
// (QUENLORI_CHAT_MEET). Each run drives its own client's chat panel through its windows and reads what the
// panes show (their text, and a line's colour through the pane's own find and format messages). Without a
// role the tests skip.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <richedit.h>
#include <stdio.h>
#include <functional>
#include <string>
#include <vector>
#include "LoopbackPorts.h"
#include "RemoteBlock.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
const int MAIN_TAB_ID = 1096; // the user-list tab of the main window
// The chat panel's controls.
const int ID_CHAT_PANE = 1009;
const int ID_RECIPIENTS = 1048;
const int ID_INPUT = 1005;
const int ID_SEND = 1006;
const int ID_COLOR = 1202;
// The colour dialog's red, green and blue fields.
const int ID_COLOR_RED = 706;
const int WAIT_MS = 60000;

std::string Env(const char* pszName)
{
    char sz[MAX_PATH] = {0};
    GetEnvironmentVariableA(pszName, sz, sizeof(sz));
    return sz;
}

// A text in this process's ANSI code page.
std::string Ansi(const std::wstring& str)
{
    BOOL bLossy = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, str.c_str(), (int)str.size(), NULL, 0, NULL, NULL);
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(CP_ACP, 0, str.c_str(), (int)str.size(), &out[0], n, NULL, &bLossy);
    return bLossy ? std::string() : out;
}

bool WaitUntil(const std::function<bool()>& done, int nMs = WAIT_MS)
{
    for (int i = 0; i < nMs / 50; i++)
    {
        if (done())
            return true;
        Sleep(50);
    }
    return done();
}

// A visible top-level dialog of the process: its main window (with the user-list tab) or another one that
// holds the control given.
HWND FindDialog(DWORD dwPid, bool bMain, int nControl = 0)
{
    struct Find
    {
        DWORD dwPid;
        bool bMain;
        int nControl;
        HWND hWnd;
    } find = {dwPid, bMain, nControl, NULL};
    EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            Find* p = (Find*)lParam;
            DWORD dwPid = 0;
            GetWindowThreadProcessId(hWnd, &dwPid);
            char szClass[64] = {0};
            GetClassNameA(hWnd, szClass, sizeof(szClass));
            if (dwPid != p->dwPid || strcmp(szClass, "#32770") != 0 || !IsWindowVisible(hWnd))
                return TRUE;
            if ((GetDlgItem(hWnd, MAIN_TAB_ID) != NULL) != p->bMain)
                return TRUE;
            if (p->nControl != 0 && GetDlgItem(hWnd, p->nControl) == NULL)
                return TRUE;
            p->hWnd = hWnd;
            return FALSE;
        },
        (LPARAM)&find);
    return find.hWnd;
}

// The first descendant of a window that the test accepts.
HWND FindChild(HWND hParent, const std::function<bool(HWND)>& accept)
{
    struct Find
    {
        const std::function<bool(HWND)>* pAccept;
        HWND hWnd;
    } find = {&accept, NULL};
    EnumChildWindows(
        hParent,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            Find* p = (Find*)lParam;
            if (!(*p->pAccept)(hWnd))
                return TRUE;
            p->hWnd = hWnd;
            return FALSE;
        },
        (LPARAM)&find);
    return find.hWnd;
}

// One client's chat panel, reached through its windows.
struct ChatWindows
{
    DWORD dwPid = 0;
    HWND hPanel = NULL;
    HWND hPane = NULL;
    HWND hRecipients = NULL;

    bool Find(HWND hMain)
    {
        dwPid = 0;
        GetWindowThreadProcessId(hMain, &dwPid);
        hPanel = FindChild(hMain, [](HWND h) {
            return GetDlgItem(h, ID_INPUT) != NULL && GetDlgItem(h, ID_RECIPIENTS) != NULL;
        });
        if (hPanel == NULL)
            return false;
        hPane = FindChild(hPanel, [](HWND h) {
            char szClass[64] = {0};
            GetClassNameA(h, szClass, sizeof(szClass));
            return GetDlgCtrlID(h) == ID_CHAT_PANE && _strnicmp(szClass, "RichEdit", 8) == 0;
        });
        hRecipients = GetDlgItem(hPanel, ID_RECIPIENTS);
        return hPane != NULL;
    }

    // The chat pane's whole text, lines ending in "\n".
    std::string PaneText() const
    {
        std::vector<char> buf(1 << 16);
        SendMessageA(hPane, WM_GETTEXT, buf.size() - 1, (LPARAM)buf.data());
        std::string str;
        for (const char* p = buf.data(); *p != 0; p++)
        {
            if (p[0] == '\r' && p[1] == '\n')
                continue;
            str += p[0] == '\r' ? '\n' : p[0];
        }
        return str;
    }

    // The header line shown above the last line that is exactly the text ("" when there is none).
    std::string HeaderOf(const std::string& strText) const
    {
        const std::string str = "\n" + PaneText();
        const size_t n = str.rfind("\n" + strText + "\n");
        if (n == std::string::npos || n == 0)
            return std::string();
        const size_t nStart = str.rfind('\n', n - 1);
        return str.substr(nStart + 1, n - nStart - 1);
    }

    // The colour of the first character of the text's first occurrence, found by the pane itself (-1: not
    // found, -2: the automatic colour).
    COLORREF ColourOf(const std::string& strText) const
    {
        CRemoteBlock block(dwPid, 4096); // the pane's messages carry pointers
        if (!block.Valid() || strText.size() >= 1000)
            return (COLORREF)-1;
        FINDTEXTEXA find;
        memset(&find, 0, sizeof(find));
        find.chrg.cpMin = 0;
        find.chrg.cpMax = -1;
        find.lpstrText = (LPCSTR)block.At(1024);
        block.Write(1024, strText.c_str(), strText.size() + 1);
        block.Write(0, &find, sizeof(find));
        if ((LONG)SendMessageA(hPane, EM_FINDTEXTEX, FR_DOWN, (LPARAM)block.At(0)) < 0)
            return (COLORREF)-1;
        block.Read(0, &find, sizeof(find));
        SendMessageA(hPane, EM_SETSEL, find.chrgText.cpMin, find.chrgText.cpMin + 1);
        CHARFORMATA cf;
        memset(&cf, 0, sizeof(cf));
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        block.Write(2048, &cf, sizeof(cf));
        SendMessageA(hPane, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)block.At(2048));
        block.Read(2048, &cf, sizeof(cf));
        return (cf.dwEffects & CFE_AUTOCOLOR) != 0 ? (COLORREF)-2 : cf.crTextColor;
    }

    // The recipient entry with the target given, or (-1) the first entry of a user (-1: none). Entries are
    // found by their targets: Wine does not carry a combo box's item texts to another process whole.
    int FindRecipient(int nTarget) const
    {
        const int nCount = (int)SendMessageA(hRecipients, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < nCount; i++)
        {
            const int nData = (int)SendMessageA(hRecipients, CB_GETITEMDATA, i, 0);
            if (nTarget >= 0 ? nData == nTarget : nData > 1)
                return i;
        }
        return -1;
    }

    // The recipient entries as "label=target,..." (for failure messages).
    std::string Recipients() const
    {
        std::string str;
        const int nCount = (int)SendMessageA(hRecipients, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < nCount; i++)
        {
            char sz[256] = {0};
            if (SendMessageA(hRecipients, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof(sz))
                SendMessageA(hRecipients, CB_GETLBTEXT, i, (LPARAM)sz);
            str += std::string(i > 0 ? "," : "") + sz + "=" +
                   std::to_string((int)SendMessageA(hRecipients, CB_GETITEMDATA, i, 0));
        }
        return str;
    }

    // Chooses the text colour as a user does: the colour button, then the colour dialog's red, green and
    // blue fields and its OK button.
    bool PickColour(COLORREF cr) const
    {
        PostMessageA(hPanel, WM_COMMAND, MAKEWPARAM(ID_COLOR, BN_CLICKED), (LPARAM)GetDlgItem(hPanel, ID_COLOR));
        HWND hDialog = NULL;
        if (!WaitUntil([&] { return (hDialog = FindDialog(dwPid, false, ID_COLOR_RED)) != NULL; }, 20000))
            return false;
        const int anValues[] = {GetRValue(cr), GetGValue(cr), GetBValue(cr)};
        for (int i = 0; i < 3; i++)
            SetDlgItemTextA(hDialog, ID_COLOR_RED + i, std::to_string(anValues[i]).c_str());
        PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDialog, IDOK));
        return WaitUntil([&] { return !IsWindow(hDialog); }, 20000);
    }

    // Types a line and sends it to the entry given: with Enter in the input line, or with the send button.
    void Say(int nEntry, const std::string& strText, bool bEnter) const
    {
        SendMessageA(hRecipients, CB_SETCURSEL, nEntry, 0);
        HWND hInput = GetDlgItem(hPanel, ID_INPUT);
        SendMessageA(hInput, WM_SETTEXT, 0, (LPARAM)strText.c_str());
        if (bEnter)
        {
            PostMessageA(hInput, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            PostMessageA(hInput, WM_KEYUP, VK_RETURN, 0xC01C0001);
        }
        else
            PostMessageA(hPanel, WM_COMMAND, MAKEWPARAM(ID_SEND, BN_CLICKED), (LPARAM)GetDlgItem(hPanel, ID_SEND));
    }
};

// The folder both runs see: one run leaves a file, the other waits for it. A run that ends leaves
// "<role>-done", so that the other stops waiting for it.
class MeetingPoint
{
public:
    MeetingPoint(const std::string& strDir, const char* pszOwn, const char* pszOther)
        : m_strDir(strDir + "\\"), m_strOwn(pszOwn), m_strOther(pszOther)
    {
    }
    ~MeetingPoint() { Leave("done", ""); }

    void Leave(const std::string& strName, const std::string& strContent)
    {
        const std::string strTemp = m_strDir + m_strOwn + "-" + strName + ".tmp";
        WriteWholeFile(strTemp, strContent);
        MoveFileExA(strTemp.c_str(), (m_strDir + m_strOwn + "-" + strName).c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    // Waits for the other run's file; false when it does not come or the other run has ended without it.
    bool WaitFor(const std::string& strName, std::string* pstrContent = nullptr, int nMs = WAIT_MS)
    {
        const std::string strFile = m_strDir + m_strOther + "-" + strName;
        const std::string strDone = m_strDir + m_strOther + "-done";
        bool bFound = false;
        WaitUntil(
            [&] {
                bFound = FileExists(strFile);
                return bFound || (strName != "done" && FileExists(strDone));
            },
            nMs);
        if (bFound && pstrContent != nullptr)
            *pstrContent = ReadWholeFile(strFile);
        return bFound;
    }

private:
    std::string m_strDir, m_strOwn, m_strOther;
};

// The program directory of one client (and, for the first, of the servers).
class ChatClient
{
public:
    ChatClient() : m_dir("quenlori chat") {}
    ~ChatClient()
    {
        for (HANDLE h : m_processes)
        {
            if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT)
                TerminateProcess(h, 1);
            WaitForSingleObject(h, 5000);
            CloseHandle(h);
        }
    }

    std::string Dir() const { return m_dir.Dir(); }

    void CopyProgram()
    {
        for (const char* pszDir : {"Language", "Skins", "log"})
            CreateDirectoryA((Dir() + pszDir).c_str(), NULL);
        for (const char* pszFile : {"Quenlori.exe", "Moothub.dll", "Sonoveil.dll", "Snarewell.dll", "Pacegauge.dll",
                                    "Pacegauge.ini", "Servers.exe", "Servers.ini", "Com.ini", "Config.ini",
                                    "Quenlori.ini", "Language\\English.ini", "Language\\SimplifiedChinese.ini",
                                    "Language\\TraditionalChinese.ini", "Skins\\Skin.ini", "Skins\\SkinBlue.dll",
                                    "Skins\\SkinJade.dll"})
            CopyFileA((ProgramDir() + pszFile).c_str(), (Dir() + pszFile).c_str(), FALSE);
    }

    HANDLE Start(const std::string& strProgram, const std::string& strArgs)
    {
        const std::string strPath = Dir() + strProgram;
        std::string strCommand = "\"" + strPath + "\" " + strArgs;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessA(strPath.c_str(), &strCommand[0], NULL, NULL, FALSE, 0, NULL, Dir().c_str(), &si, &pi))
            return NULL;
        CloseHandle(pi.hThread);
        m_processes.push_back(pi.hProcess);
        return pi.hProcess;
    }

    // Starts Quenlori.exe logged in to room 1 and returns its main window (NULL when it does not come).
    HWND Login(int nPort, const char* pszUser)
    {
        WritePrivateProfileStringA("appinfo", "DsSvrPort", std::to_string(nPort).c_str(),
                                   (Dir() + "Quenlori.ini").c_str());
        m_hClient = Start("Quenlori.exe", std::string("127.0.0.1 ") + pszUser + " " + pszUser + " 1");
        if (m_hClient == NULL)
            return NULL;
        HWND hMain = NULL;
        WaitUntil([&] { return (hMain = FindDialog(GetProcessId(m_hClient), true)) != NULL; });
        return hMain;
    }

    // Ends the client through its window (a close, confirmed in the exit question); its exit code.
    DWORD Close(HWND hMain)
    {
        PostMessageA(hMain, WM_CLOSE, 0, 0);
        bool bEnded = false;
        for (int i = 0; i < 100 && !bEnded; i++)
        {
            HWND hPrompt = FindDialog(GetProcessId(m_hClient), false);
            if (hPrompt != NULL)
                PostMessageA(hPrompt, WM_COMMAND, IDOK, 0);
            bEnded = WaitForSingleObject(m_hClient, 200) == WAIT_OBJECT_0;
        }
        DWORD dwCode = (DWORD)-1;
        if (bEnded)
            GetExitCodeProcess(m_hClient, &dwCode);
        return dwCode;
    }

private:
    TempDir m_dir;
    HANDLE m_hClient = NULL;
    std::vector<HANDLE> m_processes;
};

// The lines of the test, as UTF-16: each client types them in its own code page.
// "Hello 你好，世界" (the same characters in both code pages).
const std::wstring kToAll = L"Hello \x4f60\x597d\xff0c\x4e16\x754c";
// "紅色 繁體中文" (traditional forms).
const std::wstring kToChair = L"red \x7d05\x8272 \x7e41\x9ad4\x4e2d\x6587";
// The same in simplified forms "红色 繁体中文", as a simplified-Chinese system shows it.
const std::wstring kToChairSimplified = L"red \x7ea2\x8272 \x7e41\x4f53\x4e2d\x6587";
// "私下 說話" (traditional forms that code page 936 also holds) to the other user alone.
const std::wstring kPrivate = L"just you \x79c1\x4e0b \x8aaa\x8a71";
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kDefault = RGB(0, 0, 255);

bool HasBoth(const std::string& strHeader, const char* pszFirst, const char* pszSecond)
{
    return strHeader.find(pszFirst) != std::string::npos && strHeader.find(pszSecond) != std::string::npos;
}
} // namespace

// The chair "admin" in code page 936 hosts the servers, says hello to everybody, reads the other client's
// line to the chair and answers privately in green.
TEST(QuenloriChatTest, ChairInCodePage936)
{
    if (Env("QUENLORI_CHAT_ROLE") != "936")
        GTEST_SKIP() << "run by run-chat-prefixes.sh";
    MeetingPoint meet(Env("QUENLORI_CHAT_MEET"), "936", "950");
    ASSERT_EQ(936u, GetACP()) << "the chair's client must run in code page 936 (zh_CN)";
    ChatClient client;
    client.CopyProgram();
    const std::string strServers = client.Dir() + "Servers.ini";
    const int nPort = FreeLoopbackPort();
    const std::string strFilePort = std::to_string(FreeLoopbackPort());
    WritePrivateProfileStringA("Conference", "Port", std::to_string(nPort).c_str(), strServers.c_str());
    WritePrivateProfileStringA("Conference", "WBServer",
                               ("127.0.0.1:" + std::to_string(FreeLoopbackPort())).c_str(),
                               strServers.c_str());
    WritePrivateProfileStringA("Conference", "FileServer", ("127.0.0.1:" + strFilePort).c_str(),
                               strServers.c_str());
    WritePrivateProfileStringA("FileServer", "Port", strFilePort.c_str(), strServers.c_str());
    ASSERT_NE(nullptr, client.Start("Servers.exe", "\"" + strServers + "\""));
    ASSERT_TRUE(WaitUntil([&] { return LoopbackAccepts(nPort); }, 10000));

    HWND hMain = client.Login(nPort, "admin");
    ASSERT_NE(nullptr, hMain);
    ChatWindows chat;
    ASSERT_TRUE(WaitUntil([&] { return chat.Find(hMain); }));
    meet.Leave("port", std::to_string(nPort));

    // The other client joins: the chair's list holds it.
    ASSERT_TRUE(meet.WaitFor("joined"));
    ASSERT_TRUE(WaitUntil([&] { return chat.FindRecipient(-1) >= 0; })) << chat.Recipients();

    // To everybody, in the default colour, sent with Enter.
    const std::string strToAll = Ansi(kToAll);
    ASSERT_FALSE(strToAll.empty());
    chat.Say(chat.FindRecipient(0), strToAll, true);
    ASSERT_TRUE(WaitUntil([&] { return !chat.HeaderOf(strToAll).empty(); }, 10000)) << chat.PaneText();
    meet.Leave("said-all", "");

    // The other client's line to the chair arrives readable, in red.
    ASSERT_TRUE(meet.WaitFor("said-chair"));
    const std::vector<std::string> forms = {Ansi(kToChair), Ansi(kToChairSimplified)};
    std::string strShown;
    EXPECT_TRUE(WaitUntil([&] {
        for (const std::string& str : forms)
            if (!chat.HeaderOf(str).empty())
                strShown = str;
        return !strShown.empty();
    })) << chat.PaneText();
    if (!strShown.empty())
    {
        EXPECT_TRUE(HasBoth(chat.HeaderOf(strShown), "user1", "admin")) << chat.HeaderOf(strShown);
        EXPECT_EQ(kRed, chat.ColourOf(strShown));
    }

    // A private line to the other user, in green, sent with the button.
    ASSERT_TRUE(chat.PickColour(kGreen));
    const std::string strPrivate = Ansi(kPrivate);
    ASSERT_FALSE(strPrivate.empty());
    chat.Say(chat.FindRecipient(-1), strPrivate, false);
    EXPECT_TRUE(WaitUntil([&] { return !chat.HeaderOf(strPrivate).empty(); }, 10000)) << chat.PaneText();
    EXPECT_EQ(kGreen, chat.ColourOf(strPrivate));
    meet.Leave("said-private", "");

    // The servers stay until the other client has finished.
    EXPECT_TRUE(meet.WaitFor("done", nullptr, 2 * WAIT_MS));
    EXPECT_EQ(0u, client.Close(hMain));
}

// "user1" in code page 950 (zh_TW) reads the chair's hello, says a line in traditional forms to the chair in
// red, and reads the chair's private answer.
TEST(QuenloriChatTest, AttendeeInCodePage950)
{
    if (Env("QUENLORI_CHAT_ROLE") != "950")
        GTEST_SKIP() << "run by run-chat-prefixes.sh";
    MeetingPoint meet(Env("QUENLORI_CHAT_MEET"), "950", "936");
    ASSERT_EQ(950u, GetACP()) << "the second client must run in code page 950: Wine takes it from "
                                 "LC_ALL=zh_TW.UTF-8";
    ChatClient client;
    client.CopyProgram();
    std::string strPort;
    ASSERT_TRUE(meet.WaitFor("port", &strPort)) << "the chair's client did not start";
    HWND hMain = client.Login(atoi(strPort.c_str()), "user1");
    ASSERT_NE(nullptr, hMain);
    ChatWindows chat;
    ASSERT_TRUE(WaitUntil([&] { return chat.Find(hMain); }));
    ASSERT_TRUE(WaitUntil([&] { return chat.FindRecipient(-1) >= 0; })) << chat.Recipients();
    meet.Leave("joined", "");

    // The chair's hello, in the characters of code page 950.
    ASSERT_TRUE(meet.WaitFor("said-all"));
    const std::string strToAll = Ansi(kToAll);
    ASSERT_FALSE(strToAll.empty());
    EXPECT_TRUE(WaitUntil([&] { return !chat.HeaderOf(strToAll).empty(); })) << chat.PaneText();
    EXPECT_NE(std::string::npos, chat.HeaderOf(strToAll).find("admin"));
    EXPECT_EQ(kDefault, chat.ColourOf(strToAll));

    // A line in traditional forms to the chair, in red.
    ASSERT_TRUE(chat.PickColour(kRed));
    const std::string strToChair = Ansi(kToChair);
    ASSERT_FALSE(strToChair.empty());
    chat.Say(chat.FindRecipient(1), strToChair, false);
    EXPECT_TRUE(WaitUntil([&] { return !chat.HeaderOf(strToChair).empty(); }, 10000)) << chat.PaneText();
    meet.Leave("said-chair", "");

    // The chair's private answer names this user as its target.
    ASSERT_TRUE(meet.WaitFor("said-private"));
    const std::string strPrivate = Ansi(kPrivate);
    EXPECT_TRUE(WaitUntil([&] { return !chat.HeaderOf(strPrivate).empty(); })) << chat.PaneText();
    EXPECT_TRUE(HasBoth(chat.HeaderOf(strPrivate), "admin", "user1")) << chat.HeaderOf(strPrivate);
    EXPECT_EQ(kGreen, chat.ColourOf(strPrivate));
    EXPECT_EQ(0u, client.Close(hMain));
}
