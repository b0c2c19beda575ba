// CVideoFit: where a video window places its picture: frame line, camera bar and the fit modes.
#pragma once

#include <windows.h>

class CVideoFit
{
public:
    enum
    {
        CAMERA_BAR_HEIGHT = 20,
        MIN_VIDEO_SIZE = 10, // smaller pictures are not big enough (cycling skips the window)
    };

    // The picture's rectangle in a client area: 1 pixel less on every side unless zoomed, the bottom
    // CAMERA_BAR_HEIGHT pixels off when the camera bar is open (its rectangle into *pBar when asked for),
    // then the fit mode (integer arithmetic, truncating).
    static RECT VideoRect(const RECT& rcClient, BOOL bZoomed, BOOL bCameraBar, int nFitMode, RECT* pBar = NULL);
    // The fit mode applied to a rectangle: 1 keeps it, 2 centres 4:3 in it, 3 centres 16:9 in it.
    static RECT Fit(const RECT& rc, int nFitMode);
    static BOOL IsBigEnough(const RECT& rc);
};
