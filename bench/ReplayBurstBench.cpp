// The player's replay panel under a burst of layout records: a thousand version 6 records (layouts 13 and 1
// in turn, 36 videos, every caption changing) queued at once and applied by one drain, as a recording with
// that many layout records within a second delivers them; beside it the usual case of one record per drain.
// The engines are left out (their create functions give none): what is timed is the panel's own work,
// the windows' places and captions.
#include <afxwin.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ConfLayoutRecord.h"
#include "DlgReplayPanel.h"
#include "RecFormat.h"

namespace
{
const int kBurst = CDlgReplayPanel::QUEUE_BUFFERS;
const int kRounds = 3;
const int kSingles = 100;

ISonoveilPlayer* NoMedia()
{
    return NULL;
}
void NoMediaDestroy(ISonoveilPlayer*) {}
IGlasscastPlayer* NoScreen()
{
    return NULL;
}
void NoScreenDestroy(IGlasscastPlayer*) {}
FLUMECAST_HANDLE WINAPI NoStream(HWND, int)
{
    return NULL;
}

double Milliseconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<BYTE> Record(int nLayout, const char* pszName)
{
    ConfLayoutRecord rec;
    memset(&rec, 0, sizeof(rec));
    rec.block.bMode = (uint8_t)nLayout;
    rec.block.bMainDisplay = 2;
    rec.block.wAreaWidth = 800;
    rec.block.wAreaHeight = 600;
    rec.block.wRefHeight = 768;
    rec.block.wSplitter = 500;
    for (int i = 0; i < 36; ++i)
        rec.block.wMediaIds[i] = (uint16_t)(i + 1);
    for (int i = 0; i < CONF_LAYOUT_SLOTS; ++i)
        SetConfLayoutTitle(rec, i, (std::string(pszName) + " " + std::to_string(i)).c_str());
    const BYTE* p = reinterpret_cast<const BYTE*>(&rec);
    return std::vector<BYTE>(p, p + sizeof(rec));
}
} // namespace

int main()
{
    CWnd host;
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (!host.CreateEx(0, lpszClass, "ReplayBurstBench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1195, 750,
                       NULL, NULL))
    {
        printf("the host window cannot be made\n");
        return 1;
    }
    CDlgReplayPanel panel;
    ReplayEngineApi api = {NoMedia, NoMediaDestroy, NoScreen, NoScreenDestroy, NoStream, NULL, NULL, NULL};
    panel.SetEngineApi(api);
    if (!panel.CreatePanel(&host))
    {
        printf("the replay panel cannot be made\n");
        return 1;
    }
    panel.MoveWindow(0, 0, 1195, 750);
    panel.ShowWindow(SW_SHOW);
    panel.CreateEngines(0);
    Pump();

    const std::vector<BYTE> records[2] = {Record(13, "user"), Record(1, "guest")};
    printf("%d layout records of %u bytes queued at once, one drain each burst:\n", kBurst,
           (unsigned)records[0].size());
    for (int nRound = 0; nRound < kRounds; ++nRound)
    {
        for (int i = 0; i < kBurst; ++i)
            panel.Dispatch(REC_STREAM_COMMAND, 0, records[i % 2].data(), (int)records[i % 2].size());
        LARGE_INTEGER t0 = Now();
        panel.DrainCommandQueue();
        LARGE_INTEGER t1 = Now();
        Pump();
        LARGE_INTEGER t2 = Now();
        printf("  burst %d: drain %.1f ms (%.3f ms a record), then painting %.1f ms\n", nRound + 1,
               Milliseconds(t0, t1), Milliseconds(t0, t1) / kBurst, Milliseconds(t1, t2));
    }

    double dTotal = 0;
    for (int i = 0; i < kSingles; ++i)
    {
        panel.Dispatch(REC_STREAM_COMMAND, 0, records[i % 2].data(), (int)records[i % 2].size());
        LARGE_INTEGER t0 = Now();
        panel.DrainCommandQueue();
        dTotal += Milliseconds(t0, Now());
        Pump();
    }
    printf("one record a drain (layout and captions changing each time): %.2f ms a drain over %d\n",
           dTotal / kSingles, kSingles);
    panel.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
