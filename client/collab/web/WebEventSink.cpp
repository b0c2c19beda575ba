// CWebEventSink: reference counting and the one dispatch member of the page error handler.
#include "WebEventSink.h"

#include <new>

// The sink starts with no references; whoever receives it from CreateWebEventSink must take the
// first one through AddRef or QueryInterface.
CWebEventSink::CWebEventSink(CWebEventSinkTarget* pTarget, Callback pfnCallback, DWORD dwValue)
    : m_pTarget(pTarget), m_pfnCallback(pfnCallback), m_dwValue(dwValue), m_lRefs(0)
{
}

HRESULT STDMETHODCALLTYPE CWebEventSink::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    // IUnknown and IDispatch are answered with the same IDispatch pointer, and each answer counts
    // one reference.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch))
    {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CWebEventSink::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_lRefs);
}

ULONG STDMETHODCALLTYPE CWebEventSink::Release()
{
    const LONG lRefs = InterlockedDecrement(&m_lRefs);
    // The release that brings the count to zero deletes the object, so the sink must not be
    // touched after its last Release.
    if (lRefs == 0)
        delete this;
    return (ULONG)lRefs;
}

HRESULT STDMETHODCALLTYPE CWebEventSink::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CWebEventSink::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CWebEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWebEventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS*,
                                                VARIANT* pVarResult, EXCEPINFO*, UINT*)
{
    // Only DISPID 0 reaches the target: the stored member function is called on the target with
    // the stored value and the result slot, and the arguments are ignored. S_OK is returned
    // whether or not the call happens.
    if (dispIdMember == 0 && m_pTarget != NULL && m_pfnCallback != NULL)
        (m_pTarget->*m_pfnCallback)(m_dwValue, pVarResult);
    return S_OK;
}

CWebEventSink* CreateWebEventSink(CWebEventSinkTarget* pTarget, CWebEventSink::Callback pfnCallback, DWORD dwValue)
{
    // With nothrow new, a failed allocation returns NULL instead of throwing, so callers must
    // check for NULL.
    return new (std::nothrow) CWebEventSink(pTarget, pfnCallback, dwValue);
}
