// SetUpDevicePanel: what the main dialog gives the device panel before the media start.
#include "DevicePanelSetup.h"

#include "ConfSession.h"
#include "DlgDevice.h"
#include "MediaEngine.h"
#include "SkinConfig.h"

void SetUpDevicePanel(CDlgDevice& panel, CConfSession& session)
{
    panel.SetConfManager(&session);
    panel.SetSession(&session);
    panel.SetDeviceLists(GetMediaEngineApi().pDeviceLists);
    panel.SetIniPaths(g_strClientIni, g_strConfigIni);
    // Without the room's options (no login) nothing is offered beyond the unlimited level.
    const ConfOptions* pOptions = session.GetConfOptions();
    panel.SetRoomLimits(pOptions != NULL ? pOptions->wMaxVideoWidth : 0,
                        pOptions != NULL ? pOptions->wMaxBitrate : 0);
    panel.SetRoomMaxFrameRate(pOptions != NULL ? pOptions->bMaxFrameRate : 0);
    panel.LoadSettings((uint8_t)(session.m_bUseTcp != 0));
}

void ShowDevicePanelFor(CDlgDevice* pPanel, uint16_t wMediaID)
{
    if (pPanel != NULL && pPanel->GetSafeHwnd() != NULL)
        pPanel->ShowForUser(wMediaID);
}
