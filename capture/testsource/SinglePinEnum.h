// CSinglePinEnum: IEnumPins over the one pin of a filter.
#pragma once

#include <windows.h>
#include <dshow.h>

class CSinglePinEnum : public IEnumPins
{
public:
    explicit CSinglePinEnum(IPin* pPin, ULONG nPos = 0);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override;
    STDMETHODIMP Skip(ULONG cPins) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** ppEnum) override;

private:
    // Private destructor: only Release at zero deletes the object, which releases the held pin.
    virtual ~CSinglePinEnum();

    LONG m_lRef;
    IPin* m_pPin; // held
    // 0 before the pin is returned, 1 after; Reset goes back to 0.
    ULONG m_nPos;
};
