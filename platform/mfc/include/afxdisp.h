// OLE automation of the MFC subset: variants, the client side of IDispatch and the OLE exceptions.
#pragma once

#include "afxwin.h"

#include <ole2.h>
#include <oleauto.h>

typedef const VARIANT* LPCVARIANT;

/////////////////////////////////////////////////////////////////////////////
// Argument types of InvokeHelper: one byte per argument, its VARTYPE; VT_MFCBYREF marks a pointer to it.
// What each argument is in the variable list:
//   VTS_I2 short, VTS_I4 long, VTS_R4 float, VTS_R8 double, VTS_DATE DATE, VTS_CY CY*, VTS_BSTR LPCTSTR,
//   VTS_DISPATCH LPDISPATCH, VTS_SCODE SCODE, VTS_BOOL BOOL, VTS_VARIANT const VARIANT*,
//   VTS_UNKNOWN LPUNKNOWN, VTS_UI1 BYTE; each VTS_P... a pointer to the variant's own type of it
//   (VTS_PBSTR BSTR*, VTS_PBOOL VARIANT_BOOL*, VTS_PVARIANT VARIANT*).

#define VT_MFCBYREF 0x40

#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PCY "\x46"
#define VTS_PDATE "\x47"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PSCODE "\x4A"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PUI1 "\x51"
#define VTS_NONE ""

/////////////////////////////////////////////////////////////////////////////
// Exceptions of automation calls

// A failed OLE call: m_sc is its status code.
class COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    COleException() : m_sc(S_OK) {}
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

    // The status code that stands for any exception: its own for an OLE exception, E_OUTOFMEMORY,
    // E_NOTIMPL, else E_UNEXPECTED.
    static SCODE PASCAL Process(const CException* pAnyException);

    SCODE m_sc;
};

// An automation server's own exception (its call answered DISP_E_EXCEPTION), with what it told.
class COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

    WORD m_wCode;     // the server's error number, 0 when it gave a status code instead
    SCODE m_scError;  // the server's status code, 0 when it gave an error number
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    DWORD m_dwHelpContext;
};

[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);

/////////////////////////////////////////////////////////////////////////////
// COleVariant: a VARIANT that frees what it holds. Failures to copy or convert throw COleException.

class COleVariant : public tagVARIANT
{
public:
    COleVariant() { ::VariantInit(this); }
    COleVariant(const VARIANT& varSrc);
    COleVariant(LPCVARIANT pSrc);
    COleVariant(const COleVariant& varSrc);
    // Text as VT_BSTR (converted from the ANSI code page).
    COleVariant(LPCTSTR lpszSrc);
    COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc);
    COleVariant(const CString& strSrc);
    COleVariant(BYTE nSrc);
    // VT_I2, or VT_BOOL (nonzero becomes VARIANT_TRUE).
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
    // VT_I4, VT_ERROR (an SCODE, DISP_E_PARAMNOTFOUND for a missing argument) or VT_BOOL.
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    ~COleVariant();

    void Clear();
    // Converts in place, or from pSrc into this.
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
    // Takes over varSrc (left VT_EMPTY); Detach hands what this holds to the caller.
    void Attach(VARIANT& varSrc);
    VARIANT Detach();
    void SetString(LPCTSTR lpszSrc, VARTYPE vtSrc);

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }

    const COleVariant& operator=(const VARIANT& varSrc);
    const COleVariant& operator=(LPCVARIANT pSrc);
    const COleVariant& operator=(const COleVariant& varSrc);
    const COleVariant& operator=(LPCTSTR lpszSrc);
    const COleVariant& operator=(const CString& strSrc);
    const COleVariant& operator=(BYTE nSrc);
    const COleVariant& operator=(short nSrc);
    const COleVariant& operator=(long lSrc);
    const COleVariant& operator=(float fltSrc);
    const COleVariant& operator=(double dblSrc);

    // Same type and same value (texts compared whole).
    BOOL operator==(const VARIANT& varSrc) const;
    BOOL operator==(LPCVARIANT pSrc) const;
};

/////////////////////////////////////////////////////////////////////////////
// COleDispatchDriver: calls an automation object's members by dispatch id.

class COleDispatchDriver
{
public:
    COleDispatchDriver();
    COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
    ~COleDispatchDriver() { ReleaseDispatch(); }
    const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);

    // Makes the object of the class (or of the ProgID's class) and keeps its IDispatch. FALSE when that
    // fails, with the status code in pError->m_sc.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = NULL);

    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    // Releases the object when this driver owns it (m_bAutoRelease); m_lpDispatch becomes NULL.
    void ReleaseDispatch();

    // Calls member dwDispID (DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT[REF]) with the
    // arguments described by pbParamInfo (VTS_... strings, NULL for none), in order. The result, converted
    // to vtRet, goes to pvRet: VT_EMPTY none, VT_I2 short*, VT_I4 long*, VT_R4 float*, VT_R8 double*,
    // VT_DATE DATE*, VT_CY CY*, VT_BSTR CString*, VT_DISPATCH LPDISPATCH* (the caller releases it),
    // VT_ERROR SCODE*, VT_BOOL BOOL*, VT_VARIANT VARIANT* (the caller clears it), VT_UNKNOWN LPUNKNOWN*,
    // VT_UI1 BYTE*. A server's exception throws COleDispatchException, any other failure COleException.
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                const BYTE* pbParamInfo, ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                       va_list argList);
    // Property put of one value of type vtProp (passed as for the VTS_ of that type); a VT_DISPATCH
    // value is put by reference.
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

    operator LPDISPATCH() { return m_lpDispatch; }

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};

// Initialises OLE on the calling thread (any thread, once or more); FALSE when it cannot.
BOOL AFXAPI AfxOleInit();
