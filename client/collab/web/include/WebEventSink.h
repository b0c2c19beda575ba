// CWebEventSink: a bare IDispatch set as a page's script error handler; calls an optional member of its target.
#pragma once

#include <windows.h>
#include <oaidl.h>

class CWebEventSinkTarget
{
public:
    virtual ~CWebEventSinkTarget() {}
};

class CWebEventSink : public IDispatch
{
public:
    typedef void (CWebEventSinkTarget::*Callback)(DWORD dwValue, VARIANT* pResult);

    CWebEventSink(CWebEventSinkTarget* pTarget, Callback pfnCallback, DWORD dwValue);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    // Member 0 runs the callback on the target (when both are set); every call answers S_OK.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

protected:
    // Only Release ends a sink.
    virtual ~CWebEventSink() {}

private:
    CWebEventSinkTarget* m_pTarget;
    Callback m_pfnCallback;
    DWORD m_dwValue;
    volatile LONG m_lRefs; // starts at 0; the holder's AddRef makes it 1
};

// A new sink on the heap with no reference taken yet.
CWebEventSink* CreateWebEventSink(CWebEventSinkTarget* pTarget, CWebEventSink::Callback pfnCallback, DWORD dwValue);
