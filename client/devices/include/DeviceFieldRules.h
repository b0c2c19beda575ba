// DeviceFieldRules: how the settings dialog shows a stored index in a list and reads it back, the baud-rate
// list, and the defaults that "restore defaults" writes.
#pragma once

#include "DeviceParam.h"

enum
{
    FIELD_NOTHING_BYTE = 255,    // a one-byte field with nothing selected
    FIELD_NOTHING_WORD = 65535,  // a two-byte field with nothing selected
    FIELD_NOTHING_ADDRESS = 64,  // the camera address's own "nothing" when shown
    BAUD_RATE_COUNT = 6,
};

extern const int BaudRates[BAUD_RATE_COUNT];

// The entry to select for a stored index in a list of nCount entries: the index itself when within the list;
// beyond the last entry (or negative): none (-1) when the index is the "nothing" value or the list is empty,
// else the first entry.
int SelectionFor(int nIndex, int nCount, int nNothing = FIELD_NOTHING_BYTE);

// Baud-rate list entry of a rate (-1: none for any other rate), and the rate of an entry (9600 for none or
// any other entry).
int BaudIndexOf(int nRate);
int BaudRateAt(int nIndex);

// Writes the defaults into the record: the audio settings, and for the first VideoCount devices (at most 8)
// the video and camera settings.
void RestoreDeviceDefaults(DeviceParam* pParam);
