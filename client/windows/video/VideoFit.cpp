// CVideoFit: where a video window places its picture: frame line, camera bar and the fit modes.
#include "VideoFit.h"

#include "VideoWindowIds.h"

RECT CVideoFit::VideoRect(const RECT& rcClient, BOOL bZoomed, BOOL bCameraBar, int nFitMode, RECT* pBar)
{
    RECT rc = rcClient;
    if (!bZoomed)
        InflateRect(&rc, -1, -1); // room for the frame line
    if (bCameraBar)
    {
        RECT rcBar = {rc.left, rc.bottom - CAMERA_BAR_HEIGHT, rc.right, rc.bottom};
        if (pBar)
            *pBar = rcBar;
        rc.bottom -= CAMERA_BAR_HEIGHT;
    }
    return Fit(rc, nFitMode);
}

RECT CVideoFit::Fit(const RECT& rcIn, int nFitMode)
{
    RECT rc = rcIn;
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return rc;
    // The ratio as w:h; a picture too wide loses its sides, one too high its top and bottom.
    int w = 0, h = 0;
    if (nFitMode == VIDEO_FIT_4_3)
        w = 4, h = 3;
    else if (nFitMode == VIDEO_FIT_16_9)
        w = 16, h = 9;
    else
        return rc;
    if (cy * w < cx * h)
    {
        int d = (cx - cy * w / h) / 2;
        rc.left += d;
        rc.right -= d;
    }
    else if (cx * h < cy * w)
    {
        int d = (cy - cx * h / w) / 2;
        rc.top += d;
        rc.bottom -= d;
    }
    return rc;
}

BOOL CVideoFit::IsBigEnough(const RECT& rc)
{
    return rc.right - rc.left >= MIN_VIDEO_SIZE && rc.bottom - rc.top >= MIN_VIDEO_SIZE;
}
