// CDocferry: the outside conversion library: a document into numbered page pictures (JPEG).
#pragma once

#ifdef DOCFERRY_BUILD
#define DOCFERRY_API __declspec(dllexport)
#else
#define DOCFERRY_API __declspec(dllimport)
#endif

class DOCFERRY_API CDocferry
{
public:
    // Result codes of ConvertDoc besides 0 (success).
    enum
    {
        DOCFERRY_BAD_ARGUMENTS = -31,
        DOCFERRY_SOURCE_MISSING = -32,
        DOCFERRY_TOOLS_MISSING = -33,
        DOCFERRY_CONVERT_FAILED = -34,
        DOCFERRY_RENDER_FAILED = -35,
    };

    CDocferry();
    ~CDocferry();

    // Writes the source's pages: the first under pszFirstPageFile ("<dir>\<stem>.jpg"), page n > 1 as
    // "<dir>\<stem>(n).jpg". 0 on success.
    // The environment variable DOCFERRY_LOG names the log file (else Docferry.log in the temporary
    // folder); DOCFERRY_FAULT "nofiles" succeeds without writing, "fail" fails (for tests).
    int ConvertDoc(const char* pszSource, const char* pszFirstPageFile);

private:
    CDocferry(const CDocferry&);
    CDocferry& operator=(const CDocferry&);
    void* m_pReserved;
};
