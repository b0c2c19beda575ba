// Fixtures of the video window tests: fake host, recorder and camera bar, the stand-in engine, the skin.
#include "VideoWindowTestSupport.h"

#include "LangText.h"
#include "MessagePump.h"
#include "SkinConfig.h"

int CFakeCameraBar::s_nDeleted = 0;
WORD CFakeCameraBar::s_wLastTarget = 0;

void UseProgramSkinAndEnglish()
{
    // Process-wide guard: skin, paths and language are set up by the first fixture only and reused
    // by later tests.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    InitAppPaths();
    g_strSkinIni = GetAppDir() + "Skins\\Skin.ini";
    static CString s_strConfig;
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    // The config file name carries the process id, so concurrent test processes do not share one
    // file. Skin=1 is written before LoadSkin reads the config.
    s_strConfig.Format("%svideowindow_%lu.ini", szTemp, GetCurrentProcessId());
    WritePrivateProfileStringA("Skins", "Skin", "1", s_strConfig);
    g_strConfigIni = s_strConfig;
    LoadSkin();
    g_strLangFile = GetAppDir() + "Language\\English.ini";
}

ISonoveilMedia* StandInMedia()
{
    // Loaded once per process. The result is null when the library or the export at that ordinal
    // is missing, and ShowMedia asserts against that.
    static ISonoveilMedia* s_pMedia = [] {
        HMODULE h = LoadLibraryA("Sonoveil.dll");
        auto pfn = reinterpret_cast<PFN_SonoveilCreate>(
            reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(SONOVEIL_ORD_CREATE))));
        return pfn ? pfn(0) : nullptr;
    }();
    return s_pMedia;
}

BOOL CFakeRecorder::Start(const BITMAPINFOHEADER* pFormat, const char* pszFolder)
{
    // A null folder is stored as an empty string.
    m_strFolder = pszFolder ? pszFolder : "";
    // Records the requested size as width x height, or 0x0 when no format is given.
    m_journal.push_back("start " + std::to_string(pFormat ? pFormat->biWidth : 0) + "x" +
                        std::to_string(pFormat ? pFormat->biHeight : 0));
    // Returns m_bAccept, so a test can make recording fail to start.
    return m_bAccept;
}

void CFakeRecorder::OnVideoFrame(void* pContext, int, int, const void*, int)
{
    // Only ever cleared: one frame delivered with another context leaves the flag FALSE for good.
    if (pContext != this)
        m_bContextWasSelf = FALSE;
    // Incremented atomically, so the count stays exact if frames arrive on another thread.
    InterlockedIncrement(&m_nFrames);
}

CFakeCameraBar::~CFakeCameraBar()
{
    // Counts every destruction; tests use this to prove the bar is deleted exactly once.
    ++s_nDeleted;
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hWnd = NULL;
}

BOOL CFakeCameraBar::CreateBar(Vdlgbase* pParent)
{
    // A hidden 10x10 STATIC child titled "camera bar"; the window sizes and places it, and tests
    // find it by this class and text.
    m_hWnd = ::CreateWindowA("STATIC", "camera bar", WS_CHILD | SS_GRAYRECT, 0, 0, 10, 10, pParent->m_hWnd, NULL,
                             GetModuleHandleA(NULL), NULL);
    return m_hWnd != NULL;
}

// Sent synchronously to the video window, which deletes this bar inside the call, so nothing may
// touch this object after SendMessageA returns.
void CFakeCameraBar::PressClose()
{
    ::SendMessageA(::GetParent(m_hWnd), WM_CLOSE_CAMERA_BAR, 0, 0);
}

int CFakeHost::GetUserName(WORD wUserID, char* pszBuffer, int nSize)
{
    // Every lookup is logged, failed ones included.
    Log("name " + std::to_string(wUserID));
    // An empty name means failure: -1 is returned and the buffer is left untouched.
    if (m_strUserName.empty())
        return -1;
    // lstrcpynA copies at most nSize - 1 characters and always terminates.
    lstrcpynA(pszBuffer, m_strUserName.c_str(), nSize);
    return 0;
}

IVideoRecorder* CFakeHost::CreateRecorder(Vdlgbase*)
{
    // Each call makes a new recorder and m_pRecorder points at the latest one.
    m_pRecorder = new CFakeRecorder;
    return m_pRecorder;
}

void VideoWindowFixture::SetUp()
{
    UseProgramSkinAndEnglish();
    ASSERT_TRUE(m_parent.CreateHost(m_cx + 20, m_cy + 20));
    m_pWnd = new Vdlgbase(&m_parent, &m_host);
    ASSERT_TRUE(m_pWnd->CreateVideoWindow());
    m_pWnd->SetWindowPos(NULL, 0, 0, m_cx, m_cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    m_pWnd->SetIndex(3);
    PumpFor(50);
}

void VideoWindowFixture::TearDown()
{
    if (m_pWnd)
    {
        WORD wMediaID = m_pWnd->GetMediaId();
        m_pWnd->DestroyWindow();
        if (wMediaID && StandInMedia())
            StandInMedia()->StopRender(wMediaID);
        delete m_pWnd;
    }
    // The parent may already be gone by now.
    if (::IsWindow(m_parent.m_hWnd))
        m_parent.DestroyWindow();
}

void VideoWindowFixture::ShowMedia(WORD wMediaID, const char* pszTitle, bool bWaitForPicture)
{
    ISonoveilMedia* pMedia = StandInMedia();
    ASSERT_NE(nullptr, pMedia);
    // Order matters: StartRender returns 0 unless both the media id and the stream handle are set.
    m_pWnd->SetMediaId(wMediaID);
    m_pWnd->SetStreamHandle(VIDEO_CYCLE_STREAM);
    ASSERT_EQ(1, m_pWnd->StartRender(pMedia));
    ASSERT_NE(nullptr, m_pWnd->GetRenderer());
    // The title is given after the renderer exists, so it reaches that renderer's overlay.
    m_pWnd->OnRecVideoDataMsg(pszTitle);
    if (bWaitForPicture)
    {
        ASSERT_TRUE(PumpUntil([this] { return m_pWnd->IsPictureArrived() != FALSE; }, 5000));
    }
    // Extra pumping lets the window and renderer finish painting before pixels are read.
    PumpFor(300);
}

RECT VideoWindowFixture::RendererRect()
{
    RECT rc = {0, 0, 0, 0};
    // The renderer is found as a child of class "SonoveilRenderer"; without one, an all-zero rect
    // is returned. MapWindowPoints turns its screen rect into window client coordinates.
    HWND hRenderer = ::FindWindowExA(m_pWnd->m_hWnd, NULL, "SonoveilRenderer", NULL);
    if (hRenderer)
    {
        ::GetWindowRect(hRenderer, &rc);
        ::MapWindowPoints(NULL, m_pWnd->m_hWnd, (POINT*)&rc, 2);
    }
    return rc;
}
