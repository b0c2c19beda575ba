// CPasswordStore: protected stored passwords, and the reader of the older scrambled form.
#include "PasswordStore.h"

#include <wincrypt.h>
#include <string.h>
#include <vector>
#include "Base64.h"
#include "PasswordLimits.h"
#include "TraceLog.h"

namespace
{
const char s_szPrefix[] = "dp1:";
const int PREFIX_LENGTH = 4;
// The older form's key: 31 characters and the zero byte, so a 32nd byte is left as it is.
const char s_szOldKey[32] = "k4Tq9Wz2Lp7Rx3Nv8Hc6Bm1Yd5Gf0Js";
const int STORED_VALUE_SIZE = 1024;

// Byte i := byte i XOR key byte i; nothing changes for more than 32 bytes.
bool ScrambleOld(uint8_t* pData, size_t nLength)
{
    if (nLength > sizeof(s_szOldKey))
        return false;
    for (size_t i = 0; i < nLength; i++)
        pData[i] ^= (uint8_t)s_szOldKey[i];
    return true;
}

CString TextOfBytes(const uint8_t* pData, size_t nLength)
{
    // Bounded: a value without a zero byte ends at its last byte; never more than the password limit.
    size_t n = 0;
    while (n < nLength && n < (size_t)MAX_PASSWORD_LEN && pData[n] != 0)
        n++;
    return CString((const char*)pData, (int)n);
}
} // namespace

CString CPasswordStore::Protect(const CString& strPassword)
{
    if (strPassword.IsEmpty())
        return CString();
    DATA_BLOB in;
    in.pbData = (BYTE*)(LPCSTR)strPassword;
    in.cbData = (DWORD)strPassword.GetLength();
    DATA_BLOB out = {0, NULL};
    if (!CryptProtectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
    {
        TraceLog("CPasswordStore::Protect failed, error %lu\n", GetLastError());
        return CString();
    }
    CString strValue = CString(s_szPrefix) + CBase64::Encode(out.pbData, (int)out.cbData, false);
    LocalFree(out.pbData);
    return strValue;
}

CString CPasswordStore::DecodeOldForm(const CString& strValue)
{
    std::vector<uint8_t> bytes = CBase64::Decode(strValue);
    if (bytes.empty())
        return CString();
    // The last byte is the unscrambled terminator.
    ScrambleOld(bytes.data(), bytes.size() - 1);
    return TextOfBytes(bytes.data(), bytes.size());
}

BOOL CPasswordStore::Unprotect(const CString& strValue, CString& strPassword, BOOL* pbOldForm)
{
    strPassword.Empty();
    if (pbOldForm != NULL)
        *pbOldForm = FALSE;
    if (strValue.IsEmpty())
        return TRUE;
    if (strValue.Left(PREFIX_LENGTH) != s_szPrefix)
    {
        if (pbOldForm != NULL)
            *pbOldForm = TRUE;
        strPassword = DecodeOldForm(strValue);
        return TRUE;
    }
    std::vector<uint8_t> blob = CBase64::Decode((LPCSTR)strValue + PREFIX_LENGTH);
    if (blob.empty())
        return FALSE;
    DATA_BLOB in;
    in.pbData = blob.data();
    in.cbData = (DWORD)blob.size();
    DATA_BLOB out = {0, NULL};
    if (!CryptUnprotectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
    {
        TraceLog("CPasswordStore::Unprotect failed, error %lu\n", GetLastError());
        return FALSE;
    }
    strPassword = TextOfBytes(out.pbData, out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return TRUE;
}

CString CPasswordStore::Read(LPCSTR pszIni, LPCSTR pszSection, LPCSTR pszKey)
{
    std::vector<char> buffer(STORED_VALUE_SIZE, 0);
    GetPrivateProfileStringA(pszSection, pszKey, "", buffer.data(), STORED_VALUE_SIZE, pszIni);
    CString strPassword;
    BOOL bOldForm = FALSE;
    if (!Unprotect(buffer.data(), strPassword, &bOldForm))
        return CString();
    if (bOldForm)
        WritePrivateProfileStringA(pszSection, pszKey, Protect(strPassword), pszIni);
    return strPassword;
}

BOOL CPasswordStore::Write(LPCSTR pszIni, LPCSTR pszSection, LPCSTR pszKey, const CString& strPassword,
                           BOOL bRemember)
{
    CString strValue = bRemember ? Protect(strPassword) : CString();
    return WritePrivateProfileStringA(pszSection, pszKey, strValue, pszIni);
}
