// MD5 digest text through the Windows CryptoAPI, for the library and the conference server.
#pragma once

#include <windows.h>
#include <wincrypt.h>
#include <string.h>

// Writes the MD5 of the bytes as 32 lower-case hexadecimal characters and a NUL into szHex; false when the
// CryptoAPI could not compute it (szHex is then empty).
inline bool MoothubMd5Hex(const void* pData, size_t nLen, char szHex[33])
{
    szHex[0] = 0;
    HCRYPTPROV hProv = 0;
    if (!CryptAcquireContextA(&hProv, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
        return false;
    bool bOk = false;
    HCRYPTHASH hHash = 0;
    if (CryptCreateHash(hProv, CALG_MD5, 0, 0, &hHash))
    {
        BYTE abDigest[16];
        DWORD dwLen = sizeof(abDigest);
        if (CryptHashData(hHash, static_cast<const BYTE*>(pData), DWORD(nLen), 0) &&
            CryptGetHashParam(hHash, HP_HASHVAL, abDigest, &dwLen, 0) && dwLen == 16)
        {
            static const char kHex[] = "0123456789abcdef";
            for (int i = 0; i < 16; ++i)
            {
                szHex[2 * i] = kHex[abDigest[i] >> 4];
                szHex[2 * i + 1] = kHex[abDigest[i] & 15];
            }
            szHex[32] = 0;
            bOk = true;
        }
        CryptDestroyHash(hHash);
    }
    CryptReleaseContext(hProv, 0);
    return bOk;
}

inline bool MoothubMd5Hex(const char* pszText, char szHex[33])
{
    return MoothubMd5Hex(pszText, pszText ? strlen(pszText) : 0, szHex);
}
