// CSinglePinEnum: hands out the one pin, which it holds while it lives.
#include "SinglePinEnum.h"

// The enumerator keeps a reference on the pin from construction until its destructor releases it.
CSinglePinEnum::CSinglePinEnum(IPin* pPin, ULONG nPos) : m_lRef(1), m_pPin(pPin), m_nPos(nPos)
{
    m_pPin->AddRef();
}

CSinglePinEnum::~CSinglePinEnum()
{
    m_pPin->Release();
}

STDMETHODIMP CSinglePinEnum::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumPins)
    {
        *ppv = static_cast<IEnumPins*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSinglePinEnum::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_lRef);
}

STDMETHODIMP_(ULONG) CSinglePinEnum::Release()
{
    LONG l = InterlockedDecrement(&m_lRef);
    if (l == 0)
        delete this;
    return (ULONG)l;
}

STDMETHODIMP CSinglePinEnum::Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched)
{
    if (!ppPins)
        return E_POINTER;
    ULONG n = 0;
    // Position 0 means the pin is still to come and 1 that it was handed out; a request for more
    // than one pin gets at most one and returns S_FALSE.
    if (cPins > 0 && m_nPos == 0)
    {
        ppPins[0] = m_pPin;
        m_pPin->AddRef();
        m_nPos = 1;
        n = 1;
    }
    if (pcFetched)
        *pcFetched = n;
    return n == cPins ? S_OK : S_FALSE;
}

STDMETHODIMP CSinglePinEnum::Skip(ULONG cPins)
{
    if (cPins == 0)
        return S_OK;
    // Skipping exactly the one remaining pin succeeds; any other nonzero count, such as Skip(2) at
    // position 0, moves to the end and returns S_FALSE.
    bool bSkipped = m_nPos == 0 && cPins == 1;
    m_nPos = 1;
    return bSkipped ? S_OK : S_FALSE;
}

STDMETHODIMP CSinglePinEnum::Reset()
{
    m_nPos = 0;
    return S_OK;
}

STDMETHODIMP CSinglePinEnum::Clone(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CSinglePinEnum(m_pPin, m_nPos);
    return S_OK;
}
