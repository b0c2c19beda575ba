// The settings dialog's selection rule, baud-rate list and defaults.
#include "DeviceFieldRules.h"

// Ordered rates for the baud list: a list index maps to a rate through BaudRateAt and back through
// BaudIndexOf.
const int BaudRates[BAUD_RATE_COUNT] = {1200, 2400, 4800, 9600, 14400, 19200};

namespace
{
const int kDefaultRestoredDevices = 8;
}

// An in-range index is kept; the nNothing marker or an empty list gives -1 (no selection); any
// other out-of-range value falls back to the first item, e.g. (7, 4, -1) gives 0.
int SelectionFor(int nIndex, int nCount, int nNothing)
{
    if (nIndex >= 0 && nIndex < nCount)
        return nIndex;
    if (nIndex == nNothing || nCount <= 0)
        return -1;
    return 0;
}

int BaudIndexOf(int nRate)
{
    for (int i = 0; i < BAUD_RATE_COUNT; ++i)
        if (BaudRates[i] == nRate)
            return i;
    return -1;
}

int BaudRateAt(int nIndex)
{
    // Out-of-range indexes give 9600, the same rate RestoreDeviceDefaults writes.
    return nIndex >= 0 && nIndex < BAUD_RATE_COUNT ? BaudRates[nIndex] : 9600;
}

void RestoreDeviceDefaults(DeviceParam* p)
{
    p->Capture = 0;
    p->Player = 0;
    p->Formate = 2;
    p->FormateID = 6;
    p->AutoVol = 0;
    p->VAD = 1;
    p->HighLost = 0;
    p->AEC = 1;
    p->ANS = 1;
    p->AGC = 0;
    p->LocalPlay = 0;
    // Resets at most kDefaultRestoredDevices video entries and never more than VideoCount.
    for (int i = 0; i < p->VideoCount && i < kDefaultRestoredDevices; ++i)
    {
        VideoConfig& v = p->Video[i];
        v.Input = 255;
        v.Size = 1;
        v.Codec = 2;
        v.EncodeMode = 1;
        v.FrameRate = 15;
        v.KeyInterval = 15;
        v.LevelSelect = 5;
        v.PresetD = 0;
        v.PresetB = 60;
        v.PresetC = 0;
        v.PresetA = 81;
        v.MaxBitrate = 5;
        v.CommPort = 0;
        v.CameraType = 0;
        v.NetStatus = 0;
        v.CommAddr = 0;
        v.CameBtl = 9600;
    }
}
