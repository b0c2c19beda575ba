// CFileUnzip: gzip (RFC 1952) through zlib's inflate, file to file; concatenated members are joined.
#include "FileUnzip.h"

#include <windows.h>
#include <string.h>
#include <vector>
#include <zlib.h>

#include "ScopedGuards.h"
#include "ZipException.h"

CFileUnzip::CFileUnzip(const char* pszSource) : m_pszSource(pszSource) {}

void CFileUnzip::Run(const char* pszTarget)
{
    if (!m_pszSource || !pszTarget || lstrcmpiA(m_pszSource, pszTarget) == 0)
        throw CZipException(0, "target name must be different than source name");
    CScopedHandle hSrc(CreateFileA(m_pszSource, GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!hSrc)
        throw CZipException((int)GetLastError(), "unable to open source file");
    CScopedHandle hDst(CreateFileA(pszTarget, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, NULL));
    if (!hDst)
        throw CZipException((int)GetLastError(), "unable to create target file");

    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    // 16 + 15: gzip only, so a file that is not gzip is an error rather than copied through.
    int rc = inflateInit2(&zs, 15 + 16);
    const char* pszFailure = NULL;
    int nError = 0;
    std::vector<Bytef> in(64 * 1024), out(64 * 1024);
    bool bEnded = false; // the last member ended
    bool bAny = false;   // at least one byte of input
    if (rc != Z_OK)
    {
        pszFailure = "problem with zipping/unzipping operation : %d";
        nError = rc;
    }
    while (!pszFailure)
    {
        if (zs.avail_in == 0)
        {
            DWORD got = 0;
            if (!ReadFile(hSrc.Get(), in.data(), (DWORD)in.size(), &got, NULL))
            {
                pszFailure = "problem while %s file";
                nError = (int)GetLastError();
                break;
            }
            if (got == 0)
            {
                if (!bEnded || !bAny)
                {
                    // Input ended inside a member (or there was none): a truncated or empty file.
                    pszFailure = "problem while %s file";
                    nError = Z_DATA_ERROR;
                }
                break;
            }
            bAny = true;
            zs.next_in = in.data();
            zs.avail_in = got;
        }
        if (bEnded)
        {
            // Another member follows.
            inflateReset(&zs);
            bEnded = false;
        }
        zs.next_out = out.data();
        zs.avail_out = (uInt)out.size();
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        {
            pszFailure = "problem with zipping/unzipping operation : %d";
            nError = rc;
            break;
        }
        DWORD n = (DWORD)(out.size() - zs.avail_out), written = 0;
        if (n && (!WriteFile(hDst.Get(), out.data(), n, &written, NULL) || written != n))
        {
            pszFailure = "problem while %s file";
            nError = (int)GetLastError();
            break;
        }
        if (rc == Z_STREAM_END)
            bEnded = true;
    }
    inflateEnd(&zs);
    hSrc.Reset();
    hDst.Reset(); // closed before a failed target is deleted
    if (pszFailure)
    {
        DeleteFileA(pszTarget);
        if (strstr(pszFailure, "%s"))
            throw CZipException(nError, pszFailure, "unzipping");
        throw CZipException(nError, pszFailure);
    }
}
