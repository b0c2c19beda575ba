// CFileZip: compresses one file into a new gzip file whose header names the source file.
#pragma once

class CFileZip
{
public:
    explicit CFileZip(const char* pszSource);
    // Writes the gzip file pszTarget, which must not exist; raises CZipException on failure.
    void Run(const char* pszTarget);

private:
    const char* m_pszSource;
};
