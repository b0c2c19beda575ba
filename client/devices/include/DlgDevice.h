// CDlgDevice: the audio/video settings dialog: capture start and stop through the media objects, settings page not built yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "Sonoveil.h"
#include "ConfCommand.h"
#include "ShellPanel.h"

class CDlgDevice : public CShellPanel
{
public:
    CDlgDevice();
    enum
    {
        IDD = 151
    };

    void SetConfManager(IConfCommand* pCommand);
    void SetMainFrame(CWnd* pMain);
    void SetOwnUserId(uint16_t wUserID);
    void SetMediaEngines(ISonoveilMedia** ppMedia);
    void StartAVCapture(bool* pbAudio, bool* pbVideo);
    void StopAVCapture();
    void QueueVideoEvent(uint16_t wDevice, uint16_t wValue);
    void ReloadSkin();
    void UpdateTexts();

    IConfCommand* m_pCommand = NULL;
    CWnd* m_pMainFrame = NULL;
    uint16_t m_wOwnUserID = 0;
    ISonoveilMedia** m_ppMedia = NULL;
};
