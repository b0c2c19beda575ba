// CDlgMediaView: notes the stream engine's first picture; its background is the engine's drawing.
#include "DlgMediaView.h"

#include "Flumecast.h"

LRESULT CDlgMediaView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_STREAM_PICTURE && wParam == STREAM_PICTURE_SHOWN)
    {
        m_bPictureArrived = TRUE;
        Invalidate();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return TRUE;
    return CDialog::WindowProc(message, wParam, lParam);
}
