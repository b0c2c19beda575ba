// CCrossbarRouter: the selectable inputs in front of a capture filter's analog video input, through every
// crossbar upstream of it, and the routing of one of them.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

namespace lensgrab
{

class CCrossbarRouter
{
public:
    // Walks the crossbars upstream of the analog video input pin (which it does not keep).
    explicit CCrossbarRouter(IPin* pAnalogIn);
    ~CCrossbarRouter();

    int GetInputCount() const { return (int)m_entries.size(); }
    // The entry's physical connector type, or -1.
    long GetInputType(int n) const;
    // The text of the entry's connector type, cut to the buffer; FALSE for no such entry.
    BOOL GetInputName(int n, char* pszName, int nSize) const;
    // Sets every crossbar switch along the entry; FALSE when one refuses.
    BOOL Route(int n);

    // The text of a physical connector type ("Unknown" for any other).
    static const char* ConnectorName(long lType);

private:
    CCrossbarRouter(const CCrossbarRouter&) = delete;
    CCrossbarRouter& operator=(const CCrossbarRouter&) = delete;

    struct Hop
    {
        IAMCrossbar* pCrossbar; // a reference held by the router
        long lOut;
        long lIn;
    };
    struct Entry
    {
        std::vector<Hop> hops; // the crossbar nearest the capture filter last
        long lType;
    };
    // Adds the routes that reach pIn (an input pin fed by a crossbar's output), through earlier hops.
    void Walk(IPin* pIn, const std::vector<Hop>& downstream, int nDepth);

    std::vector<Entry> m_entries;
};

} // namespace lensgrab
