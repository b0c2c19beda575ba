// CFrameSourceFactory: the class object that creates test capture sources with a given list of formats.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

#include "MediaTypes.h"

class CFrameSourceFactory : public IClassFactory
{
public:
    explicit CFrameSourceFactory(const std::vector<SourceFormat>& formats);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL bLock) override;

private:
    virtual ~CFrameSourceFactory() = default;

    LONG m_lRef;
    std::vector<SourceFormat> m_formats;
};
