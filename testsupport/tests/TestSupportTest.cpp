// Tests of the shared test helpers: scratch folders go away whole, waits end, loopback peers connect, the
// scripted conference back end switches on for a scope, GDI and USER objects are counted.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "FinishesWithin.h"
#include "GuiObjects.h"
#include "KernelHandles.h"
#include "LoopbackListener.h"
#include "LoopbackPorts.h"
#include "MessagePump.h"
#include "ScriptedMoothub.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

TEST(TempDir, IsNewAndGoesAwayWithItsFilesAndSubfolders)
{
    std::string strPath;
    {
        TempDir a("helper"), b("helper");
        EXPECT_NE(a.Path(), b.Path());
        // The path is kept outside the scope so that it can still be checked after both folders'
        // destructors have run.
        strPath = a.Path();
        // The subfolder with a file inside it and the read-only file make removal cover nested
        // contents and a file that a plain delete refuses.
        ASSERT_TRUE(CreateDirectoryA(a.File("sub").c_str(), NULL));
        ASSERT_TRUE(WriteWholeFile(a.File("sub\\deep.txt"), std::string("x")));
        ASSERT_TRUE(WriteWholeFile(a.File("readonly.txt"), std::string("y")));
        SetFileAttributesA(a.File("readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    // The folder is gone whole; it went at the end of its scope, and the second folder with the
    // same prefix got a different path.
    EXPECT_FALSE(FileExists(strPath));
}

TEST(TestFiles, RoundTripAndMissingFiles)
{
    TempDir dir;
    // The length is given explicitly, so the embedded NUL and the CR LF stay in the five bytes;
    // the round trip shows the bytes come back exactly as written.
    std::string strBytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteWholeFile(dir.File("f"), strBytes));
    EXPECT_EQ(strBytes, ReadWholeFile(dir.File("f")));
    std::vector<char> data;
    ASSERT_TRUE(ReadWholeFile(dir.File("f"), &data));
    EXPECT_EQ(std::vector<char>(strBytes.begin(), strBytes.end()), data);
    // An empty file exists but reads as an empty string, just like a missing file; FileExists and
    // the bool overload are what tell the two apart.
    ASSERT_TRUE(WriteWholeFile(dir.File("empty"), std::vector<char>()));
    EXPECT_TRUE(FileExists(dir.File("empty")));
    EXPECT_EQ("", ReadWholeFile(dir.File("empty")));
    EXPECT_FALSE(FileExists(dir.File("none")));
    EXPECT_FALSE(ReadWholeFile(dir.File("none"), &data));
}

namespace
{
// Set by the timer callback; the PumpUntil condition reads it on the same thread.
bool g_bTimerFired = false;
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    g_bTimerFired = true;
}
} // namespace

TEST(MessagePump, DispatchesUntilTheConditionOrTheGuardTime)
{
    // A timer's callback runs only when its message is dispatched.
    UINT_PTR nTimer = SetTimer(NULL, 0, 10, OnTimer);
    ASSERT_NE(0u, nTimer);
    EXPECT_TRUE(PumpUntil([] { return g_bTimerFired; }));
    KillTimer(NULL, nTimer);
    DWORD dwStart = GetTickCount();
    // A condition that never holds makes PumpUntil return false, and only once its 100 ms guard
    // has passed; the unsigned subtraction stays right across a tick wrap.
    EXPECT_FALSE(PumpUntil([] { return false; }, 100));
    EXPECT_GE(GetTickCount() - dwStart, 100u);
}

TEST(FinishesWithin, TellsAHangFromAReturn)
{
    // A body that returns at once finishes within 5 s.
    EXPECT_TRUE(FinishesWithin(5000, [] {}));
    HANDLE hNever = CreateEventA(NULL, TRUE, FALSE, NULL);
    // The event is manual-reset and never set, so the body blocks for 2 s; that must count as not
    // finishing within 50 ms.
    EXPECT_FALSE(FinishesWithin(50, [hNever] { WaitForSingleObject(hNever, 2000); }));
}

TEST(LoopbackListener, AcceptsAClientOnItsPortAndGivesUpAfterTheGuardTime)
{
    CLoopbackListener listener;
    ASSERT_NE(0, listener.Port());
    // With no client connecting, Accept gives up after its 50 ms guard and returns INVALID_SOCKET.
    EXPECT_EQ(INVALID_SOCKET, listener.Accept(50));
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(listener.Port());
    ASSERT_EQ(0, connect(s, (sockaddr*)&sa, sizeof(sa)));
    SOCKET conn = listener.Accept(5000);
    ASSERT_NE(INVALID_SOCKET, conn);
    EXPECT_EQ(3, send(s, "abc", 3, 0));
    // The zeroed fourth byte ends the three received bytes for the string comparison.
    char buf[4] = {};
    EXPECT_EQ(3, recv(conn, buf, sizeof(buf), 0));
    EXPECT_STREQ("abc", buf);
    closesocket(s);
}

// A server's several ports are asked for one after the other: the system may offer a port it just freed
// again, and two of them on one port would keep the server from starting.
TEST(LoopbackPorts, NoPortIsHandedOutTwice)
{
    std::set<int> ports;
    // Two hundred requests in a row; a repeated port makes insert return false, and the message
    // names that port and how many came before it.
    for (int i = 0; i < 200; ++i)
    {
        const int nPort = FreeLoopbackPort();
        ASSERT_GT(nPort, 0);
        EXPECT_TRUE(ports.insert(nPort).second) << nPort << " again after " << i << " ports";
    }
}

TEST(ScriptedMoothub, ObjectsMadeInItsScopeAreScriptedAndRecordCommands)
{
    ASSERT_TRUE(ScriptedMoothub::Available()) << "Moothub.dll or its test ordinals are missing";
    HMODULE hDll = GetModuleHandleA("Moothub.dll");
    ASSERT_NE(nullptr, hDll);
    // The init and release entry points are bound by ordinal from the already loaded Moothub.dll.
    auto pfnInit = reinterpret_cast<PFN_ConfInit>(
        reinterpret_cast<void (*)()>(GetProcAddress(hDll, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFINIT))));
    auto pfnRelease = reinterpret_cast<PFN_ConfRelease>(
        reinterpret_cast<void (*)()>(GetProcAddress(hDll, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFRELEASE))));
    ASSERT_TRUE(pfnInit != nullptr && pfnRelease != nullptr);

    struct Made
    {
        IConference* pConf;
        // The conference object is made in the constructor, so it is made while Make's
        // ScriptedMoothub is alive and scripted creation is on.
        explicit Made(PFN_ConfInit pfn) : pConf(pfn()) {}
    };
    std::unique_ptr<Made> pScripted = ScriptedMoothub::Make<Made>(pfnInit);
    IConference* pNetworked = pfnInit(); // the switch is off again once Make returns
    ASSERT_NE(nullptr, pScripted->pConf);
    ASSERT_NE(nullptr, pNetworked);
    IConfScript* pScript = ScriptedMoothub::ScriptOf(pScripted->pConf);
    EXPECT_NE(nullptr, pScript);
    // Only the object made inside the scope has a script; the networked one and a null pointer
    // both give null.
    EXPECT_EQ(nullptr, ScriptedMoothub::ScriptOf(pNetworked));
    EXPECT_EQ(nullptr, ScriptedMoothub::ScriptOf(nullptr));

    const uint8_t data[] = {1, 2};
    pScripted->pConf->SendData(0, 257, data, 2);
    pScripted->pConf->SendData(24, 258, data, 1);
    // Each SendData is recorded with its target, its code and its data bytes in hex, in call
    // order; the 2-byte and 1-byte payloads show as 0102 and 01.
    EXPECT_EQ(std::vector<std::string>({"SendData target=0 code=257 data=0102", "SendData target=24 code=258 data=01"}),
              ScriptedMoothub::Commands(pScript, "SendData"));
    EXPECT_EQ(ScriptedMoothub::Commands(pScript), ScriptedMoothub::Commands(pScript, ""));
    // HasCommand matches by prefix; the trailing space stops "target=24" from also matching a
    // longer target such as 240.
    EXPECT_TRUE(ScriptedMoothub::HasCommand(pScript, "SendData target=24 "));
    EXPECT_FALSE(ScriptedMoothub::HasCommand(pScript, "SendData target=1 "));
    EXPECT_TRUE(ScriptedMoothub::Commands(nullptr).empty());
    pfnRelease(pScripted->pConf);
    pfnRelease(pNetworked);
}

TEST(GuiObjects, GdiObjectsMadeAndDeletedMoveTheCountByTheirNumber)
{
    // The system's shared cross cursor is made at its first load and kept.
    HCURSOR hCross = ::LoadCursor(NULL, IDC_CROSS);
    int nBefore = GdiObjectCount();
    ASSERT_GT(nBefore, 0);
    std::vector<HBITMAP> bitmaps;
    for (int i = 0; i < 50; i++)
        bitmaps.push_back(::CreateBitmap(4, 4, 1, 32, NULL));
    // Each 4x4 bitmap counts as one GDI object, so 50 made raise the count by exactly 50.
    EXPECT_EQ(nBefore + 50, GdiObjectCount());
    for (HBITMAP h : bitmaps)
        ::DeleteObject(h);
    EXPECT_EQ(nBefore, GdiObjectCount());
    // A cursor made (with its bitmaps) and destroyed gives back what it took.
    HCURSOR hCursor = (HCURSOR)::CopyImage(hCross, IMAGE_CURSOR, 0, 0, 0);
    EXPECT_NE((HCURSOR)NULL, hCursor);
    // A copied cursor takes an unspecified number of GDI objects (its bitmaps), so only a rise is
    // checked, and then the full return after destroying it.
    EXPECT_LT(nBefore, GdiObjectCount());
    ::DestroyCursor(hCursor);
    EXPECT_EQ(nBefore, GdiObjectCount());
}

// Each kind of USER object, made three times over and destroyed again, moves the count by three and back.
TEST(GuiObjects, UserObjectsMadeAndDestroyedMoveTheCountByTheirNumber)
{
    // The system's shared cursor and icon copied below are made at their first load and kept.
    HCURSOR hCross = ::LoadCursor(NULL, IDC_CROSS);
    HICON hApplication = ::LoadIcon(NULL, IDI_APPLICATION);
    // The hidden popup parent is what the child-window kind is created under; it is destroyed
    // after the loop.
    HWND hParent = ::CreateWindowA("STATIC", "parent", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    ASSERT_NE((HWND)NULL, hParent);
    // A one-entry table (F5 to command 100) is enough to make an accelerator table.
    ACCEL accel = {FVIRTKEY, VK_F5, 100};
    struct Kind
    {
        const char* pszName;
        std::function<HANDLE()> make;
        std::function<void(HANDLE)> destroy;
    } const kinds[] = {
        {"menu", [] { return (HANDLE)::CreateMenu(); }, [](HANDLE h) { ::DestroyMenu((HMENU)h); }},
        {"popup menu", [] { return (HANDLE)::CreatePopupMenu(); }, [](HANDLE h) { ::DestroyMenu((HMENU)h); }},
        {"cursor", [&] { return ::CopyImage(hCross, IMAGE_CURSOR, 0, 0, 0); },
         [](HANDLE h) { ::DestroyCursor((HCURSOR)h); }},
        {"icon", [&] { return (HANDLE)::CopyIcon(hApplication); },
         [](HANDLE h) { ::DestroyIcon((HICON)h); }},
        {"accelerator table", [&] { return (HANDLE)::CreateAcceleratorTableA(&accel, 1); },
         [](HANDLE h) { ::DestroyAcceleratorTable((HACCEL)h); }},
        {"top-level window",
         [] { return (HANDLE)::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL); },
         [](HANDLE h) { ::DestroyWindow((HWND)h); }},
        {"child window",
         [&] {
             return (HANDLE)::CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, hParent, NULL, NULL, NULL);
         },
         [](HANDLE h) { ::DestroyWindow((HWND)h); }},
        {"message-only window",
         [] {
             return (HANDLE)::CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL, NULL, NULL);
         },
         [](HANDLE h) { ::DestroyWindow((HWND)h); }},
    };
    for (const Kind& kind : kinds)
    {
        // SCOPED_TRACE names the kind in any failure inside the loop.
        SCOPED_TRACE(kind.pszName);
        // The count is read afresh for each kind, so kinds do not disturb one another; each is
        // made three times, checked non-null, must add exactly 3, and must come back once
        // destroyed.
        const int nBefore = UserObjectCount();
        ASSERT_GT(nBefore, 0);
        std::vector<HANDLE> made;
        for (int i = 0; i < 3; i++)
            made.push_back(kind.make());
        for (HANDLE h : made)
            ASSERT_NE((HANDLE)NULL, h);
        EXPECT_EQ(nBefore + 3, UserObjectCount());
        for (HANDLE h : made)
            kind.destroy(h);
        EXPECT_EQ(nBefore, UserObjectCount());
    }
    ::DestroyWindow(hParent);
}

TEST(KernelHandles, HandlesOpenedAndClosedMoveTheCountByTheirNumber)
{
    const int nBefore = KernelHandleCount();
    ASSERT_GT(nBefore, 0);
    std::vector<HANDLE> events;
    for (int i = 0; i < 20; i++)
        events.push_back(::CreateEventA(NULL, TRUE, FALSE, NULL));
    EXPECT_EQ(nBefore + 20, KernelHandleCount());
    // Another process's count, read through a handle to it, is the same list.
    HANDLE hSelf = ::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ::GetCurrentProcessId());
    ASSERT_NE((HANDLE)NULL, hSelf);
    EXPECT_EQ(nBefore + 21, KernelHandleCount(hSelf));
    ::CloseHandle(hSelf);
    for (HANDLE h : events)
        ::CloseHandle(h);
    EXPECT_EQ(nBefore, KernelHandleCount());
}
