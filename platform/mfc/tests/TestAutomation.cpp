// The test automation server: an IDispatch written against the raw COM interfaces (no MFC), with its
// class factory and the in-process server exports.
#define MFC_TEST_AUTOMATION_BUILD
#include "TestAutomation.h"

#include <ole2.h>
#include <oleauto.h>
#include <stdio.h>

#include <string>

namespace
{
// g_nObjects counts live automation objects, and g_nLocks counts LockServer calls; DllCanUnloadNow
// reads both.
LONG g_nObjects = 0;
LONG g_nLocks = 0;

// The CLSID text is parsed on the first call and the result cached for later calls.
const CLSID& TestClsid()
{
    static CLSID clsid;
    static bool bDone = false;
    if (!bDone)
    {
        // Concatenating with L"" turns the narrow macro into a wide literal.
        CLSIDFromString(L"" TEST_AUTOMATION_CLSID, &clsid);
        bDone = true;
    }
    return clsid;
}

// The length comes from the BSTR's own count rather than a terminator, so NULL and empty both give
// "". The first WideCharToMultiByte call measures and the second converts into the sized string.
std::string Narrow(BSTR bstr)
{
    int nLen = bstr != NULL ? (int)SysStringLen(bstr) : 0;
    if (nLen == 0)
        return std::string();
    int nBytes = WideCharToMultiByte(CP_ACP, 0, bstr, nLen, NULL, 0, NULL, NULL);
    std::string str(nBytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, bstr, nLen, &str[0], nBytes, NULL, NULL);
    return str;
}

// The target length is measured first. SysAllocStringLen(NULL, n) allocates n characters plus a
// terminator, and the second call fills them. The caller owns the returned BSTR.
BSTR Wide(const std::string& str)
{
    int nWide = MultiByteToWideChar(CP_ACP, 0, str.c_str(), (int)str.size(), NULL, 0);
    BSTR bstr = SysAllocStringLen(NULL, nWide);
    MultiByteToWideChar(CP_ACP, 0, str.c_str(), (int)str.size(), bstr, nWide);
    return bstr;
}

// One argument as "TYPE:value".
std::string DescribeArgument(const VARIANT& v)
{
    char sz[64];
    switch (v.vt)
    {
    case VT_I2:
        snprintf(sz, sizeof sz, "I2:%d", v.iVal);
        return sz;
    case VT_I4:
        snprintf(sz, sizeof sz, "I4:%ld", (long)v.lVal);
        return sz;
    case VT_UI1:
        snprintf(sz, sizeof sz, "UI1:%u", v.bVal);
        return sz;
    case VT_R4:
        snprintf(sz, sizeof sz, "R4:%g", v.fltVal);
        return sz;
    case VT_R8:
        snprintf(sz, sizeof sz, "R8:%g", v.dblVal);
        return sz;
    case VT_BOOL:
        snprintf(sz, sizeof sz, "BOOL:%d", v.boolVal);
        return sz;
    case VT_ERROR:
        // A VT_ERROR argument holding DISP_E_PARAMNOTFOUND marks an omitted optional argument, so
        // it is reported as "missing".
        if (v.scode == DISP_E_PARAMNOTFOUND)
            return "missing";
        snprintf(sz, sizeof sz, "ERROR:0x%08lX", (unsigned long)v.scode);
        return sz;
    case VT_BSTR:
        return "BSTR:" + Narrow(v.bstrVal);
    case VT_DISPATCH:
        return v.pdispVal != NULL ? "DISPATCH" : "DISPATCH:null";
    case VT_EMPTY:
        return "EMPTY";
    case VT_BYREF | VT_I4:
        snprintf(sz, sizeof sz, "PI4:%ld", (long)*v.plVal);
        return sz;
    case VT_BYREF | VT_VARIANT:
        // By-reference variants are followed and described recursively under the "PVARIANT:"
        // prefix.
        return "PVARIANT:" + DescribeArgument(*v.pvarVal);
    default:
        // Any other type is shown by its number, for example "VT7" for VT_DATE.
        snprintf(sz, sizeof sz, "VT%u", v.vt);
        return sz;
    }
}

// This is the deferred fill-in for Fail(2): EXCEPINFO comes back with only this callback set, and
// the caller runs it to get the description and scode.
HRESULT STDMETHODCALLTYPE FillInLater(EXCEPINFO* pExcepInfo)
{
    pExcepInfo->bstrDescription = SysAllocString(L"Filled in late");
    pExcepInfo->scode = E_ACCESSDENIED;
    return S_OK;
}

class CAutomationObject : public IDispatch
{
public:
    // The creator holds the first reference, and the global object count goes up for the object's
    // lifetime.
    explicit CAutomationObject(const char* pszName) : m_nRef(1), m_strName(pszName)
    {
        InterlockedIncrement(&g_nObjects);
    }
    virtual ~CAutomationObject() { InterlockedDecrement(&g_nObjects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch)
        {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&m_nRef); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG n = InterlockedDecrement(&m_nRef);
        if (n == 0)
            delete this;
        // The object deletes itself when the count reaches 0, after which it must not be touched.
        return (ULONG)n;
    }
    // No type information is offered, and every name is rejected, so callers must use the dispids
    // directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams,
                                     VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    // The value of a property put: the one argument, named DISPID_PROPERTYPUT as every caller must.
    static HRESULT PutValue(DISPPARAMS* pParams, VARTYPE vt, VARIANT* pValue)
    {
        // A put must carry exactly one argument, named DISPID_PROPERTYPUT. VariantChangeType then
        // coerces it, for example a VT_I2 5 into a VT_I4 5 for Count.
        if (pParams->cArgs != 1 || pParams->cNamedArgs != 1 || pParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        return VariantChangeType(pValue, &pParams->rgvarg[0], 0, vt);
    }

    LONG m_nRef;
    std::string m_strName;
    // Count starts at 0, and Visible starts true.
    long m_nCount = 0;
    VARIANT_BOOL m_bVisible = VARIANT_TRUE;
};

HRESULT CAutomationObject::Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams,
                                  VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    bool bGet = (wFlags & DISPATCH_PROPERTYGET) != 0;
    bool bPut = (wFlags & DISPATCH_PROPERTYPUT) != 0;
    bool bMethod = (wFlags & DISPATCH_METHOD) != 0;
    // Named arguments are accepted only for property puts, where PutValue requires the
    // DISPID_PROPERTYPUT name.
    if (!bPut && pParams->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    VARIANT value;
    VariantInit(&value);
    switch (dispid)
    {
    case dispidName:
        if (bPut)
        {
            HRESULT hr = PutValue(pParams, VT_BSTR, &value);
            if (SUCCEEDED(hr))
                m_strName = Narrow(value.bstrVal);
            // This frees the coerced BSTR copy; the I4 and BOOL puts hold nothing that needs
            // freeing.
            VariantClear(&value);
            return hr;
        }
        // A get without a result variant falls through to DISP_E_MEMBERNOTFOUND.
        if (bGet && pResult != NULL)
        {
            pResult->vt = VT_BSTR;
            pResult->bstrVal = Wide(m_strName);
            return S_OK;
        }
        break;
    case dispidCount:
        if (bPut)
        {
            HRESULT hr = PutValue(pParams, VT_I4, &value);
            if (SUCCEEDED(hr))
                m_nCount = value.lVal;
            return hr;
        }
        if (bGet && pResult != NULL)
        {
            pResult->vt = VT_I4;
            pResult->lVal = m_nCount;
            return S_OK;
        }
        break;
    case dispidVisible:
        if (bPut)
        {
            HRESULT hr = PutValue(pParams, VT_BOOL, &value);
            if (SUCCEEDED(hr))
                m_bVisible = value.boolVal;
            return hr;
        }
        if (bGet && pResult != NULL)
        {
            pResult->vt = VT_BOOL;
            pResult->boolVal = m_bVisible;
            return S_OK;
        }
        break;
    case dispidDescribe:
        if (bMethod)
        {
            std::string str;
            // rgvarg stores arguments last to first, so index cArgs-1-i visits them in call order.
            // For example, Describe(1, "x") yields "I4:1,BSTR:x".
            for (UINT i = 0; i < pParams->cArgs; i++)
                str += (i > 0 ? "," : "") + DescribeArgument(pParams->rgvarg[pParams->cArgs - 1 - i]);
            if (pResult != NULL)
            {
                pResult->vt = VT_BSTR;
                pResult->bstrVal = Wide(str);
            }
            return S_OK;
        }
        break;
    case dispidFail:
        if (bMethod)
        {
            if (pParams->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            // A value that cannot become an integer is reported as a type mismatch at argument 0.
            HRESULT hr = VariantChangeType(&value, &pParams->rgvarg[0], 0, VT_I4);
            if (FAILED(hr))
            {
                if (puArgErr != NULL)
                    *puArgErr = 0;
                return DISP_E_TYPEMISMATCH;
            }
            // Only codes 1 and 2 raise an exception, and only when the caller supplied an
            // EXCEPINFO; every other case gives E_FAIL.
            if (pExcepInfo == NULL || (value.lVal != 1 && value.lVal != 2))
                return E_FAIL;
            // Zeroing the structure leaves unused fields null and keeps scode at 0 for code 1,
            // which sets wCode instead.
            memset(pExcepInfo, 0, sizeof(*pExcepInfo));
            pExcepInfo->bstrSource = SysAllocString(L"" TEST_AUTOMATION_PROGID);
            if (value.lVal == 1)
            {
                pExcepInfo->wCode = 1001;
                pExcepInfo->bstrDescription = SysAllocString(L"Scripted failure");
                pExcepInfo->bstrHelpFile = SysAllocString(L"automation.hlp");
                pExcepInfo->dwHelpContext = 77;
            }
            else
                pExcepInfo->pfnDeferredFillIn = FillInLater;
            // For both codes, the caller learns the details from pExcepInfo.
            return DISP_E_EXCEPTION;
        }
        break;
    case dispidChild:
        if (bGet && pResult != NULL)
        {
            pResult->vt = VT_DISPATCH;
            // The new child starts with one reference, which passes to the caller through pResult.
            pResult->pdispVal = new CAutomationObject("child");
            return S_OK;
        }
        break;
    case dispidWidth:
        if (bGet && pResult != NULL)
        {
            pResult->vt = VT_R4;
            pResult->fltVal = 720.75f;
            return S_OK;
        }
        break;
    case dispidTwice:
        if (bMethod)
        {
            if (pParams->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            // The argument must be a by-reference I4, which is doubled in the caller's own
            // storage, for example 21 becomes 42.
            if (pParams->rgvarg[0].vt != (VT_BYREF | VT_I4))
                return DISP_E_TYPEMISMATCH;
            *pParams->rgvarg[0].plVal *= 2;
            return S_OK;
        }
        break;
    }
    // This covers an unknown dispid and a known one called with flags it does not support.
    return DISP_E_MEMBERNOTFOUND;
}

class CClassFactory : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
        {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The factory is a global object, so its reference counting does nothing and it is never
    // deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override
    {
        *ppv = NULL;
        if (pOuter != NULL)
            return CLASS_E_NOAGGREGATION;
        CAutomationObject* pObject = new CAutomationObject("automation");
        // QueryInterface adds the caller's reference and Release drops the constructor's, so on
        // success only the caller's reference remains; on failure the object deletes itself.
        HRESULT hr = pObject->QueryInterface(riid, ppv);
        pObject->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL bLock) override
    {
        if (bLock)
            InterlockedIncrement(&g_nLocks);
        else
            InterlockedDecrement(&g_nLocks);
        return S_OK;
    }
};

CClassFactory g_factory;
} // namespace

// Tests read this count to check that every object they received was released.
TEST_AUTOMATION_API LONG TestAutomationLiveObjects()
{
    return g_nObjects;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    // Only the test CLSID is served; the factory is returned through its own QueryInterface.
    if (rclsid != TestClsid())
    {
        *ppv = NULL;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return g_factory.QueryInterface(riid, ppv);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // The DLL may unload only when no objects are alive and no LockServer locks are held.
    return g_nObjects == 0 && g_nLocks == 0 ? S_OK : S_FALSE;
}
