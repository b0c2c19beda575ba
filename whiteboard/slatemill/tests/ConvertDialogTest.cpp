// The conversion dialog against the converter's side played by ConverterStandIn.exe: task indexes, record
// bytes and page names, the notification table, a record mutex held by another process, the converter's
// presence looked at without keeping its semaphore, a destruction while a finish waits for the mutex, and the
// texts and button pictures after language and skin changes.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "DlgConvert.h"
#include "EnglishTexts.h"
#include "IWBFrame.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"
#include "Stopwatch.h"
#include "TempDir.h"
#include "TestProcesses.h"
#include "UIFont.h"
#include "WBDataCtr.h"
#include "WBUtil.h"

namespace
{
// The whiteboard window's place: records the finished conversions it is told of.
class FinishSink : public CWnd
{
public:
    BOOL CreateSink() { return CreateEx(0, AfxRegisterWndClass(0), "FinishSink", WS_POPUP, 0, 0, 1, 1, NULL, NULL); }
    std::vector<std::pair<WPARAM, LPARAM>> m_finished;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONVERT_FINISHED)
            m_finished.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

DWORD StartStandIn(const std::string& strArgs)
{
    std::string strCmd = "\"" + std::string(GetModuleDirectory()) + "ConverterStandIn.exe\" " + strArgs;
    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!::CreateProcessA(NULL, &strCmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 0;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return pi.dwProcessId;
}

bool FileExists(const CString& strPath)
{
    return ::GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}

class ConvertDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitAppPaths();
        LoadSkin();
        CreateUIFont();
        UseEnglishTexts();
        ASSERT_TRUE(m_sink.CreateSink());
        m_dlg.SetPageDirectory(m_pages.Path().c_str());
        ASSERT_TRUE(m_dlg.CreateHidden(NULL, m_sink.GetSafeHwnd(), NULL));
    }
    void TearDown() override
    {
        if (m_dlg.GetSafeHwnd() != NULL)
            m_dlg.DestroyWindow();
        m_sink.DestroyWindow();
    }
    bool Visible() { return (m_dlg.GetStyle() & WS_VISIBLE) != 0; }
    std::string Text(UINT nId)
    {
        CString str;
        m_dlg.GetDlgItemText(nId, str);
        return (LPCSTR)str;
    }
    void Notify(int nCode, LPARAM lParam) { m_dlg.SendMessage(WM_CONVERT_NOTIFY, nCode, lParam); }

    TempDir m_pages{"pages"};
    FinishSink m_sink;
    CDlgConvert m_dlg;
};
} // namespace

TEST_F(ConvertDialogTest, TwoTasksGetIndexes0And1AndTheirPagesAreFoundUnderTheirNames)
{
    DWORD dwPid = StartStandIn("run \"" + m_pages.Path() + "\" 2");
    ASSERT_NE(0u, dwPid);
    ASSERT_TRUE(m_dlg.PostTask("C:\\docs\\report.doc", 0));
    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_finished.size() == 1; }, 20000));
    EXPECT_EQ((WPARAM)0, m_sink.m_finished[0].first);
    EXPECT_EQ((LPARAM)2, m_sink.m_finished[0].second);
    EXPECT_TRUE(WaitEnded(dwPid));

    dwPid = StartStandIn("run \"" + m_pages.Path() + "\" 3");
    ASSERT_TRUE(m_dlg.PostTask("D:\\share\\plan.v2.ppt", 1));
    // The record as the converter reads it.
    HANDLE hMapping = ::OpenFileMappingA(FILE_MAP_READ, FALSE, CONVERT_MAPPING_NAME);
    ASSERT_NE((HANDLE)NULL, hMapping);
    const BYTE* pView = (const BYTE*)::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, sizeof(ConvertTaskRecord));
    ASSERT_NE((const BYTE*)NULL, pView);
    EXPECT_STREQ("D:\\share\\plan.v2.ppt", (const char*)pView);
    EXPECT_EQ(1, pView[260]);
    DWORD dwIndex, dwWnd;
    memcpy(&dwIndex, pView + 261, 4);
    memcpy(&dwWnd, pView + 265, 4);
    EXPECT_EQ(1u, dwIndex);
    EXPECT_EQ((DWORD)(UINT_PTR)m_dlg.GetSafeHwnd(), dwWnd);
    ::UnmapViewOfFile(pView);
    ::CloseHandle(hMapping);

    ASSERT_TRUE(PumpUntil([&] { return m_sink.m_finished.size() == 2; }, 20000));
    EXPECT_EQ((WPARAM)1, m_sink.m_finished[1].first);
    EXPECT_EQ((LPARAM)3, m_sink.m_finished[1].second);
    EXPECT_TRUE(WaitEnded(dwPid));

    CString strTitle;
    ASSERT_TRUE(m_dlg.GetTaskTitle(1, strTitle));
    EXPECT_STREQ("plan.v2", (LPCSTR)strTitle);
    EXPECT_FALSE(m_dlg.GetTaskTitle(2, strTitle));
    EXPECT_FALSE(m_dlg.GetTaskTitle(-1, strTitle));
    CString strDir = m_pages.Path().c_str();
    EXPECT_STREQ(strDir + "\\report_Out_0.jpg", (LPCSTR)m_dlg.GetPageFileName(0, 1));
    EXPECT_STREQ(strDir + "\\plan.v2_Out_1.jpg", (LPCSTR)m_dlg.GetPageFileName(1, 1));
    EXPECT_STREQ(strDir + "\\plan.v2_Out_1(2).jpg", (LPCSTR)m_dlg.GetPageFileName(1, 2));
    for (int k = 1; k <= 3; k++)
        EXPECT_TRUE(FileExists(m_dlg.GetPageFileName(1, k))) << k;
    EXPECT_FALSE(Visible()) << "hidden once the conversion finished";
}

TEST_F(ConvertDialogTest, NotificationsShowProgressHideAndPromptAsTheirCodesSay)
{
    int nPrompts = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST*, INT_PTR* pnResult) {
        nPrompts++;
        *pnResult = IDOK;
        return TRUE;
    });
    struct Step
    {
        int nCode;
        LPARAM lParam;
        bool bVisible;
        int nPos;      // -1: not looked at
        int nPages;    // -1: not looked at
        int nPrompts;
    } steps[] = {
        {CONVERT_STARTED, 0, true, -1, -1, 0},
        {CONVERT_PAGECOUNT, 1, true, 1, 1, 0},
        {CONVERT_PAGEDONE, 1, false, 1, 1, 0},
        {CONVERT_STARTED, 0, true, -1, -1, 0},
        {CONVERT_PAGECOUNT, 4, true, 25, 4, 0},
        {CONVERT_PAGEDONE, 2, true, 50, 4, 0},
        {5, 0, true, 50, 4, 0},
        {CONVERT_FAILED, CONVERT_ERR_STOPPED, true, -1, -1, 0},
        {CONVERT_FAILED, CONVERT_ERR_WORD_CREATE, true, -1, -1, 1},
        {CONVERT_DONE, 0, false, -1, -1, 1},
        {CONVERT_STARTED, 0, true, -1, -1, 1},
        {CONVERT_HIDE, 0, false, -1, -1, 1},
        {CONVERT_PAGECOUNT, 0x7FFFFFFF, false, -1, CDlgConvert::MAX_PAGES, 1},
        {CONVERT_PAGECOUNT, -5, false, -1, 0, 1},
    };
    // The window as the converter starts: its title, status and skinned buttons over the band and body.
    EXPECT_EQ(Lang("IDS_CONVERT_FILE"), Text(1020));
    Notify(CONVERT_STARTED, 0);
    PumpFor(200);
    EXPECT_EQ(Lang("IDS_PREPARE_FORMAT"), Text(1021));
    EXPECT_EQ(Lang("IDS_BTN_HIDE"), Text(1022));
    EXPECT_EQ(Lang("IDS_BTN_CANCEL"), Text(1023));
    for (UINT nId : {1022u, 1023u})
        EXPECT_EQ((DWORD)BS_OWNERDRAW, m_dlg.GetDlgItem(nId)->GetStyle() & 0x0F) << nId;
    EXPECT_NE(ScreenPixel(m_dlg.GetSafeHwnd(), 200, 10), ScreenPixel(m_dlg.GetSafeHwnd(), 200, 60))
        << "a title band above the body";
    CRect rc;
    m_dlg.GetWindowRect(&rc);
    EXPECT_EQ(330, rc.Width());
    EXPECT_EQ(120, rc.Height());
    int i = 0;
    for (const Step& s : steps)
    {
        Notify(s.nCode, s.lParam);
        EXPECT_EQ(s.bVisible, Visible()) << "step " << i;
        if (s.nPos >= 0)
        {
            EXPECT_EQ(s.nPos, m_dlg.GetProgressPos()) << "step " << i;
        }
        if (s.nPages >= 0)
        {
            EXPECT_EQ(s.nPages, m_dlg.GetPageCount()) << "step " << i;
        }
        EXPECT_EQ(s.nPrompts, nPrompts) << "step " << i;
        i++;
    }
    Notify(CONVERT_PAGECOUNT, 4);
    Notify(CONVERT_PAGEDONE, 3);
    EXPECT_EQ("4 pages, converting page 3", Text(1021));
    // A print driver's page count: stored (capped), the progress bar hidden.
    m_dlg.SendMessage(WM_VIRTUALPRINT_PAGES, 7, 0);
    EXPECT_EQ(7, m_dlg.GetPageCount());
    EXPECT_EQ("Printing 7 pages...", Text(1021));
    EXPECT_FALSE(m_dlg.GetDlgItem(1025)->IsWindowVisible());
    // The dialog is found by its title.
    EXPECT_EQ(m_dlg.GetSafeHwnd(), ::FindWindowA(NULL, CONVERT_DIALOG_TITLE));
}

TEST_F(ConvertDialogTest, ARecordHeldByAnotherProcessOrALongPathRefusesTheTask)
{
    // The holder keeps the record until told (30 s at most): a task that waited for it would be taken.
    HANDLE hHolding = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInHolding");
    HANDLE hRelease = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInRelease");
    DWORD dwPid = StartStandIn("hold 30000");
    ASSERT_NE(0u, dwPid);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hHolding, 10000));
    // Refused after a short wait for the record, not at once.
    CStopwatch watch;
    EXPECT_FALSE(m_dlg.PostTask("C:\\docs\\a.doc", 0));
    EXPECT_GE(watch.ElapsedMs(), 90u);
    EXPECT_EQ(0, m_dlg.GetTaskCount());
    ::SetEvent(hRelease);
    EXPECT_TRUE(WaitEnded(dwPid));
    ::CloseHandle(hRelease);
    ::CloseHandle(hHolding);

    std::string strLong = "C:\\" + std::string(256, 'd') + ".doc"; // 263 characters
    EXPECT_FALSE(m_dlg.PostTask(strLong.c_str(), 0));
    std::string strFits = "C:\\" + std::string(252, 'd') + ".doc"; // 259 characters
    EXPECT_TRUE(m_dlg.PostTask(strFits.c_str(), 0));
    EXPECT_EQ(1, m_dlg.GetTaskCount());
}

TEST_F(ConvertDialogTest, PresenceIsLookedAtWithoutKeepingTheConvertersSemaphore)
{
    CWBDataCtr ctr;
    EXPECT_FALSE(ctr.IsConverterRunning());
    // A converter starting now still finds itself the first.
    HANDLE h = ::CreateSemaphoreA(NULL, 1, 1, CONVERTER_INSTANCE_NAME);
    ASSERT_NE((HANDLE)NULL, h);
    EXPECT_NE((DWORD)ERROR_ALREADY_EXISTS, ::GetLastError());
    EXPECT_TRUE(ctr.IsConverterRunning());
    ::CloseHandle(h);
    EXPECT_FALSE(ctr.IsConverterRunning());
}

TEST_F(ConvertDialogTest, ADestructionWhileAFinishWaitsForTheRecordReturns)
{
    // The holder keeps the record until told (30 s at most), so the destruction cannot wait for it.
    HANDLE hHolding = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInHolding");
    HANDLE hRelease = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInRelease");
    DWORD dwPid = StartStandIn("hold 30000");
    ASSERT_NE(0u, dwPid);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hHolding, 10000));
    HANDLE hFinish = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, CONVERT_EVENT_FINISHED);
    ASSERT_NE((HANDLE)NULL, hFinish);
    ::SetEvent(hFinish);
    PumpFor(300);
    m_dlg.DestroyWindow();
    // Returned while the other process still holds the record.
    HANDLE hMutex = ::OpenMutexA(SYNCHRONIZE, FALSE, CONVERT_MAPPING_NAME CONVERT_MUTEX_SUFFIX);
    ASSERT_NE((HANDLE)NULL, hMutex);
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, ::WaitForSingleObject(hMutex, 0));
    ::CloseHandle(hMutex);
    PumpFor(100);
    EXPECT_TRUE(m_sink.m_finished.empty());
    ::SetEvent(hRelease);
    EXPECT_TRUE(WaitEnded(dwPid));
    ::CloseHandle(hFinish);
    ::CloseHandle(hRelease);
    ::CloseHandle(hHolding);
}

namespace
{
// The skin library of a skin number made the current one, as a skin change does.
void UseSkinNumber(int nSkin)
{
    g_nSkinIndex = nSkin;
    ReadSkinModuleName();
    FreeSkinModule();
    GetSkinModule();
}

// A point where two bitmaps differ, or (-1, -1).
POINT FirstDifference(HBITMAP a, HBITMAP b)
{
    BITMAP bm = {};
    ::GetObject(a, sizeof bm, &bm);
    for (int y = 0; y < bm.bmHeight; y++)
        for (int x = 0; x < bm.bmWidth; x++)
            if (BitmapPixel(a, x, y) != BitmapPixel(b, x, y))
                return POINT{x, y};
    return POINT{-1, -1};
}
} // namespace

// The library makes the dialog before its host sets a language file. Whenever it is shown it reads the texts
// of the language file current then; a language change while it shows is re-read; a skin change gives its
// buttons the new skin's pictures.
TEST_F(ConvertDialogTest, ShowsTheTextsOfTheCurrentLanguageAndTheButtonsOfTheCurrentSkin)
{
    CString strSaved = g_strLangFile;
    g_strLangFile = "";
    CDlgConvert dlg;
    ASSERT_TRUE(dlg.CreateHidden(NULL, m_sink.GetSafeHwnd(), NULL));
    auto Texts = [&] {
        std::vector<std::string> texts;
        for (UINT nId : {1020u, 1022u, 1023u})
        {
            CString str;
            dlg.GetDlgItemText(nId, str);
            texts.push_back((LPCSTR)str);
        }
        return texts;
    };
    auto Expected = [] {
        return std::vector<std::string>{Lang("IDS_CONVERT_FILE"), Lang("IDS_BTN_HIDE"), Lang("IDS_BTN_CANCEL")};
    };
    for (const char* pszFile : {"English.ini", "SimplifiedChinese.ini", "TraditionalChinese.ini"})
    {
        SCOPED_TRACE(pszFile);
        g_strLangFile = (ProgramDir() + "Language\\" + pszFile).c_str();
        ASSERT_NE("Not found", Lang("IDS_CONVERT_FILE"));
        dlg.SendMessage(WM_CONVERT_NOTIFY, CONVERT_STARTED, 0);
        EXPECT_EQ(Expected(), Texts());
        dlg.ShowWindow(SW_HIDE);
    }
    dlg.ShowWindow(SW_SHOW);
    UseEnglishTexts();
    dlg.RefreshTexts();
    EXPECT_EQ(Expected(), Texts());

    CSkinButton* pHide = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(dlg.GetDlgItem(1022)->GetSafeHwnd()));
    ASSERT_TRUE(pHide != NULL && pHide->m_pBitmaps[CSkinButton::BMP_NORMAL] != NULL);
    HBITMAP hBefore = LoadSkinBitmap(119);
    UseSkinNumber(3);
    HBITMAP hAfter = LoadSkinBitmap(119);
    POINT pt = FirstDifference(hBefore, hAfter);
    ASSERT_GE(pt.x, 0) << "the two skins' button pictures differ";
    dlg.ReloadSkin();
    EXPECT_EQ(BitmapPixel(hAfter, pt.x, pt.y),
              BitmapPixel((HBITMAP)pHide->m_pBitmaps[CSkinButton::BMP_NORMAL]->GetSafeHandle(), pt.x, pt.y));
    ::DeleteObject(hBefore);
    ::DeleteObject(hAfter);
    UseSkinNumber(0);
    dlg.DestroyWindow();
    g_strLangFile = strSaved;
}
