// CDocumentModel: documents opened through the host's tools (PDF pages, workbook cells) or from the
// scripted model, and the pictures the copies and exports make of them.
#include "DocumentModel.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "DocTools.h"
#include "NativeRun.h"
#include "OfficeAuto.h"

// Set in DllMain at process attach. OfficeAutoDir passes it to GetModuleFileNameA so the folder it
// returns is the DLL's own, not the host executable's.
extern HMODULE g_hOfficeAutoModule;

namespace
{
// ScriptedPage cycles through these colours with index (n - 1) % 3. Pages 1, 4 and 7 get red,
// pages 2 and 5 green, and pages 3 and 6 blue.
const COLORREF kPageBands[] = {RGB(255, 0, 0), RGB(0, 192, 0), RGB(0, 0, 255)};

// Returns an empty string when the variable is unset, empty or does not fit the 2048-byte buffer.
// When the value is too long, GetEnvironmentVariableA returns the size it needs, which is at least
// sizeof sz, so the n < sizeof sz test rejects it.
std::string EnvValue(const char* pszName)
{
    char sz[2048];
    DWORD n = GetEnvironmentVariableA(pszName, sz, sizeof sz);
    return n > 0 && n < sizeof sz ? std::string(sz) : std::string();
}

// Any successful attribute lookup counts, so a folder path also passes as an existing document.
BOOL Exists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Cells from the listing of xlsx_cells.py, sheet by sheet; the used range spans the non-empty cells.
BOOL ParseCells(const std::string& strFile, std::vector<CSheetModel>* pSheets)
{
    FILE* pFile = fopen(strFile.c_str(), "rb");
    if (pFile == NULL)
        return FALSE;
    char szLine[4096];
    while (fgets(szLine, sizeof szLine, pFile) != NULL)
    {
        // Cuts the line ending so that neither sheet names nor cell texts keep a trailing CR or
        // LF.
        szLine[strcspn(szLine, "\r\n")] = '\0';
        // A "sheet\t<name>" line starts a new sheet named by the rest of the line. Every later
        // cell line goes into that sheet until the next sheet line.
        if (strncmp(szLine, "sheet\t", 6) == 0)
        {
            pSheets->push_back(CSheetModel());
            pSheets->back().strName = szLine + 6;
            continue;
        }
        // Lines before the first sheet line are skipped, as are lines not of the form
        // "cell\t<row>\t<column>\t<text>". When nothing follows the column, the scan ends before
        // %n and nText stays 0, so the line is skipped. The whitespace directive also eats leading
        // blanks of the text. Example: "cell\t12\t2\tTotal" stores "Total" at (12, 2).
        long nRow = 0, nColumn = 0;
        int nText = 0;
        if (pSheets->empty() || sscanf(szLine, "cell\t%ld\t%ld\t%n", &nRow, &nColumn, &nText) < 2 ||
            nText == 0)
            continue;
        // A repeated (row, column) keeps only the text of its last line.
        pSheets->back().cells[std::make_pair(nRow, nColumn)] = szLine + nText;
    }
    fclose(pFile);
    // The used range is the bounding box of the stored cells. Example: cells at (2,3) and (5,1)
    // give first row 2, first column 1, 4 rows and 3 columns.
    for (CSheetModel& sheet : *pSheets)
    {
        if (sheet.cells.empty())
            continue; // an empty sheet's used range is its first cell
        long nTop = LONG_MAX, nLeft = LONG_MAX, nBottom = 0, nRight = 0;
        for (const auto& cell : sheet.cells)
        {
            nTop = std::min(nTop, cell.first.first);
            nBottom = std::max(nBottom, cell.first.first);
            nLeft = std::min(nLeft, cell.first.second);
            nRight = std::max(nRight, cell.first.second);
        }
        sheet.nFirstRow = nTop;
        sheet.nFirstColumn = nLeft;
        sheet.nRows = nBottom - nTop + 1;
        sheet.nColumns = nRight - nLeft + 1;
    }
    // The read fails when the listing has no sheet line. Sheets with no cells still count as
    // success.
    return !pSheets->empty();
}

// A picture of a page of the scripted model: white, with a band of the page's colour near its top.
HBITMAP ScriptedPage(int nPage)
{
    HDC hdc = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hdc);
    // The bitmap is made compatible with the screen DC rather than the memory DC. A fresh memory
    // DC holds a 1x1 monochrome bitmap, so a bitmap compatible with it would have no colour.
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, 600, 800);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    RECT rc = {0, 0, 600, 800};
    FillRect(hMem, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HBRUSH hBand = CreateSolidBrush(kPageBands[(nPage - 1) % 3]);
    RECT band = {0, 40, 600, 160};
    FillRect(hMem, &band, hBand);
    DeleteObject(hBand);
    // The bitmap is selected out before DeleteDC so it can be returned to the caller. A bitmap can
    // be selected into only one DC at a time.
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    ReleaseDC(NULL, hdc);
    return hBitmap;
}

// A device-dependent copy of a picture, as a copy to the clipboard carries it.
HBITMAP ToScreenBitmap(HBITMAP hSource)
{
    BITMAP bm;
    // A NULL source from a failed render or load passes straight through as NULL.
    if (hSource == NULL || !GetObject(hSource, sizeof bm, &bm))
        return NULL;
    HDC hdc = GetDC(NULL);
    HDC hSrc = CreateCompatibleDC(hdc), hDst = CreateCompatibleDC(hdc);
    // The copy has the source's size in the screen's format. The caller keeps the source and must
    // also delete the new bitmap.
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, bm.bmWidth, bm.bmHeight);
    HGDIOBJ hOldSrc = SelectObject(hSrc, hSource), hOldDst = SelectObject(hDst, hBitmap);
    BitBlt(hDst, 0, 0, bm.bmWidth, bm.bmHeight, hSrc, 0, 0, SRCCOPY);
    SelectObject(hSrc, hOldSrc);
    SelectObject(hDst, hOldDst);
    DeleteDC(hSrc);
    DeleteDC(hDst);
    ReleaseDC(NULL, hdc);
    return hBitmap;
}

// The smallest valid JPEG (8x8 grey) the scripted model's exports write.
const unsigned char kTinyJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07,
    0x07, 0x09, 0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F,
    0x14, 0x1D, 0x1A, 0x1F, 0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C,
    0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29, 0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D,
    0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08,
    0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xFF, 0xC4, 0x00, 0x14,
    0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};
} // namespace

std::string OfficeAutoDir()
{
    char sz[MAX_PATH] = "";
    // Takes the full path of this DLL. The folder is everything before the last backslash, with no
    // trailing backslash. A name with no backslash is returned whole.
    GetModuleFileNameA(g_hOfficeAutoModule, sz, MAX_PATH);
    char* pSlash = strrchr(sz, '\\');
    if (pSlash != NULL)
        *pSlash = '\0';
    return sz;
}

// The selected page and the active sheet start at 1, so a Copy before any GoTo uses page 1. Each
// application object builds its own model, so the script variable is read again for each one.
CDocumentModel::CDocumentModel()
    : m_nPages(0), m_nSlides(0), m_dSlideWidth(0), m_dSlideHeight(0), m_nSelectedPage(1), m_nActiveSheet(1),
      m_bOpen(FALSE), m_bScripted(FALSE), m_dwDelay(0), m_nScriptPages(0), m_nScriptSlides(0),
      m_dScriptWidth(0), m_dScriptHeight(0)
{
    // Scripted mode is chosen once, here, and the Open methods branch on it from then on.
    m_bScripted = LoadScript();
}

CDocumentModel::~CDocumentModel()
{
    // Dropping the session here means a model released by the last automation object also gives up
    // its tool session.
    Close();
}

BOOL CDocumentModel::LoadScript()
{
    // The model file has four kinds of line: "pages N", "slides N W H", "delay MS" and "sheet ROW
    // COL ROWS COLS". Other lines are ignored, and a later pages, slides or delay line overrides
    // an earlier one. Any file that opens, even an empty one, returns TRUE and so turns on
    // scripted mode.
    std::string strFile = EnvValue(OFFICEAUTO_MODEL_ENV);
    if (strFile.empty())
        return FALSE;
    FILE* pFile = fopen(strFile.c_str(), "r");
    if (pFile == NULL)
        return FALSE;
    char szLine[256];
    while (fgets(szLine, sizeof szLine, pFile) != NULL)
    {
        CSheetModel sheet;
        unsigned long nDelay = 0;
        if (sscanf(szLine, "pages %d", &m_nScriptPages) == 1 ||
            sscanf(szLine, "slides %d %lf %lf", &m_nScriptSlides, &m_dScriptWidth, &m_dScriptHeight) == 3)
            continue;
        if (sscanf(szLine, "delay %lu", &nDelay) == 1)
            m_dwDelay = nDelay;
        else if (sscanf(szLine, "sheet %ld %ld %ld %ld", &sheet.nFirstRow, &sheet.nFirstColumn, &sheet.nRows,
                        &sheet.nColumns) == 4)
        {
            // Sheets are named Sheet1, Sheet2 and so on in file order. Each cell of the range gets
            // the text R<row>C<column>. Example: "sheet 2 3 2 2" fills (2,3) "R2C3", (2,4) "R2C4",
            // (3,3) "R3C3" and (3,4) "R3C4".
            sheet.strName = "Sheet" + std::to_string(m_scriptSheets.size() + 1);
            for (long r = 0; r < sheet.nRows; r++)
                for (long c = 0; c < sheet.nColumns; c++)
                    sheet.cells[std::make_pair(sheet.nFirstRow + r, sheet.nFirstColumn + c)] =
                        "R" + std::to_string(sheet.nFirstRow + r) + "C" +
                        std::to_string(sheet.nFirstColumn + c);
            m_scriptSheets.push_back(sheet);
        }
    }
    fclose(pFile);
    return TRUE;
}

void CDocumentModel::Delay() const
{
    // A delay of zero means no wait.
    if (m_dwDelay > 0)
        Sleep(m_dwDelay);
}

void CDocumentModel::Close()
{
    // Only the session, the PDF path and the open flag are reset. The page, slide and size fields
    // keep the values of the last open.
    m_pSession.reset();
    m_strPdf.clear();
    m_bOpen = FALSE;
}

BOOL CDocumentModel::OpenPdf(const std::string& strPath)
{
    // Word documents and presentations share this path: the tools convert the document to PDF and
    // read its page count and page size. Any failure after the session is made closes it again.
    if (!Exists(strPath) || !CDocToolSession::ToolsPresent())
        return FALSE;
    m_pSession.reset(new CDocToolSession);
    m_strPdf = m_pSession->ConvertToPdf(strPath);
    int nPages = 0;
    if (m_strPdf.empty() || !m_pSession->ReadPdfInfo(m_strPdf, &nPages, &m_dSlideWidth, &m_dSlideHeight))
    {
        Close();
        return FALSE;
    }
    // Both counts take the PDF page count, so a Word document also has slides and a presentation
    // also has pages.
    m_nPages = m_nSlides = nPages;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CDocumentModel::OpenWord(const std::string& strPath)
{
    if (m_bScripted)
    {
        // In scripted mode the counts come from the script. Success only needs the file to exist;
        // its content is never read.
        m_nPages = m_nScriptPages;
        return m_bOpen = Exists(strPath);
    }
    return OpenPdf(strPath);
}

BOOL CDocumentModel::OpenPresentation(const std::string& strPath)
{
    if (m_bScripted)
    {
        m_nSlides = m_nScriptSlides;
        m_dSlideWidth = m_dScriptWidth;
        m_dSlideHeight = m_dScriptHeight;
        return m_bOpen = Exists(strPath);
    }
    return OpenPdf(strPath);
}

BOOL CDocumentModel::OpenWorkbook(const std::string& strPath)
{
    // The sheets are cleared first so that a failed open never leaves the sheets of an earlier
    // workbook.
    m_sheets.clear();
    if (m_bScripted)
    {
        m_sheets = m_scriptSheets;
        return m_bOpen = Exists(strPath);
    }
    if (!Exists(strPath) || !CDocToolSession::HasItsKindsSignature(strPath))
        return FALSE;
    // A Python interpreter runs xlsx_cells.py from this DLL's folder. The script writes the
    // listing that ParseCells reads.
    std::string strPython = FindNativeProgram({"/usr/bin/python3"});
    std::string strScript = OfficeAutoDir() + "\\xlsx_cells.py";
    if (strPython.empty() || !Exists(strScript))
        return FALSE;
    m_pSession.reset(new CDocToolSession);
    std::string strWorkbook = m_pSession->GetWorkDir() + "\\book.xlsx";
    // An .xlsx file is copied into the work folder as book.xlsx. Every other kind goes through the
    // tool's conversion, whose output path replaces strWorkbook.
    if (LowerExtension(strPath) == ".xlsx")
    {
        if (!CopyFileA(strPath.c_str(), strWorkbook.c_str(), FALSE))
            return FALSE;
    }
    else
    {
        // Older workbooks are read after the office tool has saved them in the newer form.
        strWorkbook = m_pSession->ConvertTo(strPath, "xlsx");
        if (strWorkbook.empty())
            return FALSE;
    }
    std::string strCells = m_pSession->GetWorkDir() + "\\cells.txt";
    // The script gets native paths for itself, the workbook and its output. A nonzero exit or a
    // listing with no sheet closes the session and clears any sheets that were partly read.
    if (m_pSession->Run(
            {strPython, NativePathOf(strScript), NativePathOf(strWorkbook), NativePathOf(strCells)},
            CDocToolSession::kPopplerTimeout) != 0 ||
        !ParseCells(strCells, &m_sheets))
    {
        Close();
        m_sheets.clear();
        return FALSE;
    }
    return m_bOpen = TRUE;
}

HBITMAP CDocumentModel::RenderPage(int nPage)
{
    // Pages are numbered from 1 to m_nPages. Close leaves m_nPages as it was, so the scripted
    // branch still renders pages after Close.
    if (nPage < 1 || nPage > m_nPages)
        return NULL;
    if (m_bScripted)
        return ScriptedPage(nPage);
    // Outside scripted mode, pages can only be rendered after a successful open through the tools.
    if (!m_pSession)
        return NULL;
    // The page is rendered to a PPM file, loaded and the file deleted. The loaded picture is then
    // copied to screen format, and the intermediate bitmap is deleted.
    std::string strFile = m_pSession->RenderPage(m_strPdf, nPage, "ppm", 1010, 0, 0);
    HBITMAP hDib = strFile.empty() ? NULL : LoadPpmBitmap(strFile);
    DeleteFileA(strFile.c_str());
    HBITMAP hBitmap = ToScreenBitmap(hDib);
    if (hDib != NULL)
        DeleteObject(hDib);
    return hBitmap;
}

HBITMAP CDocumentModel::RenderRange(const CSheetModel& sheet, long nRow1, long nColumn1, long nRow2,
                                    long nColumn2)
{
    // Each cell is 72 by 20 pixels, and one extra pixel holds the closing gridline. Example: B2:C4
    // has 3 rows and 2 columns, giving a picture 145 by 61.
    const int kCellWidth = 72, kCellHeight = 20;
    long nRows = nRow2 - nRow1 + 1, nColumns = nColumn2 - nColumn1 + 1;
    // An inverted or empty range returns NULL, as do ranges over 10000 rows or 1000 columns.
    if (nRows <= 0 || nColumns <= 0 || nRows > 10000 || nColumns > 1000)
        return NULL;
    int nWidth = (int)(nColumns * kCellWidth + 1), nHeight = (int)(nRows * kCellHeight + 1);
    HDC hdc = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hdc);
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, nWidth, nHeight);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(hMem, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
    HGDIOBJ hOldPen = SelectObject(hMem, hPen);
    // The <= loops draw one line more than there are rows or columns, which gives the bottom and
    // right borders.
    for (long r = 0; r <= nRows; r++)
    {
        MoveToEx(hMem, 0, (int)(r * kCellHeight), NULL);
        LineTo(hMem, nWidth, (int)(r * kCellHeight));
    }
    for (long c = 0; c <= nColumns; c++)
    {
        MoveToEx(hMem, (int)(c * kCellWidth), 0, NULL);
        LineTo(hMem, (int)(c * kCellWidth), nHeight);
    }
    SelectObject(hMem, hOldPen);
    DeleteObject(hPen);
    SetBkMode(hMem, TRANSPARENT);
    SetTextColor(hMem, RGB(0, 0, 0));
    HGDIOBJ hOldFont = SelectObject(hMem, GetStockObject(DEFAULT_GUI_FONT));
    // Every stored cell of the sheet is visited and those outside the range are skipped, so the
    // cost follows the sheet's cell count, not the range size.
    for (const auto& cell : sheet.cells)
    {
        long r = cell.first.first, c = cell.first.second;
        if (r < nRow1 || r > nRow2 || c < nColumn1 || c > nColumn2)
            continue;
        // The text box sits inside the gridlines, 3 pixels in on the left and 2 at the top.
        // DrawTextA clips text that runs past it, and DT_NOPREFIX draws '&' literally.
        RECT rcCell = {(int)((c - nColumn1) * kCellWidth + 3), (int)((r - nRow1) * kCellHeight + 2),
                       (int)((c - nColumn1 + 1) * kCellWidth - 2), (int)((r - nRow1 + 1) * kCellHeight - 1)};
        DrawTextA(hMem, cell.second.c_str(), (int)cell.second.size(), &rcCell,
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The font and bitmap are restored before DeleteDC so the returned bitmap is free. The stock
    // font needs no deletion.
    SelectObject(hMem, hOldFont);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    ReleaseDC(NULL, hdc);
    return hBitmap;
}

BOOL CDocumentModel::ExportSlide(int nSlide, const std::string& strPath, int nWidth, int nHeight)
{
    // The slide number and a size of 1 to 20000 pixels are checked in both modes.
    if (nSlide < 1 || nSlide > m_nSlides || nWidth <= 0 || nHeight <= 0 || nWidth > 20000 || nHeight > 20000)
        return FALSE;
    if (m_bScripted)
    {
        // In scripted mode the same small JPEG is written whatever size was asked for. Success
        // needs a complete write and a successful close.
        FILE* pFile = fopen(strPath.c_str(), "wb");
        if (pFile == NULL)
            return FALSE;
        BOOL bOk = fwrite(kTinyJpeg, 1, sizeof kTinyJpeg, pFile) == sizeof kTinyJpeg;
        return fclose(pFile) == 0 && bOk;
    }
    if (!m_pSession)
        return FALSE;
    // The slide is rendered as a JPEG of the requested pixel size and moved onto the target path,
    // replacing any existing file. MOVEFILE_COPY_ALLOWED lets the move copy across volumes.
    std::string strFile = m_pSession->RenderPage(m_strPdf, nSlide, "jpeg", 0, nWidth, nHeight);
    return !strFile.empty() &&
           MoveFileExA(strFile.c_str(), strPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
}
