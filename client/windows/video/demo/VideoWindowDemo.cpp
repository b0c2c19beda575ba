// VideoWindowDemo.exe: four video windows in a 2x2 layout, three of them showing two users through the
// stand-in media engine, for pictures of the window. Arguments: milliseconds to stay open (default 4000)
// and a BMP file that receives the layout's area of the screen just before the program ends.
#include <afxwin.h>

#include <stdlib.h>

#include "DemoStart.h"
#include "Vdlgbase.h"

namespace
{
const int kCellX = 352, kCellY = 288;

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("VideoWindowDemo") {}
    BOOL InitInstance() override
    {
        int nHoldMs = __argc > 1 ? atoi(__argv[1]) : 4000;
        CString strPicture = __argc > 2 ? __argv[2] : "";
        StartDemo("VideoWindowDemo", 0, "English");

        HMODULE hEngine = LoadLibraryA("Sonoveil.dll");
        auto pfnCreate = reinterpret_cast<PFN_SonoveilCreate>(
            reinterpret_cast<void (*)()>(GetProcAddress(hEngine, MAKEINTRESOURCEA(SONOVEIL_ORD_CREATE))));
        ISonoveilMedia* pMedia = pfnCreate ? pfnCreate(0) : NULL;

        m_main.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)GetStockObject(BLACK_BRUSH)),
                        "Quenlori", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 2 * kCellX, 2 * kCellY, NULL,
                        NULL);
        m_pMainWnd = &m_main;
        struct Cell
        {
            WORD wMediaID;
            const char* pszTitle;
            int nFitMode;
        };
        const Cell cells[4] = {{808, "Bob", VIDEO_FIT_FILL}, {816, "Alice", VIDEO_FIT_4_3}, {809, "Bob-2", VIDEO_FIT_16_9},
                               {0, NULL, VIDEO_FIT_FILL}};
        for (int i = 0; i < 4; ++i)
        {
            m_video[i] = new Vdlgbase(&m_main);
            m_video[i]->CreateVideoWindow();
            m_video[i]->SetIndex(i);
            m_video[i]->SetWindowPos(NULL, (i % 2) * kCellX, (i / 2) * kCellY, kCellX, kCellY,
                                     SWP_NOZORDER | SWP_SHOWWINDOW);
            if (cells[i].wMediaID && pMedia)
            {
                m_video[i]->SetMediaId(cells[i].wMediaID);
                m_video[i]->SetStreamHandle(VIDEO_CYCLE_STREAM);
                m_video[i]->StartRender(pMedia);
                m_video[i]->OnRecVideoDataMsg(cells[i].pszTitle);
                m_video[i]->SetFitMode(cells[i].nFitMode);
            }
        }
        // Let the pictures arrive and repaint, then keep the picture and end.
        PumpDemoMessages(nHoldMs);
        if (!strPicture.IsEmpty())
            SaveScreenBmp(strPicture, 2 * kCellX, 2 * kCellY);
        for (int i = 0; i < 4; ++i)
        {
            WORD wMediaID = m_video[i]->GetMediaId();
            m_video[i]->DestroyWindow();
            if (wMediaID && pMedia)
                pMedia->StopRender(wMediaID);
            delete m_video[i];
        }
        m_main.DestroyWindow();
        return FALSE;
    }

    CWnd m_main;
    Vdlgbase* m_video[4] = {};
};

CDemoApp theApp;
} // namespace
