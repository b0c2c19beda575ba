// A stream engine for the frame's tests that plays whatever it is given, and the open-file dialog answered.
#include "PlayingMediaEngine.h"

#include <afxdlgs.h>
#include <string.h>

namespace
{
int g_nEngine = 0;
FLUMECAST_HANDLE EngineCreate(IMediaServerEvent*)
{
    return &g_nEngine;
}
int EngineDestroy(FLUMECAST_HANDLE* ph)
{
    *ph = NULL;
    return 1;
}
int EngineConnect(FLUMECAST_HANDLE, const char*, uint16_t, uint16_t, uint32_t)
{
    return 1;
}
int EngineOpen(FLUMECAST_HANDLE, FlumecastOpenParams* p)
{
    p->control.dLength = 30;
    return 1;
}
int EngineControl(FLUMECAST_HANDLE, FlumecastPlayControl*, int)
{
    return 1;
}
int EngineSubscribe(FLUMECAST_HANDLE, int, uint16_t, uint32_t)
{
    return 1;
}
int EngineStartOutput(FLUMECAST_HANDLE, HWND, int)
{
    return 1;
}
int EngineOne(FLUMECAST_HANDLE)
{
    return 1;
}
int EngineSink(FLUMECAST_HANDLE, int, IStreamRecordSink*)
{
    return 1;
}
int EngineQuality(FLUMECAST_HANDLE, uint32_t, uint32_t)
{
    return 1;
}
} // namespace

const FlumecastApi kPlayingEngine = {EngineCreate, EngineDestroy, EngineConnect,  EngineOne,        EngineSubscribe,
                                     EngineOpen,   EngineOne,     EngineControl,  EngineStartOutput, EngineOne,
                                     EngineOne,    EngineSink,    EngineQuality,  EngineOne};

// Answers the open-file dialog with the path, or cancels it when the path is empty.
ScopedModalHook::Fn ChooseFile(const char* pszPath)
{
    return [pszPath](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        CFileDialog* pDlg = dynamic_cast<CFileDialog*>(pRequest->pWnd);
        if (pRequest->nStage != afxModalBefore || pDlg == NULL)
            return FALSE;
        strcpy(pDlg->m_ofn.lpstrFile, pszPath);
        *pnResult = pszPath[0] != 0 ? IDOK : IDCANCEL;
        return TRUE;
    };
}
