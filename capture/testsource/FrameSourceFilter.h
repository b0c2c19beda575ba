// CFrameSourceFilter: a capture source of our own (one output pin) for running the capture graph under Wine.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

#include "FrameSourcePin.h"

// The class id under which the test source is registered in the process.
extern const CLSID CLSID_SuiteFrameSource;

class CFrameSourceFilter : public IBaseFilter
{
public:
    explicit CFrameSourceFilter(const std::vector<SourceFormat>& formats);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPersist, IMediaFilter
    STDMETHODIMP GetClassID(CLSID* pClassID) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;

    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    bool IsStopped() const { return m_state == State_Stopped; }
    LONG FramesSent() const { return m_pin.FramesSent(); }
    // Filters of this class alive in the process: a graph that released everything leaves none.
    static LONG LiveCount() { return s_lLive; }
    // The filter behind an interface pointer, when it is one of ours (else NULL; no reference added).
    static CFrameSourceFilter* FromUnknown(IUnknown* pUnk);

private:
    virtual ~CFrameSourceFilter();

    LONG m_lRef;
    CRITICAL_SECTION m_cs;
    FILTER_STATE m_state;
    IReferenceClock* m_pClock;
    IFilterGraph* m_pGraph; // not held: the graph holds the filter
    WCHAR m_szName[MAX_FILTER_NAME];
    CFrameSourcePin m_pin;
    static LONG s_lLive;
};
