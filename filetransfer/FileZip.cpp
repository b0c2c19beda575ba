// CFileZip: gzip (RFC 1952) through zlib's deflate, file to file.
#include "FileZip.h"

#include <windows.h>
#include <string.h>
#include <vector>
#include <zlib.h>

#include "ScopedGuards.h"
#include "ZipException.h"

namespace
{

// Closes the target and, unless kept, deletes the half-written file.
struct TargetFile
{
    // The handle is reset in the destructor before the delete, because a file still open here
    // cannot be deleted.
    CScopedHandle h;
    const char* pszName = nullptr;
    // Set only after the stream is finished, so every throw on the way out removes the partial
    // target.
    bool bKeep = false;
    ~TargetFile()
    {
        h.Reset();
        if (pszName && !bKeep)
            DeleteFileA(pszName);
    }
};

} // namespace

CFileZip::CFileZip(const char* pszSource) : m_pszSource(pszSource) {}

void CFileZip::Run(const char* pszTarget)
{
    if (!m_pszSource || !pszTarget || lstrcmpiA(m_pszSource, pszTarget) == 0)
        throw CZipException(0, "target name must be different than source name");
    CScopedHandle hSrc(CreateFileA(m_pszSource, GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
    if (!hSrc)
        throw CZipException((int)GetLastError(), "unable to open source file");
    // The target is created with CREATE_NEW, so an existing file is never overwritten; creation
    // fails and throws instead.
    TargetFile dst;
    dst.h.Reset(CreateFileA(pszTarget, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, NULL));
    if (!dst.h)
        throw CZipException((int)GetLastError(), "unable to create target file");
    // Set only after creation succeeded, so a failed create does not delete a file that already
    // had that name.
    dst.pszName = pszTarget;

    // The header carries the source's base name and operating system code 11.
    const char* pszBase = m_pszSource;
    // Keeps the part after the last '\\', '/' or ':'. For "C:\\in\\a.txt" the base is "a.txt".
    for (const char* p = m_pszSource; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            pszBase = p + 1;
    // The name is copied with its terminator into a buffer that lives for the whole deflate run,
    // because zlib reads the header fields while it writes them.
    std::vector<char> name(pszBase, pszBase + strlen(pszBase) + 1);
    gz_header header;
    memset(&header, 0, sizeof(header));
    header.name = (Bytef*)name.data();
    header.os = 11;

    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    // windowBits 15 + 16 asks zlib for a gzip wrapper instead of the zlib one, with a 32 KiB
    // window. memLevel 8 is the zlib default.
    int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK)
        throw CZipException(rc, "problem with zipping/unzipping operation : %d");
    // Must come after deflateInit2 and before the first deflate call, or the header fields are not
    // written.
    deflateSetHeader(&zs, &header);

    std::vector<Bytef> in(64 * 1024), out(64 * 1024);
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH)
    {
        DWORD got = 0;
        if (!ReadFile(hSrc.Get(), in.data(), (DWORD)in.size(), &got, NULL))
        {
            deflateEnd(&zs);
            throw CZipException((int)GetLastError(), "problem while %s file", "zipping");
        }
        // A read of 0 bytes is end of file. The last pass then calls deflate with Z_FINISH and no
        // input so the trailer is written, and the outer loop ends after it.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = in.data();
        zs.avail_in = got;
        // Repeats while deflate filled the whole 64 KiB output buffer, because more output may
        // still be pending.
        do
        {
            zs.next_out = out.data();
            zs.avail_out = (uInt)out.size();
            rc = deflate(&zs, flush);
            // Only Z_STREAM_ERROR is fatal. Z_BUF_ERROR only means no progress was possible, and
            // the loop moves on.
            if (rc == Z_STREAM_ERROR)
            {
                deflateEnd(&zs);
                throw CZipException(rc, "problem with zipping/unzipping operation : %d");
            }
            DWORD n = (DWORD)(out.size() - zs.avail_out), written = 0;
            if (n && (!WriteFile(dst.h.Get(), out.data(), n, &written, NULL) || written != n))
            {
                deflateEnd(&zs);
                throw CZipException((int)GetLastError(), "problem while %s file", "zipping");
            }
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    // Marks success, so the destructor closes the target but keeps it.
    dst.bKeep = true;
}
