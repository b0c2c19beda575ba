// COleDispatchDriver: IDispatch::Invoke with arguments described by VTS_ strings.
#include <afxdisp.h>

#include <vector>

namespace
{
// What InvokeHelperV made for one call: the argument variants (last argument first, as Invoke takes
// them) and the texts it allocated for them.
class CInvokeArgs
{
public:
    explicit CInvokeArgs(size_t nArgs) : m_args(nArgs) {}
    // Texts are freed here, after Invoke has returned or an exception has left the call, so each
    // BSTR lives exactly as long as the call.
    ~CInvokeArgs()
    {
        for (BSTR bstr : m_texts)
            ::SysFreeString(bstr);
    }
    // Copying is deleted because two copies would free the same BSTRs twice.
    CInvokeArgs(const CInvokeArgs&) = delete;
    CInvokeArgs& operator=(const CInvokeArgs&) = delete;

    // Reverses the order: with 3 arguments, Arg(0) is m_args[2] and Arg(2) is m_args[0].
    VARIANT* Arg(size_t nIndex) { return &m_args[m_args.size() - 1 - nIndex]; }
    // NULL when there are no arguments, so Invoke gets no array.
    VARIANT* Data() { return m_args.empty() ? NULL : &m_args[0]; }
    UINT Count() const { return (UINT)m_args.size(); }
    BSTR Keep(BSTR bstr)
    {
        m_texts.push_back(bstr);
        return bstr;
    }

private:
    std::vector<VARIANT> m_args;
    std::vector<BSTR> m_texts;
};

// Reads one argument of type vtByte from the list into pArg.
void ReadArgument(BYTE vtByte, va_list& argList, VARIANT* pArg, CInvokeArgs& args)
{
    ::VariantInit(pArg);
    // A by-reference type passes the caller's pointer unchanged, so the server can write through
    // it.
    if (vtByte & VT_MFCBYREF)
    {
        VARTYPE vtTarget = (VARTYPE)(vtByte & ~VT_MFCBYREF);
        switch (vtTarget)
        {
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_VARIANT:
        case VT_UNKNOWN:
        case VT_UI1:
            pArg->vt = (VARTYPE)(vtTarget | VT_BYREF);
            pArg->byref = va_arg(argList, void*);
            return;
        default:
            AfxThrowOleException(DISP_E_BADVARTYPE);
        }
    }
    pArg->vt = vtByte;
    switch (vtByte)
    {
    case VT_UI1:
        // Types narrower than int arrive promoted to int, and float arrives promoted to double, so
        // those are the types read here.
        pArg->bVal = (BYTE)va_arg(argList, int);
        break;
    case VT_I2:
        pArg->iVal = (short)va_arg(argList, int);
        break;
    case VT_I4:
        pArg->lVal = va_arg(argList, long);
        break;
    case VT_R4:
        pArg->fltVal = (float)va_arg(argList, double);
        break;
    case VT_R8:
        pArg->dblVal = va_arg(argList, double);
        break;
    case VT_DATE:
        pArg->date = va_arg(argList, DATE);
        break;
    case VT_CY:
        pArg->cyVal = *va_arg(argList, CY*);
        break;
    case VT_BSTR:
    {
        LPCSTR lpsz = va_arg(argList, LPCSTR);
        // The text is converted to a new BSTR and kept in args, so it is freed after the call.
        pArg->bstrVal = args.Keep(CString(lpsz).AllocSysString());
        break;
    }
    case VT_DISPATCH:
        pArg->pdispVal = va_arg(argList, LPDISPATCH);
        break;
    case VT_ERROR:
        pArg->scode = va_arg(argList, SCODE);
        break;
    case VT_BOOL:
        // Any nonzero BOOL becomes VARIANT_TRUE.
        pArg->boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_VARIANT:
        // The caller's variant is passed as it is (not copied, not cleared afterwards).
        *pArg = *va_arg(argList, const VARIANT*);
        break;
    case VT_UNKNOWN:
        pArg->punkVal = va_arg(argList, LPUNKNOWN);
        break;
    default:
        // Reset before throwing so that the variant holds no bad type.
        pArg->vt = VT_EMPTY;
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

// Stores the result, already of type vtRet, where pvRet points; the variant's contents pass to the caller.
void StoreResult(VARIANT& vaResult, VARTYPE vtRet, void* pvRet)
{
    switch (vtRet)
    {
    case VT_UI1:
        *(BYTE*)pvRet = vaResult.bVal;
        break;
    case VT_I2:
        *(short*)pvRet = vaResult.iVal;
        break;
    case VT_I4:
        *(long*)pvRet = vaResult.lVal;
        break;
    case VT_R4:
        *(float*)pvRet = vaResult.fltVal;
        break;
    case VT_R8:
        *(double*)pvRet = vaResult.dblVal;
        break;
    case VT_DATE:
        *(DATE*)pvRet = vaResult.date;
        break;
    case VT_CY:
        *(CY*)pvRet = vaResult.cyVal;
        break;
    // The BSTR is copied into the CString and freed here; the other cases copy the value or
    // pointer out as it is.
    case VT_BSTR:
        *(CString*)pvRet = vaResult.bstrVal != NULL ? CString(vaResult.bstrVal) : CString();
        ::VariantClear(&vaResult);
        break;
    case VT_DISPATCH:
        *(LPDISPATCH*)pvRet = vaResult.pdispVal;
        break;
    case VT_ERROR:
        *(SCODE*)pvRet = vaResult.scode;
        break;
    case VT_BOOL:
        *(BOOL*)pvRet = vaResult.boolVal != VARIANT_FALSE;
        break;
    case VT_VARIANT:
        *(VARIANT*)pvRet = vaResult;
        break;
    case VT_UNKNOWN:
        *(LPUNKNOWN*)pvRet = vaResult.punkVal;
        break;
    // The result is cleared before throwing, so nothing it holds is lost.
    default:
        ::VariantClear(&vaResult);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

// The server's exception as a COleDispatchException; frees what EXCEPINFO holds.
[[noreturn]] void ThrowDispatchException(EXCEPINFO& excepInfo)
{
    // The server may leave the fields empty and fill them in only through this callback, so it
    // runs before anything is read.
    if (excepInfo.pfnDeferredFillIn != NULL)
        excepInfo.pfnDeferredFillIn(&excepInfo);
    COleDispatchException* pException = new COleDispatchException(NULL, 0, excepInfo.wCode);
    pException->m_scError = excepInfo.scode;
    if (excepInfo.bstrSource != NULL)
        pException->m_strSource = excepInfo.bstrSource;
    if (excepInfo.bstrDescription != NULL)
        pException->m_strDescription = excepInfo.bstrDescription;
    if (excepInfo.bstrHelpFile != NULL)
        pException->m_strHelpFile = excepInfo.bstrHelpFile;
    pException->m_dwHelpContext = excepInfo.dwHelpContext;
    ::SysFreeString(excepInfo.bstrSource);
    ::SysFreeString(excepInfo.bstrDescription);
    ::SysFreeString(excepInfo.bstrHelpFile);
    // Thrown as a pointer; the strings were copied into the exception before being freed.
    throw pException;
}
} // namespace

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE) {}

COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

// Each copy takes its own reference and releases it, whatever flag the source has.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch != NULL)
        m_lpDispatch->AddRef();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc)
{
    if (this != &dispatchSrc)
    {
        // AddRef comes before AttachDispatch releases the old pointer, so an object held by both
        // drivers is not freed in between.
        LPDISPATCH lpDispatch = dispatchSrc.m_lpDispatch;
        if (lpDispatch != NULL)
            lpDispatch->AddRef();
        AttachDispatch(lpDispatch, TRUE);
    }
    return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    // Whatever was held before goes first; on failure m_lpDispatch is NULL.
    ReleaseDispatch();
    LPUNKNOWN lpUnknown = NULL;
    SCODE sc = ::CoCreateInstance(clsid, NULL, CLSCTX_ALL, IID_IUnknown, (void**)&lpUnknown);
    if (SUCCEEDED(sc))
    {
        // A local server may need to be put in its running state before it answers.
        sc = ::OleRun(lpUnknown);
        if (SUCCEEDED(sc))
            sc = lpUnknown->QueryInterface(IID_IDispatch, (void**)&m_lpDispatch);
        // The IUnknown reference is dropped; m_lpDispatch holds its own reference from
        // QueryInterface.
        lpUnknown->Release();
    }
    if (FAILED(sc))
    {
        m_lpDispatch = NULL;
        if (pError != NULL)
            pError->m_sc = sc;
        return FALSE;
    }
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    CLSID clsid;
    // CLSIDFromProgID takes a wide string, so the ProgID is converted to a BSTR and freed straight
    // after.
    BSTR bstrProgID = CString(lpszProgID).AllocSysString();
    SCODE sc = ::CLSIDFromProgID(bstrProgID, &clsid);
    ::SysFreeString(bstrProgID);
    if (FAILED(sc))
    {
        if (pError != NULL)
            pError->m_sc = sc;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    // Releases the old pointer according to its own flag; bAutoRelease then governs the new one.
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    // The caller takes over the reference; it is not released here.
    LPDISPATCH lpDispatch = m_lpDispatch;
    m_lpDispatch = NULL;
    return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch != NULL)
    {
        // With bAutoRelease FALSE the pointer is only forgotten, not released.
        if (m_bAutoRelease)
            m_lpDispatch->Release();
        m_lpDispatch = NULL;
    }
}

void AFX_CDECL COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                                const BYTE* pbParamInfo, ...)
{
    va_list argList;
    va_start(argList, pbParamInfo);
    // va_end has to run before any exception leaves, so it is called here and again on the normal
    // path.
    try
    {
        InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    }
    catch (...)
    {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList)
{
    // Calling through no object is a failure of the call, not a crash.
    if (m_lpDispatch == NULL)
        AfxThrowOleException(E_POINTER);

    // pbParamInfo is a zero-terminated VTS_ string with one type byte per argument; NULL means no
    // arguments.
    size_t nArgs = pbParamInfo != NULL ? strlen((LPCSTR)pbParamInfo) : 0;
    CInvokeArgs args(nArgs);
    va_list argCopy;
    va_copy(argCopy, argList);
    try
    {
        // Arguments are read in list order, and Arg(i) stores them last first.
        for (size_t i = 0; i < nArgs; i++)
            ReadArgument(pbParamInfo[i], argCopy, args.Arg(i), args);
    }
    catch (...)
    {
        va_end(argCopy);
        throw;
    }
    va_end(argCopy);

    DISPPARAMS dispparams = {args.Data(), NULL, args.Count(), 0};
    // Used only for a property put.
    DISPID dispidNamed = DISPID_PROPERTYPUT;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
    {
        // The value put is the one named argument, as every server expects.
        dispparams.cNamedArgs = 1;
        dispparams.rgdispidNamedArgs = &dispidNamed;
    }

    VARIANT vaResult;
    ::VariantInit(&vaResult);
    EXCEPINFO excepInfo;
    memset(&excepInfo, 0, sizeof(excepInfo));
    UINT nArgErr = (UINT)-1;
    SCODE sc = m_lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &dispparams,
                                    vtRet != VT_EMPTY ? &vaResult : NULL, &excepInfo, &nArgErr);
    if (FAILED(sc))
    {
        ::VariantClear(&vaResult);
        // Only DISP_E_EXCEPTION fills excepInfo with the server's error; other failures carry just
        // the SCODE.
        if (sc == DISP_E_EXCEPTION)
            ThrowDispatchException(excepInfo);
        AfxThrowOleException(sc);
    }
    if (vtRet == VT_EMPTY)
        return;
    // The result is converted in place: a VT_I2 of 5 asked for as VT_I4 becomes a VT_I4 of 5. A
    // VT_VARIANT result is passed on unconverted.
    if (vtRet != VT_VARIANT && vaResult.vt != vtRet)
    {
        sc = ::VariantChangeType(&vaResult, &vaResult, 0, vtRet);
        if (FAILED(sc))
        {
            ::VariantClear(&vaResult);
            AfxThrowOleException(sc);
        }
    }
    StoreResult(vaResult, vtRet, pvRet);
}

void AFX_CDECL COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    // The type byte followed by a terminator, so strlen finds one argument.
    BYTE rgbParams[2] = {(BYTE)vtProp, 0};
    // An object is assigned by reference (PROPERTYPUTREF); any other value is assigned with
    // PROPERTYPUT.
    WORD wFlags = (WORD)(vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT);
    va_list argList;
    va_start(argList, vtProp);
    try
    {
        InvokeHelperV(dwDispID, wFlags, VT_EMPTY, NULL, rgbParams, argList);
    }
    catch (...)
    {
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    ((COleDispatchDriver*)this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}
