// CPasswordStore: passwords kept in the client INI, protected for the current Windows user.
#pragma once

#include <afx.h>

// A stored value is "dp1:" followed by the Base64 text of the password protected with CryptProtectData
// (readable only by the same user on the same machine). Values without that prefix are the older
// scrambled form, which is still read and then rewritten in the protected form.
class CPasswordStore
{
public:
    // The stored form of a password ("" for an empty password or when protection fails).
    static CString Protect(const CString& strPassword);
    // The password of a stored value; FALSE (and an empty password) when the value cannot be read.
    // *pbOldForm is TRUE when the value was in the older scrambled form.
    static BOOL Unprotect(const CString& strValue, CString& strPassword, BOOL* pbOldForm = NULL);

    // Reads a stored password from an INI key; a value in the older form is rewritten protected.
    static CString Read(LPCSTR pszIni, LPCSTR pszSection, LPCSTR pszKey);
    // Writes a password, or "" when bRemember is FALSE.
    static BOOL Write(LPCSTR pszIni, LPCSTR pszSection, LPCSTR pszKey, const CString& strPassword, BOOL bRemember);

    // The older form: Base64 of the password's bytes XOR-ed with a built-in key, then a zero byte.
    static CString DecodeOldForm(const CString& strValue);
};
