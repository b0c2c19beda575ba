// CDocToolSession: LibreOffice and poppler run natively from a work folder that the session removes.
#include "DocTools.h"

#include <stdio.h>
#include <string.h>

#include "NativeRun.h"

namespace
{
// The candidates are tried in order; FindNativeProgram returns the first that exists on the host,
// as a native path.
const char* const kOffice[] = {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"};
const char* const kPdfToPpm[] = {"/usr/bin/pdftoppm"};
const char* const kPdfInfo[] = {"/usr/bin/pdfinfo"};

template <size_t N> std::string Find(const char* const (&names)[N])
{
    return FindNativeProgram(std::vector<std::string>(names, names + N));
}

// Reads up to nBytes from the start of the file: fewer for a short file, and an empty string when
// the file cannot be opened.
std::string ReadHead(const std::string& strPath, size_t nBytes)
{
    std::string str;
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (pFile == NULL)
        return str;
    str.resize(nBytes);
    str.resize(fread(&str[0], 1, nBytes, pFile));
    fclose(pFile);
    return str;
}
} // namespace

std::string LowerExtension(const std::string& strPath)
{
    // A dot before the last slash belongs to a folder name, so "C:\a.b\file" gives an empty
    // extension, while "Notes.v2.DOCX" gives ".docx".
    size_t nDot = strPath.find_last_of('.');
    size_t nSlash = strPath.find_last_of("\\/");
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return std::string();
    std::string str = strPath.substr(nDot);
    for (char& ch : str)
        if (ch >= 'A' && ch <= 'Z')
            ch = (char)(ch - 'A' + 'a');
    return str;
}

CDocToolSession::CDocToolSession() : m_nFile(0)
{
    // On failure the work folder name stays empty: IsOpen is FALSE and the destructor removes
    // nothing.
    m_strWorkDir = MakeScratchDir("doctools-");
    if (m_strWorkDir.empty())
        return;
    m_strProfileDir = m_strWorkDir + "\\profile";
    CreateDirectoryA(m_strProfileDir.c_str(), NULL);
}

CDocToolSession::~CDocToolSession()
{
    // Removes the folder together with every copy, converted output and page picture still inside
    // it.
    RemoveTree(m_strWorkDir);
}

BOOL CDocToolSession::ToolsPresent()
{
    // All three tools are required; if any one is missing, the result is FALSE.
    return !Find(kOffice).empty() && !Find(kPdfToPpm).empty() && !Find(kPdfInfo).empty();
}

BOOL CDocToolSession::HasItsKindsSignature(const std::string& strPath)
{
    static const char* const kZipKinds[] = {".docx", ".xlsx", ".pptx"};
    static const char* const kCompoundKinds[] = {".doc", ".xls", ".ppt"};
    std::string strExtension = LowerExtension(strPath);
    std::string strHead = ReadHead(strPath, 8);
    for (const char* psz : kZipKinds)
        if (strExtension == psz)
            return strHead.compare(0, 4, "PK\x03\x04", 4) == 0;
    for (const char* psz : kCompoundKinds)
        if (strExtension == psz)
            return strHead == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (strExtension == ".pdf")
        return strHead.compare(0, 5, "%PDF-") == 0;
    // Files with any other extension are not checked.
    return TRUE;
}

int CDocToolSession::Run(const std::vector<std::string>& argv, DWORD dwTimeout, std::string* pstrOutput)
{
    return RunNative(argv, m_strWorkDir, dwTimeout, pstrOutput);
}

std::string CDocToolSession::ConvertTo(const std::string& strSource, const char* pszFormat)
{
    if (!IsOpen() || GetFileAttributesA(strSource.c_str()) == INVALID_FILE_ATTRIBUTES ||
        !HasItsKindsSignature(strSource))
        return std::string();
    // The tool sees a copy under a plain name: the source's name, whatever it holds, is no argument.
    std::string strExtension;
    // Only lower-case letters, digits and dots survive, so "Q3 Report.DOCX" is copied as doc1.docx
    // when this is the session's first file.
    for (char ch : LowerExtension(strSource))
        if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.')
            strExtension += ch;
    char szName[32];
    // m_nFile is shared with RenderPage, so every copy and picture in the session gets a new
    // number and none overwrites another.
    snprintf(szName, sizeof szName, "\\doc%d", ++m_nFile);
    std::string strCopy = m_strWorkDir + szName + strExtension;
    if (!CopyFileA(strSource.c_str(), strCopy.c_str(), FALSE))
        return std::string();
    std::string strOffice = Find(kOffice);
    if (strOffice.empty())
        return std::string();
    std::vector<std::string> argv = {strOffice,
                                     "--headless",
                                     "--norestore",
                                     "--nolockcheck",
                                     "-env:UserInstallation=file://" + NativePathOf(m_strProfileDir),
                                     "--convert-to",
                                     pszFormat,
                                     "--outdir",
                                     NativePathOf(m_strWorkDir),
                                     NativePathOf(strCopy)};
    if (Run(argv, kOfficeTimeout) != 0)
        return std::string();
    // The tool names its output after the copy's stem, with the format as the extension, so
    // doc1.docx converted to pdf is expected as doc1.pdf. A missing output counts as failure even
    // after exit code 0.
    std::string strOut = m_strWorkDir + szName + "." + pszFormat;
    if (GetFileAttributesA(strOut.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::string();
    return strOut;
}

BOOL CDocToolSession::ReadPdfInfo(const std::string& strPdf, int* pnPages, double* pdWidth, double* pdHeight)
{
    std::string strInfo = Find(kPdfInfo);
    std::string strOutput;
    // Success also depends on what pdfinfo prints, not only on its exit code.
    if (strInfo.empty() || Run({strInfo, NativePathOf(strPdf)}, kPopplerTimeout, &strOutput) != 0)
        return FALSE;
    int nPages = -1;
    double dWidth = 0, dHeight = 0;
    size_t nPos = strOutput.find("Pages:");
    if (nPos != std::string::npos)
        sscanf(strOutput.c_str() + nPos + 6, "%d", &nPages);
    nPos = strOutput.find("Page size:");
    if (nPos != std::string::npos)
        sscanf(strOutput.c_str() + nPos + 10, "%lf x %lf", &dWidth, &dHeight);
    // Only the page count is required. pnPages must point somewhere, while the size pointers may
    // be NULL.
    if (nPages < 0)
        return FALSE;
    *pnPages = nPages;
    if (pdWidth != NULL)
        *pdWidth = dWidth;
    if (pdHeight != NULL)
        *pdHeight = dHeight;
    return TRUE;
}

std::string CDocToolSession::RenderPage(const std::string& strPdf, int nPage, const char* pszFormat,
                                        int nScaleTo, int nWidth, int nHeight)
{
    std::string strTool = Find(kPdfToPpm);
    if (strTool.empty())
        return std::string();
    char szName[32];
    snprintf(szName, sizeof szName, "\\page%d", ++m_nFile);
    std::string strStem = m_strWorkDir + szName;
    // The first and last page are the same, and -singlefile keeps the page number out of the
    // output name.
    std::vector<std::string> argv = {strTool,      "-f", std::to_string(nPage), "-l", std::to_string(nPage),
                                     "-singlefile"};
    bool bJpeg = strcmp(pszFormat, "jpeg") == 0;
    if (bJpeg)
        argv.push_back("-jpeg");
    // The exact size is used only when both sides are positive; otherwise nScaleTo sets the long
    // side.
    if (nWidth > 0 && nHeight > 0)
    {
        argv.insert(argv.end(),
                    {"-scale-to-x", std::to_string(nWidth), "-scale-to-y", std::to_string(nHeight)});
    }
    else
        argv.insert(argv.end(), {"-scale-to", std::to_string(nScaleTo)});
    argv.push_back(NativePathOf(strPdf));
    argv.push_back(NativePathOf(strStem));
    if (Run(argv, kPopplerTimeout) != 0)
        return std::string();
    // The tool appends the extension to the stem: "<work>\page3" becomes "<work>\page3.jpg" for
    // jpeg and "<work>\page3.ppm" otherwise.
    std::string strFile = strStem + (bJpeg ? ".jpg" : ".ppm");
    return GetFileAttributesA(strFile.c_str()) != INVALID_FILE_ATTRIBUTES ? strFile : std::string();
}

HBITMAP LoadPpmBitmap(const std::string& strPath)
{
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (pFile == NULL)
        return NULL;
    int nWidth = 0, nHeight = 0, nMax = 0;
    char szMagic[3] = "";
    HBITMAP hBitmap = NULL;
    // Only binary PPM with a maximum of 255 and sides up to 20000 is read, and the header must be
    // exactly the four whitespace-separated fields.
    if (fscanf(pFile, "%2s %d %d %d", szMagic, &nWidth, &nHeight, &nMax) == 4 && strcmp(szMagic, "P6") == 0 &&
        nWidth > 0 && nHeight > 0 && nWidth <= 20000 && nHeight <= 20000 && nMax == 255)
    {
        fgetc(pFile); // the single blank after the header
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = nWidth;
        // A negative height makes the DIB top-down, so file row y lands in DIB row y.
        bmi.bmiHeader.biHeight = -nHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        BYTE* pBits = NULL;
        hBitmap = CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
        if (hBitmap != NULL)
        {
            // DIB rows are padded to 4 bytes: a width of 5 gives 15 bytes of pixels in a 16-byte
            // row.
            int nStride = (nWidth * 3 + 3) & ~3;
            std::vector<BYTE> row(nWidth * 3);
            for (int y = 0; y < nHeight; y++)
            {
                // A short read discards the whole picture instead of returning a partly filled
                // one.
                if (fread(&row[0], 1, row.size(), pFile) != row.size())
                {
                    DeleteObject(hBitmap);
                    hBitmap = NULL;
                    break;
                }
                BYTE* pDst = pBits + (size_t)y * nStride;
                for (int x = 0; x < nWidth; x++)
                {
                    // PPM stores pixels as RGB and the DIB as BGR, so red and blue are swapped.
                    pDst[x * 3] = row[x * 3 + 2];
                    pDst[x * 3 + 1] = row[x * 3 + 1];
                    pDst[x * 3 + 2] = row[x * 3];
                }
            }
        }
    }
    fclose(pFile);
    return hBitmap;
}
