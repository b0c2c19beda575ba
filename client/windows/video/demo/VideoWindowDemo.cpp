// VideoWindowDemo.exe: four video windows in a 2x2 layout, three of them showing two users through the
// stand-in media engine, for pictures of the window. Arguments: milliseconds to stay open (default 4000)
// and a BMP file that receives the layout's area of the screen just before the program ends.
#include <afxwin.h>

#include <stdlib.h>

#include "LangText.h"
#include "SkinConfig.h"
#include "Vdlgbase.h"

namespace
{
const int kCellX = 352, kCellY = 288;

void SaveScreen(const CString& strPath, int cx, int cy)
{
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hDib);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    DWORD nStride = ((cx * 3 + 3) / 4) * 4, nImage = nStride * cy;
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
    bfh.bfSize = bfh.bfOffBits + nImage;
    HANDLE hFile = ::CreateFileA(strPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (hFile != INVALID_HANDLE_VALUE)
    {
        DWORD n;
        ::WriteFile(hFile, &bfh, sizeof(bfh), &n, NULL);
        ::WriteFile(hFile, &bmi.bmiHeader, sizeof(bmi.bmiHeader), &n, NULL);
        ::WriteFile(hFile, pBits, nImage, &n, NULL);
        ::CloseHandle(hFile);
    }
    ::DeleteObject(hDib);
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
}

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("VideoWindowDemo") {}
    BOOL InitInstance() override
    {
        int nHoldMs = __argc > 1 ? atoi(__argv[1]) : 4000;
        CString strPicture = __argc > 2 ? __argv[2] : "";
        InitAppPaths();
        LoadSkin();
        g_strLangFile = g_strAppDir + "Language\\English.ini";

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
        DWORD dwEnd = GetTickCount() + nHoldMs;
        while ((int)(dwEnd - GetTickCount()) > 0)
        {
            MSG msg;
            while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            Sleep(10);
        }
        if (!strPicture.IsEmpty())
            SaveScreen(strPicture, 2 * kCellX, 2 * kCellY);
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
