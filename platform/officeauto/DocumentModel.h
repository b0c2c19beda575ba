// CDocumentModel: what the stand-in knows of the open document: Word pages, Excel sheets and their cells,
// PowerPoint slides; read through the host's tools, or from a scripted model for unit tests.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDocToolSession;

struct CSheetModel
{
    std::string strName;
    long nFirstRow = 1, nFirstColumn = 1, nRows = 1, nColumns = 1; // the used range
    std::map<std::pair<long, long>, std::string> cells;            // (row, column) -> text
};

class CDocumentModel
{
public:
    CDocumentModel();
    ~CDocumentModel();

    // FALSE when the document cannot be read as its kind.
    BOOL OpenWord(const std::string& strPath);
    BOOL OpenWorkbook(const std::string& strPath);
    BOOL OpenPresentation(const std::string& strPath);
    // Drops the document and its work folder.
    void Close();
    BOOL IsOpen() const { return m_bOpen; }

    // Page n of the Word document as a picture (the caller deletes it); NULL on failure.
    HBITMAP RenderPage(int nPage);
    // The cells of a range drawn as a grid (the caller deletes it); NULL when it has no cell.
    HBITMAP RenderRange(const CSheetModel& sheet, long nRow1, long nColumn1, long nRow2, long nColumn2);
    // Slide n as a JPEG file of that size.
    BOOL ExportSlide(int nSlide, const std::string& strPath, int nWidth, int nHeight);
    // The scripted delay of every call.
    void Delay() const;

    int m_nPages;
    std::vector<CSheetModel> m_sheets;
    int m_nSlides;
    double m_dSlideWidth, m_dSlideHeight; // points
    int m_nSelectedPage;                  // Word: the page the selection went to
    long m_nActiveSheet;                  // Excel: 1-based

private:
    BOOL LoadScript();
    BOOL OpenPdf(const std::string& strPath);

    BOOL m_bOpen;
    BOOL m_bScripted;
    DWORD m_dwDelay;
    std::vector<CSheetModel> m_scriptSheets;
    int m_nScriptPages, m_nScriptSlides;
    double m_dScriptWidth, m_dScriptHeight;
    std::unique_ptr<CDocToolSession> m_pSession;
    std::string m_strPdf;
};

// The folder of OfficeAuto.dll.
std::string OfficeAutoDir();
