// SetUpDevicePanel: what the main dialog gives the device panel before the media start; ShowDevicePanelFor:
// the device settings opened from a menu.
#pragma once

#include <stdint.h>

class CConfSession;
class CDlgDevice;

// Gives the panel the session (its device report reaches the main frame's UpdateDevice), the media engine's
// device lists, the client and configuration INI paths and the room's widest video and highest bitrate, then
// lets it read the own device settings.
void SetUpDevicePanel(CDlgDevice& panel, CConfSession& session);

// Shows the device settings of camera wMediaID (the own devices or another user's) when the panel exists.
void ShowDevicePanelFor(CDlgDevice* pPanel, uint16_t wMediaID);
