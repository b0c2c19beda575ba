// CCrossbarRouter: inputs of the crossbars in front of the capture filter, their names and their routing.
#include "CrossbarRouter.h"

#include <string.h>

#include "DShowUtil.h"

namespace lensgrab
{

namespace
{
// Pairs a physical connector type with the text that ConnectorName returns for it.
struct ConnectorText
{
    long lType;
    const char* pszText;
};
// ConnectorName searches this table in order, and any type not listed gets "Unknown". Every type
// from 4096 (0x1000) up is an audio connector here, and Walk skips those.
const ConnectorText CONNECTORS[] = {
    {1, "Video Tuner"},         {2, "Video Composite"},      {3, "Video SVideo"},        {4, "Video RGB"},
    {5, "Video YRYBY"},         {6, "Video SerialDigital"},  {7, "Video ParallelDigital"}, {8, "Video SCSI"},
    {9, "Video AUX"},           {10, "Video 1394"},          {11, "Video USB"},          {12, "Video Decoder"},
    {13, "Video Encoder"},      {4096, "Audio Tuner"},       {4097, "Audio Line"},       {4098, "Audio Mic"},
    {4099, "Audio AESDigital"}, {4100, "Audio SPDIFDigital"}, {4101, "Audio SCSI"},       {4102, "Audio AUX"},
    {4103, "Audio 1394"},       {4104, "Audio USB"},         {4105, "Audio Decoder"},
};
const int MAX_DEPTH = 4; // crossbars in a row; more means a loop

// The index of a crossbar pin among the pins of its direction, as IAMCrossbar counts them.
long CrossbarIndexOf(IBaseFilter* pFilter, IPin* pPin, PIN_DIRECTION dir)
{
    // GetPin counts pins from 1 while IAMCrossbar counts from 0, hence the +1. For example, the
    // third output pin is GetPin(..., 3) and matches at i = 2. The search ends with -1 once GetPin
    // runs out of pins.
    for (long i = 0;; i++)
    {
        IPin* p = GetPin(pFilter, dir, (int)i + 1);
        if (!p)
            return -1;
        // The pins are compared by interface pointer. The reference is dropped before returning,
        // so the index carries no reference with it.
        bool bSame = p == pPin;
        p->Release();
        if (bSame)
            return i;
    }
}
} // namespace

CCrossbarRouter::CCrossbarRouter(IPin* pAnalogIn)
{
    // All entries are found here, once. The walk starts at depth 0 with no downstream hops.
    Walk(pAnalogIn, std::vector<Hop>(), 0);
}

CCrossbarRouter::~CCrossbarRouter()
{
    // Each entry holds its own reference to every crossbar in its hops, taken in Walk. That is why
    // every hop of every entry is released, even when entries share a crossbar.
    for (Entry& e : m_entries)
        for (Hop& h : e.hops)
            SafeRelease(h.pCrossbar);
}

void CCrossbarRouter::Walk(IPin* pIn, const std::vector<Hop>& downstream, int nDepth)
{
    IPin* pOut = NULL;
    // Gives no entries when the pin is missing or unconnected, or when the depth limit is reached.
    // The MAX_DEPTH check is what ends a loop of crossbars.
    if (!pIn || nDepth >= MAX_DEPTH || FAILED(pIn->ConnectedTo(&pOut)) || !pOut)
        return;
    IBaseFilter* pFilter = FilterOfPin(pOut);
    IAMCrossbar* pCrossbar = NULL;
    if (pFilter)
        pFilter->QueryInterface(IID_IAMCrossbar, reinterpret_cast<void**>(&pCrossbar));
    // This is the crossbar's own number for the output that feeds pIn. It is -1 when the upstream
    // filter is not a crossbar, and then nothing is added.
    long lOut = pCrossbar ? CrossbarIndexOf(pFilter, pOut, PINDIR_OUTPUT) : -1;
    long lOutputs = 0, lInputs = 0;
    if (pCrossbar && lOut >= 0 && SUCCEEDED(pCrossbar->get_PinCounts(&lOutputs, &lInputs)))
    {
        for (long lIn = 0; lIn < lInputs; lIn++)
        {
            long lRelated = 0, lType = 0;
            // Only inputs that this output can switch to, and that are video connectors, become
            // routes.
            if (pCrossbar->CanRoute(lOut, lIn) != S_OK ||
                FAILED(pCrossbar->get_CrossbarPinInfo(TRUE, lIn, &lRelated, &lType)) || lType >= 0x1000)
                continue;
            std::vector<Hop> hops;
            // The new hop comes first, followed by copies of the downstream hops, so the crossbar
            // nearest the capture filter stays last. Each copy takes its own reference.
            pCrossbar->AddRef();
            hops.push_back({pCrossbar, lOut, lIn});
            for (const Hop& h : downstream)
            {
                h.pCrossbar->AddRef();
                hops.push_back(h);
            }
            // An input fed by another crossbar offers that crossbar's inputs instead.
            size_t nBefore = m_entries.size();
            // Input lIn is pin lIn + 1, with the same offset as in CrossbarIndexOf. If the
            // recursion adds entries, those longer routes replace this input and the references in
            // hops are dropped. Otherwise this input becomes an entry that keeps them.
            IPin* pUpIn = GetPin(pFilter, PINDIR_INPUT, (int)lIn + 1);
            Walk(pUpIn, hops, nDepth + 1);
            SafeRelease(pUpIn);
            if (m_entries.size() == nBefore)
                m_entries.push_back({hops, lType});
            else
                for (Hop& h : hops)
                    SafeRelease(h.pCrossbar);
        }
    }
    SafeRelease(pCrossbar);
    SafeRelease(pFilter);
    pOut->Release();
}

long CCrossbarRouter::GetInputType(int n) const
{
    // Gives -1 for an index out of range, so callers can probe without checking the count.
    return n >= 0 && n < (int)m_entries.size() ? m_entries[n].lType : -1;
}

const char* CCrossbarRouter::ConnectorName(long lType)
{
    for (const ConnectorText& c : CONNECTORS)
        if (c.lType == lType)
            return c.pszText;
    return "Unknown";
}

BOOL CCrossbarRouter::GetInputName(int n, char* pszName, int nSize) const
{
    if (n < 0 || n >= (int)m_entries.size() || !pszName || nSize <= 0)
        return FALSE;
    // lstrcpynA copies at most nSize - 1 characters and always writes the terminator.
    lstrcpynA(pszName, ConnectorName(m_entries[n].lType), nSize);
    return TRUE;
}

BOOL CCrossbarRouter::Route(int n)
{
    if (n < 0 || n >= (int)m_entries.size())
        return FALSE;
    // Switches from the farthest crossbar to the one at the capture filter. It stops at the first
    // refusal, and the switches already set stay as they are.
    for (Hop& h : m_entries[n].hops)
        if (FAILED(h.pCrossbar->Route(h.lOut, h.lIn)))
            return FALSE;
    return TRUE;
}

} // namespace lensgrab
