// The size table and the small helpers of the device settings record.
#include "DeviceParam.h"

#include <stdio.h>
#include <string.h>

// Holds the capture size table and small helpers: looking up a size by row, looking up a row by
// its text, and clamping the record's video count and selection.
const VideoSize VideoSizeTable[VIDEO_SIZE_COUNT] = {
    {176, 144}, {320, 240}, {352, 288}, {640, 480}, {704, 576}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080},
};

VideoSize GetVideoSize(int nRow)
{
    // A row out of range gives the VIDEO_SIZE_FALLBACK row.
    if (nRow < 0 || nRow >= VIDEO_SIZE_COUNT)
        return VideoSizeTable[VIDEO_SIZE_FALLBACK];
    return VideoSizeTable[nRow];
}

int SizeTextToIndex(const char* pszText)
{
    if (!pszText)
        return 0;
    for (int i = 0; i < VIDEO_SIZE_COUNT; ++i)
    {
        char szRow[32];
        snprintf(szRow, sizeof(szRow), "%d X %d", VideoSizeTable[i].nWidth, VideoSizeTable[i].nHeight);
        // Needs an exact match with the text StartAVCapture writes: "640 X 480" is row 3. Null or
        // unknown text gives row 0.
        if (strcmp(szRow, pszText) == 0)
            return i;
    }
    return 0;
}

bool ClampDeviceParam(DeviceParam* pParam)
{
    bool bChanged = false;
    if (pParam->VideoCount > DEVICE_MAX_VIDEO)
    {
        pParam->VideoCount = DEVICE_MAX_VIDEO;
        bChanged = true;
    }
    if (pParam->VideoSel >= DEVICE_MAX_VIDEO)
    {
        // An out of range selection goes to 0, not to the last device. The result tells whether
        // anything was changed.
        pParam->VideoSel = 0;
        bChanged = true;
    }
    return bChanged;
}
