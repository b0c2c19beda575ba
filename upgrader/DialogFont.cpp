// The upgrader's dialog font, made once at start-up into the kit's UI font.
#include "DialogFont.h"

#include "UIFont.h"

LOGFONT MakeDialogLogFont(const LOGFONT* pIconTitle)
{
    LOGFONT lf;
    // Zeroing leaves every field the fallback does not set at 0, including the rest of the face
    // name.
    memset(&lf, 0, sizeof(lf));
    if (pIconTitle == NULL)
    {
        lf.lfHeight = -11;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, "System");
        return lf;
    }
    lf = *pIconTitle;
    // For example, an icon-title height of -12 becomes -13 and 12 becomes 13.
    if (lf.lfHeight < 0)
        lf.lfHeight -= 1;
    else if (lf.lfHeight > 0)
        lf.lfHeight += 1;
    return lf;
}

void CreateDialogFont()
{
    // CFont takes a new handle only when empty, so a repeated call frees the old one first.
    if (g_fontUI.GetSafeHandle() != NULL)
        g_fontUI.DeleteObject();
    LOGFONT lfIconTitle;
    BOOL bHave = SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIconTitle), &lfIconTitle, 0);
    // When the call fails, lfIconTitle is never filled, so the fallback is used instead.
    LOGFONT lf = MakeDialogLogFont(bHave ? &lfIconTitle : NULL);
    g_fontUI.CreateFontIndirect(&lf);
}
