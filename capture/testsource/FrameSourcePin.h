// CFrameSourcePin: the output pin of the test capture source: formats through IAMStreamConfig, its capture
// category through IKsPropertySet, allocator negotiation through IMemInputPin, and a thread that sends frames.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

#include "MediaTypes.h"

class CFrameSourceFilter;

class CFrameSourcePin : public IPin, public IAMStreamConfig, public IKsPropertySet
{
public:
    CFrameSourcePin(CFrameSourceFilter* pFilter, const std::vector<SourceFormat>& formats);
    virtual ~CFrameSourcePin();

    // IUnknown: the pin lives as long as its filter and counts on it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPin
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** ppPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** ppmt) override;
    STDMETHODIMP GetNumberOfCapabilities(int* piCount, int* piSize) override;
    STDMETHODIMP GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC) override;

    // IKsPropertySet
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // Called by the filter on its state changes.
    HRESULT Activate();   // stopped -> paused: commits the allocator
    HRESULT StartSending();  // -> running: starts the sending thread
    void PauseSending();  // running -> paused: no more frames
    void Deactivate();    // -> stopped: stops the thread and decommits the allocator

    LONG FramesSent() const { return m_lFramesSent; }

private:
    // Index of the offered format that pmt matches (subtype, size, bit count), or -1.
    int MatchFormat(const AM_MEDIA_TYPE& mt) const;
    // The types offered for a connection: the format set through IAMStreamConfig, else every format.
    std::vector<AM_MEDIA_TYPE> OfferedTypes() const;
    HRESULT TryConnection(IPin* pReceivePin, const AM_MEDIA_TYPE& mt);
    HRESULT DecideAllocator(IMemInputPin* pInput, const AM_MEDIA_TYPE& mt);
    void ReleaseConnection();
    static DWORD WINAPI SendThread(LPVOID pParam);
    void SendFrames();

    CFrameSourceFilter* m_pFilter;
    std::vector<SourceFormat> m_formats;
    int m_nSetFormat;              // index chosen through SetFormat, -1 for none
    REFERENCE_TIME m_rtSetInterval;

    CRITICAL_SECTION m_cs;
    IPin* m_pConnected;
    IMemInputPin* m_pInput;
    IMemAllocator* m_pAllocator;
    AM_MEDIA_TYPE m_mtConnected;

    HANDLE m_hThread;
    HANDLE m_hStopSending;
    volatile LONG m_lSending;
    volatile LONG m_lFramesSent;
};
