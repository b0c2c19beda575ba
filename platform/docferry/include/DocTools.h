// The host's document tools as the stand-ins use them: documents to PDF (LibreOffice), PDF facts and
// pages as pictures (poppler), each run in a work folder with an office profile of its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CDocToolSession
{
public:
    // A work folder with a profile folder inside; both go with the session.
    CDocToolSession();
    ~CDocToolSession();

    BOOL IsOpen() const { return !m_strWorkDir.empty(); }
    const std::string& GetWorkDir() const { return m_strWorkDir; }

    // The document converted to PDF in the work folder (from a copy under a plain name, so the source's
    // own name reaches no tool); empty when the document is not of its named kind or the tool fails.
    std::string ConvertToPdf(const std::string& strSource) { return ConvertTo(strSource, "pdf"); }
    // The same into another format of the office tool ("xlsx").
    std::string ConvertTo(const std::string& strSource, const char* pszFormat);
    BOOL ReadPdfInfo(const std::string& strPdf, int* pnPages, double* pdWidth, double* pdHeight);
    // One page as a picture file in the work folder: "jpeg" or "ppm"; nScaleTo scales the long side to it
    // (when nWidth and nHeight are 0), else the page is scaled to exactly nWidth x nHeight.
    std::string RenderPage(const std::string& strPdf, int nPage, const char* pszFormat, int nScaleTo,
                           int nWidth, int nHeight);
    // Runs a host program with the work folder as scratch; see RunNative.
    int Run(const std::vector<std::string>& argv, DWORD dwTimeout, std::string* pstrOutput = NULL);

    // FALSE when a file named as an Office container is not one (an .docx that is no zip archive,
    // an .doc that is no compound file).
    static BOOL HasItsKindsSignature(const std::string& strPath);
    // The tools are present on the host.
    static BOOL ToolsPresent();

    enum
    {
        kOfficeTimeout = 180000, // ms
        kPopplerTimeout = 60000,
    };

private:
    std::string m_strWorkDir;
    std::string m_strProfileDir;
    int m_nFile;
};

// A 24-bit top-down picture read from a binary PPM file; NULL when it is none.
HBITMAP LoadPpmBitmap(const std::string& strPath);
// Lower-cased extension with its dot.
std::string LowerExtension(const std::string& strPath);
