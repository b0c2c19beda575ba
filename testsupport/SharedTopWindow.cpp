// One visible top-level window for a whole test program.
#include "SharedTopWindow.h"

HWND SharedTopWindow()
{
    static HWND s_hTop = NULL;
    if (s_hTop == NULL)
    {
        s_hTop = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 640, 480, NULL, NULL,
                                   NULL, NULL);
    }
    return s_hTop;
}
