// CInstallerCheck: digest list from the configuration INI, SHA-256 of the file through the system's
// cryptographic provider, and the open handle that keeps the checked file unchanged until it runs.
#include "InstallerCheck.h"

#include <wincrypt.h>

#include <string.h>

CInstallerCheck::CInstallerCheck() : m_hHeld(INVALID_HANDLE_VALUE) {}

CInstallerCheck::~CInstallerCheck() { Release(); }

// Each pair of hex digits becomes one byte, high digit first. For "a3", i = 0 sets digest[0] to
// 0xA0 and i = 1 ORs in 3, giving 0xA3. On FALSE the digest may already be partly written.
BOOL CInstallerCheck::ParseDigest(LPCSTR pszHex, BYTE digest[32])
{
    if (pszHex == NULL || strlen(pszHex) != 64)
        return FALSE;
    for (int i = 0; i < 64; ++i)
    {
        char c = pszHex[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return FALSE;
        // An even index assigns the whole byte rather than OR-ing into it, so the caller's array
        // needs no clearing first.
        if (i % 2 == 0)
            digest[i / 2] = (BYTE)(v << 4);
        else
            digest[i / 2] |= (BYTE)v;
    }
    return TRUE;
}

BOOL CInstallerCheck::AddDigest(LPCSTR pszHex)
{
    Digest d;
    if (!ParseDigest(pszHex, d.b))
        return FALSE;
    m_digests.push_back(d);
    return TRUE;
}

int CInstallerCheck::LoadFromIni(LPCSTR pszConfigIni)
{
    // Clearing first means that a missing INI, key or value leaves no digests, so CheckAndHold
    // answers CHECK_NOT_CONFIGURED.
    m_digests.clear();
    if (pszConfigIni == NULL || pszConfigIni[0] == '\0')
        return 0;
    // Only 2047 characters are read, so at most 31 digests fit: 31 × 64 digits plus 30 separators
    // is 2014 characters, while 32 digests would need 2079.
    char szValue[2048];
    GetPrivateProfileStringA(INI_SECTION(), INI_KEY(), "", szValue, sizeof(szValue), pszConfigIni);
    // Each run of characters between separators is one entry.
    for (char* p = szValue; *p != '\0';)
    {
        size_t nLen = strcspn(p, ",; \t");
        char cEnd = p[nLen];
        p[nLen] = '\0';
        // Adjacent separators give empty runs, which are skipped. A run that is not 64 hex digits
        // is rejected by AddDigest and simply not counted.
        if (nLen > 0)
            AddDigest(p);
        // The separator was overwritten with a zero, so the pointer steps one past it. At the
        // string's own end it does not step, and the loop stops there.
        p += nLen + (cEnd != '\0' ? 1 : 0);
    }
    return (int)m_digests.size();
}

BOOL CInstallerCheck::HashFile(HANDLE hFile, BYTE digest[32])
{
    // The hash starts at the file's first byte, whatever an earlier read left the file position
    // at.
    if (hFile == INVALID_HANDLE_VALUE || SetFilePointer(hFile, 0, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return FALSE;
    HCRYPTPROV hProv = 0;
    // A verification context needs no key container, because hashing uses no keys.
    if (!CryptAcquireContextA(&hProv, NULL, NULL, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return FALSE;
    BOOL bOk = FALSE;
    HCRYPTHASH hHash = 0;
    if (CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash))
    {
        BYTE buffer[64 * 1024];
        DWORD dwRead = 0;
        bOk = TRUE;
        // A read that returns TRUE with 0 bytes is the end of the file and leaves bOk TRUE. A
        // failed read or a failed hash step ends the loop with bOk FALSE.
        while (bOk && (bOk = ReadFile(hFile, buffer, sizeof(buffer), &dwRead, NULL)) && dwRead > 0)
            bOk = CryptHashData(hHash, buffer, dwRead, 0);
        DWORD dwLen = 32;
        if (bOk)
            bOk = CryptGetHashParam(hHash, HP_HASHVAL, digest, &dwLen, 0) && dwLen == 32;
        CryptDestroyHash(hHash);
    }
    CryptReleaseContext(hProv, 0);
    return bOk;
}

CInstallerCheck::Result CInstallerCheck::CheckAndHold(LPCSTR pszFile)
{
    // Any file held from an earlier check is closed first, so at most one file is ever held.
    Release();
    if (m_digests.empty())
        return CHECK_NOT_CONFIGURED;
    // Others may read and run the file while it is held, but not write, rename or delete it.
    HANDLE hFile = CreateFileA(pszFile, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return CHECK_UNREADABLE;
    BYTE digest[32];
    if (!HashFile(hFile, digest))
    {
        CloseHandle(hFile);
        return CHECK_UNREADABLE;
    }
    for (const Digest& d : m_digests)
    {
        if (memcmp(d.b, digest, 32) == 0)
        {
            // The handle is kept open only on a match. On every other path it is closed before
            // returning.
            m_hHeld = hFile;
            return CHECK_PASSED;
        }
    }
    CloseHandle(hFile);
    return CHECK_MISMATCH;
}

void CInstallerCheck::Release()
{
    if (m_hHeld != INVALID_HANDLE_VALUE)
    {
        CloseHandle(m_hHeld);
        m_hHeld = INVALID_HANDLE_VALUE;
    }
}
