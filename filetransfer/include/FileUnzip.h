// CFileUnzip: decompresses one gzip file into a new file.
#pragma once

class CFileUnzip
{
public:
    explicit CFileUnzip(const char* pszSource);
    // Writes the decompressed data to pszTarget, which must not exist; raises CZipException on failure.
    // The name stored in the gzip header is never used: it comes from whoever made the file.
    void Run(const char* pszTarget);

private:
    const char* m_pszSource;
};
