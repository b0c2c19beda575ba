// The UI font: g_fontUI, made from the system's icon-title font.
#include "UIFont.h"

CFont g_fontUI;

void CreateUIFont()
{
    if (g_fontUI.GetSafeHandle() != NULL)
        return;
    LOGFONT lf;
    if (!SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
    {
        memset(&lf, 0, sizeof(lf));
        lf.lfHeight = -11;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, "System");
    }
    g_fontUI.CreateFontIndirect(&lf);
}
