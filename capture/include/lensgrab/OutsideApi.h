// The outside libraries the capture pipeline calls, by ordinal: the codec, the converter, the renderer.
#pragma once

#include <windows.h>

#include "Chromashift.h"
#include "Paintwell.h"
#include "Squeezel.h"

namespace lensgrab
{

// A missing library or function leaves its pointer NULL: the step that needs it fails (or, for the
// preview, is left out).
struct OutsideApi
{
    PFN_SqueezelGetVersion pfnGetVersion;
    PFN_SqueezelSetOption pfnSetOption;
    PFN_SqueezelGetCodecInfo pfnGetCodecInfo;
    PFN_SqueezelOpenEncoder pfnOpenEncoder;
    PFN_SqueezelEncodeFrame pfnEncodeFrame;
    PFN_SqueezelCloseEncoder pfnCloseEncoder;
    PFN_ChromashiftCreate pfnCreateConverter;
    PFN_PaintwellPrepare pfnPreparePreview;
    PFN_PaintwellDraw pfnDrawPreview;
};

// The functions in use: loaded at first use from Squeezel.dll, Chromashift.dll and Paintwell.dll in the
// capture library's own directory (never through the search path), unless a test replaced them.
const OutsideApi& Outside();
// Test seam: the given table instead of the libraries (copied); NULL goes back to the libraries.
void SetOutsideApi(const OutsideApi* pApi);

} // namespace lensgrab
