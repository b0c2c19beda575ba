// COleVariant: a VARIANT that owns what it holds.
#include <afxdisp.h>

namespace
{
// Turns a failed HRESULT into an MFC exception. Out-of-memory becomes a CMemoryException so memory
// handlers catch it; every other failure becomes a COleException carrying hr. Success returns
// normally.
void CheckError(HRESULT hr)
{
    if (FAILED(hr))
    {
        if (hr == E_OUTOFMEMORY)
            AfxThrowMemoryException();
        AfxThrowOleException(hr);
    }
}

BSTR AllocBstr(LPCTSTR lpsz)
{
    // The text goes through CString, so its ANSI characters are widened into a newly allocated
    // BSTR that the variant then owns.
    return CString(lpsz).AllocSysString();
}
} // namespace

COleVariant::COleVariant(const VARIANT& varSrc)
{
    ::VariantInit(this);
    // VariantCopy clears its destination before copying, so VariantInit must first make this a
    // valid empty variant.
    CheckError(::VariantCopy(this, (LPVARIANT)&varSrc));
}

COleVariant::COleVariant(LPCVARIANT pSrc)
{
    ::VariantInit(this);
    CheckError(::VariantCopy(this, (LPVARIANT)pSrc));
}

COleVariant::COleVariant(const COleVariant& varSrc)
{
    ::VariantInit(this);
    CheckError(::VariantCopy(this, (LPVARIANT)&varSrc));
}

COleVariant::COleVariant(LPCTSTR lpszSrc)
{
    ::VariantInit(this);
    *this = lpszSrc;
}

COleVariant::COleVariant(LPCTSTR lpszSrc, VARTYPE vtSrc)
{
    ::VariantInit(this);
    SetString(lpszSrc, vtSrc);
}

COleVariant::COleVariant(const CString& strSrc)
{
    ::VariantInit(this);
    *this = strSrc;
}

COleVariant::COleVariant(BYTE nSrc)
{
    vt = VT_UI1;
    bVal = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc)
{
    if (vtSrc == VT_BOOL)
    {
        vt = VT_BOOL;
        // Any nonzero value becomes VARIANT_TRUE; for example, 5 is stored as VARIANT_TRUE, not 5.
        boolVal = nSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    }
    else
    {
        vt = VT_I2;
        iVal = nSrc;
    }
}

COleVariant::COleVariant(long lSrc, VARTYPE vtSrc)
{
    if (vtSrc == VT_ERROR)
    {
        vt = VT_ERROR;
        // With VT_ERROR the value is kept as an SCODE rather than as a number.
        scode = lSrc;
    }
    else if (vtSrc == VT_BOOL)
    {
        vt = VT_BOOL;
        boolVal = lSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    }
    else
    {
        vt = VT_I4;
        lVal = lSrc;
    }
}

COleVariant::COleVariant(float fltSrc)
{
    vt = VT_R4;
    fltVal = fltSrc;
}

COleVariant::COleVariant(double dblSrc)
{
    vt = VT_R8;
    dblVal = dblSrc;
}

// VariantClear frees what the variant owns, such as a BSTR, or releases an interface it holds.
COleVariant::~COleVariant()
{
    ::VariantClear(this);
}

void COleVariant::Clear()
{
    ::VariantClear(this);
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc)
{
    // A NULL source means this variant is converted in place, and nothing is done when it already
    // has the requested type.
    if (pSrc == NULL)
        pSrc = this;
    if (pSrc == this && vt == vartype)
        return;
    CheckError(::VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc)
{
    Clear();
    // Frees its own contents, then takes over the source's contents bitwise, without copying a
    // BSTR or adding an interface reference.
    memcpy((VARIANT*)this, &varSrc, sizeof(VARIANT));
    // The source is marked empty so that clearing it later cannot free what this variant now owns.
    varSrc.vt = VT_EMPTY;
}

VARIANT COleVariant::Detach()
{
    // The caller receives the contents and becomes their owner; this variant is left empty so its
    // destructor frees nothing.
    VARIANT varResult = *this;
    vt = VT_EMPTY;
    return varResult;
}

void COleVariant::SetString(LPCTSTR lpszSrc, VARTYPE vtSrc)
{
    // Only the text form VT_BSTR is kept; any other type asked for still gets it.
    (void)vtSrc;
    Clear();
    bstrVal = AllocBstr(lpszSrc);
    vt = VT_BSTR;
}

const COleVariant& COleVariant::operator=(const VARIANT& varSrc)
{
    // Self-assignment is skipped; otherwise VariantCopy frees the old contents of this before the
    // deep copy.
    if (&varSrc != this)
        CheckError(::VariantCopy(this, (LPVARIANT)&varSrc));
    return *this;
}

const COleVariant& COleVariant::operator=(LPCVARIANT pSrc)
{
    return *this = *pSrc;
}

const COleVariant& COleVariant::operator=(const COleVariant& varSrc)
{
    return *this = (const VARIANT&)varSrc;
}

const COleVariant& COleVariant::operator=(LPCTSTR lpszSrc)
{
    SetString(lpszSrc, VT_BSTR);
    return *this;
}

const COleVariant& COleVariant::operator=(const CString& strSrc)
{
    Clear();
    bstrVal = strSrc.AllocSysString();
    vt = VT_BSTR;
    return *this;
}

const COleVariant& COleVariant::operator=(BYTE nSrc)
{
    Clear();
    vt = VT_UI1;
    bVal = nSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(short nSrc)
{
    // A VT_BOOL variant stays one, as MFC's assignment keeps the type.
    if (vt == VT_BOOL)
        boolVal = nSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    else
    {
        Clear();
        vt = VT_I2;
        iVal = nSrc;
    }
    return *this;
}

const COleVariant& COleVariant::operator=(long lSrc)
{
    // As with short, an existing VT_ERROR or VT_BOOL variant keeps its type, and only other types
    // become VT_I4. For example, assigning 0 to a VT_BOOL variant stores VARIANT_FALSE.
    if (vt == VT_ERROR)
        scode = lSrc;
    else if (vt == VT_BOOL)
        boolVal = lSrc != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    else
    {
        Clear();
        vt = VT_I4;
        lVal = lSrc;
    }
    return *this;
}

const COleVariant& COleVariant::operator=(float fltSrc)
{
    Clear();
    vt = VT_R4;
    fltVal = fltSrc;
    return *this;
}

const COleVariant& COleVariant::operator=(double dblSrc)
{
    Clear();
    vt = VT_R8;
    dblVal = dblSrc;
    return *this;
}

BOOL COleVariant::operator==(const VARIANT& varSrc) const
{
    if (&varSrc == this)
        return TRUE;
    // Values of different types are never equal, so a VT_I2 holding 5 and a VT_I4 holding 5
    // compare unequal.
    if (vt != varSrc.vt)
        return FALSE;
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
        return TRUE;
    case VT_BOOL:
        return boolVal == varSrc.boolVal;
    case VT_UI1:
        return bVal == varSrc.bVal;
    case VT_I2:
        return iVal == varSrc.iVal;
    case VT_I4:
        return lVal == varSrc.lVal;
    case VT_ERROR:
        return scode == varSrc.scode;
    case VT_R4:
        return fltVal == varSrc.fltVal;
    case VT_R8:
    case VT_DATE:
        return dblVal == varSrc.dblVal;
    case VT_CY:
        return cyVal.int64 == varSrc.cyVal.int64;
    case VT_BSTR:
    {
        // BSTRs are compared by byte length, then by bytes. Embedded nulls therefore count, and a
        // NULL BSTR equals an empty one, since both have length 0.
        UINT nBytes = ::SysStringByteLen(bstrVal);
        return nBytes == ::SysStringByteLen(varSrc.bstrVal) &&
               (nBytes == 0 || memcmp(bstrVal, varSrc.bstrVal, nBytes) == 0);
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Interfaces are equal only when both sides hold the same pointer.
        return punkVal == varSrc.punkVal;
    default:
        // Any other type, such as an array or a by-reference value, compares unequal unless both
        // sides are the same object.
        return FALSE;
    }
}

BOOL COleVariant::operator==(LPCVARIANT pSrc) const
{
    return *this == *pSrc;
}
