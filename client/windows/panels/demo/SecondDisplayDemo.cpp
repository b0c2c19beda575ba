// SecondDisplayDemo.exe: the second-display wall in its grid mode with five videos of the stand-in media
// engine, for pictures of the wall. The screen is one monitor under Xvfb: the demo tells the wall it is two,
// side by side, so that the wall (on the second) shows on the screen's right half. Arguments: milliseconds
// to stay open (default 4000) and a BMP file that receives the whole screen just before the program ends.
#include <afxwin.h>

#include <stdlib.h>
#include <memory>

#include "DemoStart.h"
#include "DlgSecondDisplay.h"
#include "Vdlgbase.h"

namespace
{
const int kScreenX = 1280, kScreenY = 1024;

// The screen's two halves as two monitors: handle 1 the left, 2 the right.
HMONITOR WINAPI HalvesFromPoint(POINT pt, DWORD)
{
    if (pt.x < 0 || pt.y < 0 || pt.x >= kScreenX || pt.y >= kScreenY)
        return NULL;
    return reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(pt.x < kScreenX / 2 ? 1 : 2));
}

BOOL WINAPI HalvesInfo(HMONITOR h, LPMONITORINFO p)
{
    const INT_PTR n = reinterpret_cast<INT_PTR>(h);
    if ((n != 1 && n != 2) || p == NULL || p->cbSize != sizeof(MONITORINFO))
        return FALSE;
    const RECT rc = {n == 1 ? 0 : kScreenX / 2, 0, n == 1 ? kScreenX / 2 : kScreenX, kScreenY};
    p->rcMonitor = rc;
    p->rcWork = rc;
    p->dwFlags = n == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

class CHome : public ISecondDisplayHost
{
public:
    CWnd* GetWallHomeWindow() override { return m_pHome; }
    void EnableSecondDisplayTimer(BOOL) override {}
    int ShowShareAreaWnd(int) override { return 1; }
    CWnd* m_pHome = NULL;
};

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("SecondDisplayDemo") {}
    BOOL InitInstance() override
    {
        const int nHoldMs = __argc > 1 ? atoi(__argv[1]) : 4000;
        const CString strPicture = __argc > 2 ? __argv[2] : "";
        StartDemo("SecondDisplayDemo", 0, "English");

        HMODULE hEngine = LoadLibraryA("Sonoveil.dll");
        auto pfnCreate = reinterpret_cast<PFN_SonoveilCreate>(
            reinterpret_cast<void (*)()>(GetProcAddress(hEngine, MAKEINTRESOURCEA(SONOVEIL_ORD_CREATE))));
        ISonoveilMedia* pMedia = pfnCreate ? pfnCreate(0) : NULL;

        // The main window on the left half, holding the 37 video windows until the wall takes them.
        m_main.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH)),
                        "Quenlori", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kScreenX / 2, kScreenY, NULL, NULL);
        m_pMainWnd = &m_main;
        m_home.m_pHome = &m_main;
        const char* const titles[] = {"Bob", "Alice", "Carol", "Dave", "Erin"};
        for (int i = 0; i < CDlgSecondDisplay::VIDEO_COUNT; ++i)
        {
            m_video[i] = new Vdlgbase(&m_main);
            m_video[i]->CreateVideoWindow(&m_main);
            m_video[i]->SetIndex(i);
            // Five videos among the windows, not all at the front: the grid shows them first.
            const int nVideo = i % 3 == 0 && i / 3 < 5 ? i / 3 : -1;
            if (nVideo >= 0 && pMedia)
            {
                m_video[i]->SetMediaId(WORD(808 + 8 * nVideo));
                m_video[i]->SetStreamHandle(VIDEO_CYCLE_STREAM);
                m_video[i]->StartRender(pMedia);
                m_video[i]->OnRecVideoDataMsg(titles[nVideo]);
            }
        }
        CDlgSecondDisplay::s_pfnMonitorFromPoint = HalvesFromPoint;
        CDlgSecondDisplay::s_pfnGetMonitorInfo = HalvesInfo;
        m_wall.reset(new CDlgSecondDisplay(&m_home));
        if (m_wall->CreateWall() && m_wall->AttachVideoWindows(m_video, 3))
        {
            // The system knows one monitor and maximises the wall over it: back onto the right half.
            m_wall->ShowWindow(SW_RESTORE);
            m_wall->MoveWindow(kScreenX / 2, 0, kScreenX / 2, kScreenY);
            m_wall->Layout();
        }

        // Let the pictures arrive and repaint, then keep the picture and end.
        PumpDemoMessages(nHoldMs);
        if (!strPicture.IsEmpty())
            SaveScreenBmp(strPicture, kScreenX, kScreenY);
        if (m_wall->GetSafeHwnd() != NULL)
        {
            m_wall->DetachAll(TRUE);
            m_wall->DestroyWindow();
        }
        for (Vdlgbase* p : m_video)
        {
            const WORD wMediaID = p->GetMediaId();
            p->DestroyWindow();
            if (wMediaID && pMedia)
                pMedia->StopRender(wMediaID);
            delete p;
        }
        m_main.DestroyWindow();
        return FALSE;
    }

    CWnd m_main;
    CHome m_home;
    std::unique_ptr<CDlgSecondDisplay> m_wall;
    Vdlgbase* m_video[CDlgSecondDisplay::VIDEO_COUNT] = {};
};

CDemoApp theApp;
} // namespace
