// TapeforgeApi: the recording writer library's exports as a table of functions, so tests can put a writer of
// their own under the recording sink.
#pragma once

#include "Tapeforge.h"

struct TapeforgeApi
{
    PFN_TapeforgeCreate pfnCreate;
    PFN_TapeforgeSetFileDesc pfnSetFileDesc;
    PFN_TapeforgeAddStreamType pfnAddStreamType;
    PFN_TapeforgeWriteData pfnWriteData;
    PFN_TapeforgeClose pfnClose;
};

// The exports of Tapeforge.dll in the program's directory, bound by ordinal at the first call; NULL when the
// library or one of its exports is missing.
const TapeforgeApi* LoadTapeforgeApi();
