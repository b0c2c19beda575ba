// CAutoObject: IUnknown and IDispatch of the stand-in's objects, the call journal and injected faults.
#include "AutoObject.h"

#include <stdio.h>

#include "OfficeAuto.h"

namespace
{
// Counts objects constructed but not yet destroyed; it is changed with interlocked calls and read
// by LiveObjects.
LONG g_nLiveObjects = 0;

std::string EnvValue(const char* pszName)
{
    char sz[2048];
    DWORD n = GetEnvironmentVariableA(pszName, sz, sizeof sz);
    // A zero return means the variable is unset, and a return of at least the buffer size means
    // the value did not fit; both give an empty string.
    return n > 0 && n < sizeof sz ? std::string(sz) : std::string();
}

std::string Narrow(BSTR bstr)
{
    int nLen = bstr != NULL ? (int)SysStringLen(bstr) : 0;
    if (nLen == 0)
        return std::string();
    // Two passes: the first call only measures the ANSI length and the second fills the string;
    // the explicit length means no terminator is copied.
    int nBytes = WideCharToMultiByte(CP_ACP, 0, bstr, nLen, NULL, 0, NULL, NULL);
    std::string str(nBytes, '\0');
    WideCharToMultiByte(CP_ACP, 0, bstr, nLen, &str[0], nBytes, NULL, NULL);
    return str;
}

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
        // Omitted optional arguments arrive as this error code and are journaled as "missing"
        // rather than as an error.
        if (v.scode == DISP_E_PARAMNOTFOUND)
            return "missing";
        snprintf(sz, sizeof sz, "ERROR:0x%08lX", (unsigned long)v.scode);
        return sz;
    case VT_BSTR:
        return "BSTR:" + Narrow(v.bstrVal);
    case VT_EMPTY:
        return "EMPTY";
    default:
        snprintf(sz, sizeof sz, "VT%u", v.vt);
        return sz;
    }
}
} // namespace

CAutoArgs::CAutoArgs(DISPPARAMS* pParams)
{
    // rgvarg holds the arguments last first; a named property-put value stays where it is.
    for (UINT i = pParams->cArgs; i-- > 0;)
    {
        const VARIANT* pArg = &pParams->rgvarg[i];
        // By-reference variant arguments are unwrapped one level so the accessors see the value;
        // the pointers point into pParams, so the object must not outlive it.
        if (pArg->vt == (VT_BYREF | VT_VARIANT) && pArg->pvarVal != NULL)
            pArg = pArg->pvarVal;
        m_args.push_back(pArg);
    }
}

BOOL CAutoArgs::IsMissing(size_t i) const
{
    // An index past the end, an omitted optional argument and an empty variant all count as
    // missing, so the accessors fall back to their defaults.
    return i >= m_args.size() || (m_args[i]->vt == VT_ERROR && m_args[i]->scode == DISP_E_PARAMNOTFOUND) ||
           m_args[i]->vt == VT_EMPTY;
}

long CAutoArgs::Long(size_t i, long nDefault) const
{
    if (IsMissing(i))
        return nDefault;
    VARIANT v;
    VariantInit(&v);
    // A failed conversion also yields the default, for example the text "abc" asked for as a long;
    // a VT_I4 result holds nothing to free.
    if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(m_args[i]), 0, VT_I4)))
        return nDefault;
    return v.lVal;
}

double CAutoArgs::Double(size_t i, double dDefault) const
{
    if (IsMissing(i))
        return dDefault;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(m_args[i]), 0, VT_R8)))
        return dDefault;
    return v.dblVal;
}

std::string CAutoArgs::String(size_t i) const
{
    if (IsMissing(i))
        return std::string();
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(m_args[i]), 0, VT_BSTR)))
        return std::string();
    std::string str = Narrow(v.bstrVal);
    // Converting to a BSTR allocates a string, which must be freed after narrowing.
    VariantClear(&v);
    return str;
}

std::string CAutoArgs::Describe() const
{
    std::string str;
    for (size_t i = 0; i < m_args.size(); i++)
        str += (i > 0 ? "," : "") + DescribeArgument(*m_args[i]);
    return str;
}

// The count starts at 1, so the creator holds the first reference and releases it like any other.
CAutoObject::CAutoObject(const std::string& strName, std::shared_ptr<CDocumentModel> pModel)
    : m_strName(strName), m_pModel(pModel), m_nRef(1)
{
    InterlockedIncrement(&g_nLiveObjects);
}

CAutoObject::~CAutoObject()
{
    InterlockedDecrement(&g_nLiveObjects);
}

LONG CAutoObject::LiveObjects()
{
    return g_nLiveObjects;
}

void CAutoObject::Journal(const std::string& strLine)
{
    // The path is read on every call, so the journal can be turned on or off while running; each
    // line is appended and the file is closed again right away.
    std::string strFile = EnvValue(OFFICEAUTO_JOURNAL_ENV);
    if (strFile.empty())
        return;
    FILE* pFile = fopen(strFile.c_str(), "a");
    if (pFile == NULL)
        return;
    fprintf(pFile, "%s\n", strLine.c_str());
    fclose(pFile);
}

BOOL CAutoObject::HasFault(const std::string& strEntry)
{
    // Wrapping the list and the entry in commas matches whole entries only: with "throw:A.B,x",
    // the entry "throw:A.B" matches but "throw:A" does not.
    std::string strFaults = "," + EnvValue(OFFICEAUTO_FAULT_ENV) + ",";
    return strFaults.find("," + strEntry + ",") != std::string::npos;
}

HRESULT STDMETHODCALLTYPE CAutoObject::QueryInterface(REFIID riid, void** ppv)
{
    // Both interfaces return the same pointer, and each successful query adds a reference the
    // caller must release.
    if (riid == IID_IUnknown || riid == IID_IDispatch)
    {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CAutoObject::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRef);
}

ULONG STDMETHODCALLTYPE CAutoObject::Release()
{
    LONG n = InterlockedDecrement(&m_nRef);
    if (n == 0)
        delete this;
    // Returns the local count because the object may already be deleted.
    return (ULONG)n;
}

HRESULT STDMETHODCALLTYPE CAutoObject::GetTypeInfoCount(UINT* pctinfo)
{
    *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAutoObject::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAutoObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // Names cannot be resolved, so callers must invoke members by DISPID.
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE CAutoObject::Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams,
                                              VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT*)
{
    if (pParams == NULL)
        return E_INVALIDARG;
    BOOL bPut = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const char* pszMember = MemberName(dispid, bPut);
    if (pszMember == NULL)
        return DISP_E_MEMBERNOTFOUND;
    CAutoArgs args(pParams);
    std::string strCall = m_strName + "." + pszMember;
    // The call is journaled before the fault check, so failed calls appear too:
    // "Name.Member(args)" for calls and "Name.Member=args" for puts.
    Journal(strCall + (bPut ? "=" : "(") + args.Describe() + (bPut ? "" : ")"));
    if (m_pModel)
        m_pModel->Delay();
    // An injected "throw:Name.Member" fault fails the call without running Member.
    HRESULT hr = HasFault("throw:" + strCall) ? E_FAIL : S_OK;
    VARIANT result;
    VariantInit(&result);
    if (SUCCEEDED(hr))
        hr = Member(dispid, bPut, args, &result);
    if (FAILED(hr))
    {
        // Any partial result is freed, and the failure reaches the caller as DISP_E_EXCEPTION with
        // the exception details filled in when a buffer was given.
        VariantClear(&result);
        Journal(strCall + " failed");
        if (pExcepInfo != NULL)
        {
            memset(pExcepInfo, 0, sizeof(*pExcepInfo));
            pExcepInfo->wCode = 1004;
            pExcepInfo->bstrSource = SysAllocString(L"OfficeAuto");
            pExcepInfo->bstrDescription = SysAllocString(L"The call failed");
        }
        return DISP_E_EXCEPTION;
    }
    // The result is handed to the caller without copying; if no slot was given, it is freed here.
    if (pResult != NULL)
        *pResult = result;
    else
        VariantClear(&result);
    return S_OK;
}

void CAutoObject::SetLong(VARIANT* pResult, long nValue)
{
    pResult->vt = VT_I4;
    pResult->lVal = nValue;
}

void CAutoObject::SetObject(VARIANT* pResult, CAutoObject* pObject)
{
    pResult->vt = VT_DISPATCH;
    // No AddRef is made here, so the reference passed in becomes the result's.
    pResult->pdispVal = pObject;
}
