// The stream engine's function table: bound from Flumecast.dll by ordinal once, or replaced by a test.
#include "FlumecastApi.h"

namespace
{
// When set, GetFlumecastApi returns this table instead of the one bound from the DLL;
// SetFlumecastApi(nullptr) goes back to the DLL table.
const FlumecastApi* g_pOverride = nullptr;

template <class T> bool Bind(HMODULE h, T& pfn, int nOrdinal)
{
    // The ordinal becomes a resource-style name for GetProcAddress, and the result is cast through
    // a plain function pointer so that the conversion to T is between function pointer types.
    pfn = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal))));
    return pfn != nullptr;
}

FlumecastApi LoadFromDll()
{
    FlumecastApi api = {};
    HMODULE h = LoadLibraryA("Flumecast.dll");
    if (h == NULL)
        return api;
    // The && chain stops at the first ordinal that is missing, so the later pointers are never
    // bound.
    const bool bAll = Bind(h, api.pfnCreate, FLUMECAST_ORD_CREATE) && Bind(h, api.pfnDestroy, FLUMECAST_ORD_DESTROY) &&
                      Bind(h, api.pfnConnect, FLUMECAST_ORD_CONNECT) &&
                      Bind(h, api.pfnDisconnect, FLUMECAST_ORD_DISCONNECT) &&
                      Bind(h, api.pfnSubscribe, FLUMECAST_ORD_SUBSCRIBE) &&
                      Bind(h, api.pfnOpenFile, FLUMECAST_ORD_OPEN_FILE) &&
                      Bind(h, api.pfnCloseFile, FLUMECAST_ORD_CLOSE_FILE) &&
                      Bind(h, api.pfnControl, FLUMECAST_ORD_CONTROL) &&
                      Bind(h, api.pfnStartOutput, FLUMECAST_ORD_START_OUTPUT) &&
                      Bind(h, api.pfnStopOutput, FLUMECAST_ORD_STOP_OUTPUT) &&
                      Bind(h, api.pfnUpdateOutput, FLUMECAST_ORD_UPDATE_OUTPUT) &&
                      Bind(h, api.pfnSetRecordSink, FLUMECAST_ORD_SET_RECORD_SINK) &&
                      Bind(h, api.pfnSetQuality, FLUMECAST_ORD_SET_QUALITY) &&
                      Bind(h, api.pfnResize, FLUMECAST_ORD_RESIZE);
    // A partly bound table is reset to all nulls, so callers get either every pointer or none.
    if (!bAll)
        api = FlumecastApi();
    return api;
}
} // namespace

const FlumecastApi& GetFlumecastApi()
{
    // This static is initialised once, on the first call, and the DLL is loaded then even if an
    // override is already set.
    static const FlumecastApi s_dll = LoadFromDll();
    return g_pOverride != nullptr ? *g_pOverride : s_dll;
}

void SetFlumecastApi(const FlumecastApi* pApi)
{
    // Only the pointer is kept, so the table it points to must stay valid for as long as it is
    // set.
    g_pOverride = pApi;
}
