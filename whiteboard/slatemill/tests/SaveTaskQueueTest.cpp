// The download queue's worker against a downloader played by the test (tasks one per emptied slot, in
// order, a slot left full not overwritten, no busy passes) and against the stand-in Haulfetch.exe, which
// it starts from the program directory and which receives hostile names only inside the download folder; the
// transfer status bar's open button.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "DlgDownload.h"
#include "DlgTransferBar.h"
#include "FinishesWithin.h"
#include "HostWnd.h"
#include "MessagePump.h"
#include "SaveTaskBuilder.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFileServer.h"
#include "UIFont.h"
#include "WBSettings.h"
#include "WBUtil.h"

namespace
{
// The test in the downloader's place: it holds the presence semaphore, so the worker starts nothing.
class FakeDownloader
{
public:
    FakeDownloader()
    {
        m_hSemaphore = ::CreateSemaphoreA(NULL, 1, 1, DOWNLOADER_INSTANCE_NAME);
        m_hWake = ::CreateEventA(NULL, FALSE, FALSE, SAVE_TASK_EVENT_NAME);
        m_hMutex = ::CreateMutexA(NULL, FALSE, SAVE_TASK_MAPPING_NAME SAVE_TASK_MUTEX_SUFFIX);
        m_hMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, SAVE_TASK_SIZE,
                                          SAVE_TASK_MAPPING_NAME);
        m_pSlot = (SaveTask*)::MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, SAVE_TASK_SIZE);
    }
    ~FakeDownloader()
    {
        ::UnmapViewOfFile(m_pSlot);
        for (HANDLE h : {m_hMapping, m_hMutex, m_hWake, m_hSemaphore})
            ::CloseHandle(h);
    }
    bool Ready() const { return m_pSlot != NULL && m_hWake != NULL && m_hSemaphore != NULL; }

    // Reads the slot under the mutex; with bEmpty the slot is freed.
    SaveTask Take(bool bEmpty)
    {
        SaveTask t;
        ::WaitForSingleObject(m_hMutex, INFINITE);
        memcpy(&t, m_pSlot, sizeof t);
        if (bEmpty)
            m_pSlot->dwType = SAVE_TASK_EMPTY;
        ::ReleaseMutex(m_hMutex);
        return t;
    }
    void Put(const SaveTask& t)
    {
        ::WaitForSingleObject(m_hMutex, INFINITE);
        memcpy(m_pSlot, &t, sizeof t);
        ::ReleaseMutex(m_hMutex);
    }
    // Wake-ups within the time.
    int CountWakes(DWORD dwMs)
    {
        int n = 0;
        DWORD dwEnd = ::GetTickCount() + dwMs;
        for (DWORD dwNow = ::GetTickCount(); (int)(dwEnd - dwNow) > 0; dwNow = ::GetTickCount())
            if (::WaitForSingleObject(m_hWake, dwEnd - dwNow) == WAIT_OBJECT_0)
                n++;
        return n;
    }
    // Waits until the slot holds a task.
    bool WaitFull(DWORD dwMs)
    {
        DWORD dwStart = ::GetTickCount();
        while (::GetTickCount() - dwStart < dwMs)
        {
            if (Take(false).dwType != SAVE_TASK_EMPTY)
                return true;
            ::WaitForSingleObject(m_hWake, 50);
        }
        return false;
    }

    HANDLE m_hSemaphore, m_hWake, m_hMutex, m_hMapping;
    SaveTask* m_pSlot;
};

SaveTask BoardTask(const char* pszTarget)
{
    SaveTask t;
    BYTE marks[2] = {1, 0};
    EXPECT_TRUE(BuildBoardTask(t, NULL, 2, marks, pszTarget));
    return t;
}

std::vector<std::string> ReadLines(const std::string& strPath)
{
    std::vector<std::string> lines;
    std::ifstream in(strPath);
    std::string s;
    while (std::getline(in, s))
    {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

size_t CountContaining(const std::vector<std::string>& lines, const char* pszText)
{
    size_t n = 0;
    for (const std::string& s : lines)
        n += s.find(pszText) != std::string::npos;
    return n;
}

// Ends a stand-in downloader a test started, by its window.
void CloseDownloader()
{
    HWND hWnd = ::FindWindowA(NULL, DOWNLOADER_WINDOW_TITLE);
    if (hWnd != NULL)
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    PumpUntil([] { return !CSaveTaskQueue::IsDownloaderRunning(); }, 10000);
}
} // namespace

TEST(SaveTaskQueueTest, TasksGoOnePerEmptiedSlotInOrderAndAFullSlotIsNeverOverwritten)
{
    FakeDownloader downloader;
    ASSERT_TRUE(downloader.Ready());
    // A task of an earlier run still waits in the slot: starting the queue keeps it.
    downloader.Put(BoardTask("C:\\earlier.ppt"));
    CSaveTaskQueue queue;
    queue.Add(BoardTask("C:\\a.ppt"), FALSE);
    queue.Add(BoardTask("C:\\b.ppt"), FALSE);
    queue.Add(BoardTask("C:\\c.ppt"), TRUE);
    ASSERT_TRUE(queue.Start(GetModuleDirectory()));

    // The worker's first pass wakes the downloader; while the slot stays full it passes at most a few times a
    // second, delivering nothing.
    ASSERT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(downloader.m_hWake, SLOW_WORK_GUARD_MS));
    EXPECT_LE(downloader.CountWakes(1000), 8);
    EXPECT_STREQ("C:\\earlier.ppt", downloader.Take(true).szTarget);
    EXPECT_EQ(3, queue.GetCount());

    for (const char* pszTarget : {"C:\\a.ppt", "C:\\b.ppt", "C:\\c.ppt"})
    {
        ASSERT_TRUE(downloader.WaitFull(SLOW_WORK_GUARD_MS)) << pszTarget;
        SaveTask t = downloader.Take(false);
        EXPECT_EQ((DWORD)SAVE_TASK_BOARD_PPT, t.dwType);
        EXPECT_STREQ(pszTarget, t.szTarget);
        // Not taken yet: the next one waits.
        downloader.CountWakes(300);
        EXPECT_STREQ(pszTarget, downloader.Take(true).szTarget);
    }
    EXPECT_EQ(0, queue.GetCount());
    // The pass that finds nothing left sends the worker to sleep: once it has woken the downloader, no more
    // passes and no more wake-ups.
    CSaveTaskQueue::PassResult last = CSaveTaskQueue::PASS_BLOCKED;
    LONG nPasses = 0;
    ASSERT_TRUE(PumpUntil([&] { return (nPasses = queue.GetPasses(&last)), last == CSaveTaskQueue::PASS_EMPTY; },
                          SLOW_WORK_GUARD_MS));
    ::WaitForSingleObject(downloader.m_hWake, 0); // the wake-ups of the passes so far, taken
    EXPECT_EQ(0, downloader.CountWakes(600));
    EXPECT_EQ(nPasses, queue.GetPasses());
    queue.Stop();
}

TEST(SaveTaskQueueTest, AFreshSlotStartsEmptyAndAStopWithTasksLeftReturns)
{
    CSaveTaskQueue queue;
    // No downloader and none can start from a folder without one: tasks stay queued.
    TempDir dir("noloader");
    queue.Add(BoardTask("C:\\a.ppt"), TRUE);
    ASSERT_TRUE(queue.Start(dir.Dir().c_str()));
    HANDLE hMapping = ::OpenFileMappingA(FILE_MAP_READ, FALSE, SAVE_TASK_MAPPING_NAME);
    ASSERT_NE((HANDLE)NULL, hMapping);
    const BYTE* pView = (const BYTE*)::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, SAVE_TASK_SIZE);
    ASSERT_NE((const BYTE*)NULL, pView);
    // Delivered into the fresh slot even without a downloader (by the queue's worker, in its own time); the
    // rest of the slot was zeroed.
    const volatile SaveTask* pSlot = (const volatile SaveTask*)pView;
    EXPECT_TRUE(PumpUntil([&] { return pSlot->dwType == (DWORD)SAVE_TASK_BOARD_PPT; }));
    for (int i = 8 + 9; i < 268; i++)
        ASSERT_EQ(0, pView[i]) << i;
    EXPECT_FALSE(CSaveTaskQueue::IsDownloaderRunning());
    queue.Add(BoardTask("C:\\b.ppt"), TRUE);
    // The stop does not wait for the task nobody takes.
    EXPECT_TRUE(FinishesWithin(SLOW_WORK_GUARD_MS, [&] { queue.Stop(); }));
    EXPECT_EQ(1, queue.GetCount());
    ::UnmapViewOfFile(pView);
    ::CloseHandle(hMapping);
}

TEST(SaveTaskQueueTest, TheDownloaderIsStartedFromTheProgramDirectoryAndGetsNamesOnlyInsideTheDownloadFolder)
{
    ASSERT_FALSE(CSaveTaskQueue::IsDownloaderRunning()) << "a downloader from elsewhere runs";
    std::string strLog = std::string(GetModuleDirectory()) + "Haulfetch.log";
    ::DeleteFileA(strLog.c_str());
    TempDir downloads("downloads");
    CString strSavedDir = g_strDownloadDir;
    g_strDownloadDir = downloads.Path().c_str();

    CDlgDownload dlg;
    dlg.SetMeetingId(77);
    ASSERT_TRUE(dlg.CreateHidden(NULL));
    const char* names[] = {"..\\x", "C:\\x", "a:b", "CON", "Plan"};
    std::vector<WBStoredItem> items(5);
    for (int i = 0; i < 5; i++)
    {
        memset(items[i].fileId, i, 16);
        items[i].dwAccess = 0x5EC2E7;
        items[i].bCompress = 0;
        items[i].nPageCount = 0; // nothing to fetch: the stand-in only files the task
        items[i].sizePage.cx = items[i].sizePage.cy = 0;
        items[i].strTitle = names[i];
    }
    EXPECT_EQ(5, dlg.QueueDownloads(items.data(), 5));
    ASSERT_TRUE(PumpUntil([&] { return CountContaining(ReadLines(strLog), " done ") == 5; }, 60000))
        << "the downloader did not take five tasks";
    // The stand-in's window is there and shows the tasks.
    HWND hWnd = ::FindWindowA(NULL, DOWNLOADER_WINDOW_TITLE);
    EXPECT_NE((HWND)NULL, hWnd);

    std::vector<std::string> lines = ReadLines(strLog);
    EXPECT_EQ(1u, CountContaining(lines, "started")) << "started once";
    std::vector<std::string> targets;
    for (const std::string& s : lines)
    {
        size_t n = s.find("target \"");
        if (n == std::string::npos)
            continue;
        n += 8;
        targets.push_back(s.substr(n, s.find('"', n) - n));
        EXPECT_EQ(std::string::npos, s.find("5ec2e7")) << "the access value is never logged";
        EXPECT_EQ(std::string::npos, s.find("6210279")) << "the access value is never logged";
    }
    const char* expected[] = {"x.ppt", "x.ppt", "b.ppt", "_CON.ppt", "Plan.ppt"};
    ASSERT_EQ(5u, targets.size());
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(downloads.Path() + "\\" + expected[i], targets[i]);
    EXPECT_EQ(1u, CountContaining(lines, "name \"CON\""));
    EXPECT_EQ(5u, CountContaining(lines, "meeting 77"));
    // The folders the pages go to were made inside the download folder.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(downloads.File("_CON").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(downloads.File("b").c_str()));

    dlg.DestroyWindow();
    CloseDownloader();
    g_strDownloadDir = strSavedDir;
}

TEST(SaveTaskQueueTest, AStoredDocumentsPagesAreFetchedIntoAFolderNamedAfterItsTarget)
{
    ASSERT_FALSE(CSaveTaskQueue::IsDownloaderRunning()) << "a downloader from elsewhere runs";
    std::string strLog = std::string(GetModuleDirectory()) + "Haulfetch.log";
    ::DeleteFileA(strLog.c_str());
    CTestFileServer server;
    ASSERT_TRUE(server.StartOnFreePort());
    const DWORD kMeeting = 4321;
    const unsigned char kFileId[16] = {'d', 'o', 'c', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '-', '1'};
    const std::string contents[2] = {std::string(3000, 'a') + "first", std::string(5000, 'b') + "second"};
    for (WORD wNo = 1; wNo <= 2; wNo++)
    {
        std::string strPath = server.GetStoredPath(kMeeting, kFileId, wNo);
        ::CreateDirectoryA(strPath.substr(0, strPath.rfind('\\')).c_str(), NULL);
        std::ofstream out(strPath, std::ios::binary);
        out << contents[wNo - 1];
    }
    TempDir downloads("fetched");
    CString strSavedDir = g_strDownloadDir;
    g_strDownloadDir = downloads.Path().c_str();
    CopyAddress16("127.0.0.1", g_szFileServer);
    g_wFileServerPort = server.GetPort();

    CDlgDownload dlg;
    dlg.SetMeetingId(kMeeting);
    ASSERT_TRUE(dlg.CreateHidden(NULL));
    WBStoredItem item;
    memcpy(item.fileId, kFileId, 16);
    item.dwAccess = 9;
    item.bCompress = 0;
    item.nPageCount = 2;
    item.sizePage.cx = item.sizePage.cy = 0;
    item.strTitle = "Report";
    EXPECT_EQ(1, dlg.QueueDownloads(&item, 1));
    ASSERT_TRUE(PumpUntil([&] { return CountContaining(ReadLines(strLog), "done 2 pages") == 1; }, 60000))
        << "the downloader did not fetch both pages";
    for (int i = 0; i < 2; i++)
    {
        std::ifstream in(downloads.File("Report\\" + std::to_string(i + 1) + ".jpg"), std::ios::binary);
        std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(contents[i], got) << "page " << i + 1;
    }
    dlg.DestroyWindow();
    CloseDownloader();
    server.Stop();
    g_strDownloadDir = strSavedDir;
    g_szFileServer[0] = '\0';
    g_wFileServerPort = 0;
}

TEST(TransferBarTest, TheOpenButtonShowsTheDownloadersWindowAndDoesNothingWithoutOne)
{
    ASSERT_EQ((HWND)NULL, ::FindWindowA(NULL, DOWNLOADER_WINDOW_TITLE)) << "a downloader window is left";
    InitAppPaths();
    LoadSkin();
    CreateUIFont();
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost(400, 40));
    CDlgTransferBar bar;
    ASSERT_TRUE(bar.CreateBar(&host));
    bar.MoveWindow(0, 0, 400, 29);
    bar.ShowWindow(SW_SHOW);
    PumpFor(300);
    CRect rc;
    bar.m_btnOpen.GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    EXPECT_EQ(CRect(5, 0, 60, 22), rc);
    CString strCaption;
    bar.m_btnOpen.GetWindowText(strCaption);
    EXPECT_STREQ("打开", (LPCSTR)strCaption);
    auto click = [&] {
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(bar.m_btnOpen.GetDlgCtrlID(), BN_CLICKED),
                        (LPARAM)bar.m_btnOpen.GetSafeHwnd());
    };
    click(); // no downloader window: nothing happens

    CWnd downloader;
    ASSERT_TRUE(downloader.CreateEx(0, AfxRegisterWndClass(0), DOWNLOADER_WINDOW_TITLE, WS_POPUP, 0, 0, 80, 40,
                                    NULL, NULL));
    EXPECT_FALSE(downloader.IsWindowVisible());
    click();
    EXPECT_TRUE(downloader.IsWindowVisible());
    downloader.DestroyWindow();
    bar.DestroyWindow();
}

TEST(SaveTaskQueueTest, ABoardWithMorePageMarksThanATaskHoldsIsRefusedWithAPrompt)
{
    FakeDownloader downloader;
    ASSERT_TRUE(downloader.Ready());
    int nPrompts = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST*, INT_PTR* pnResult) {
        nPrompts++;
        *pnResult = IDOK;
        return TRUE;
    });
    CDlgDownload dlg;
    ASSERT_TRUE(dlg.CreateHidden(NULL));
    std::vector<BYTE> marks(SAVE_TASK_MAX_MARKS + 1, 1);
    BYTE record[36] = {0};
    EXPECT_FALSE(dlg.QueueSaveAsPpt(record, SAVE_TASK_MAX_MARKS + 1, marks.data(), "C:\\out\\big.ppt"));
    EXPECT_EQ(1, nPrompts);
    EXPECT_TRUE(dlg.QueueSaveAsPpt(record, SAVE_TASK_MAX_MARKS, marks.data(), "C:\\out\\full.ppt"));
    EXPECT_EQ(1, nPrompts);
    ASSERT_TRUE(downloader.WaitFull(SLOW_WORK_GUARD_MS));
    SaveTask t = downloader.Take(true);
    EXPECT_STREQ("C:\\out\\full.ppt", t.szTarget);
    EXPECT_EQ((DWORD)SAVE_TASK_MAX_MARKS, t.board.dwMarks);
    dlg.DestroyWindow();
}
