// CTableObject and the Word, Excel and PowerPoint objects of the stand-in.
#include "OfficeObjects.h"

#include <stdlib.h>

// Objects built this way name their members in a table and answer them all through one handler.
CTableObject::CTableObject(const std::string& strName, std::shared_ptr<CDocumentModel> pModel,
                           std::initializer_list<AutoMember> members, AutoHandler handler)
    : CAutoObject(strName, pModel), m_members(members), m_handler(handler)
{
}

const char* CTableObject::MemberName(DISPID dispid, BOOL bPut) const
{
    // Lookup is linear and matches both the dispid and the get/put kind. A member listed only as a
    // put, such as Visible, is unknown when read.
    for (const AutoMember& member : m_members)
        if (member.dispid == dispid && member.bPut == bPut)
            return member.pszName;
    return NULL;
}

// The bPut flag is dropped, so a get and a put with the same dispid reach the same handler code.
HRESULT CTableObject::Member(DISPID dispid, BOOL, const CAutoArgs& args, VARIANT* pResult)
{
    return m_handler(dispid, args, pResult);
}

// Takes ownership of hBitmap: it is deleted on every failure, and on success the clipboard owns
// it. OpenClipboard is tried up to 50 times, 20 ms apart, because another window may hold the
// clipboard.
BOOL PutPictureOnClipboard(HBITMAP hBitmap)
{
    BOOL bOpen = FALSE;
    for (int nTry = 0; nTry < 50 && !(bOpen = OpenClipboard(NULL)); nTry++)
        Sleep(20);
    if (!bOpen)
    {
        if (hBitmap != NULL)
            DeleteObject(hBitmap);
        return FALSE;
    }
    // The clipboard is emptied before the fault check. The "nocopy" fault therefore leaves an
    // empty clipboard while still reporting success.
    EmptyClipboard();
    BOOL bOk = TRUE;
    if (CAutoObject::HasFault("nocopy"))
    {
        if (hBitmap != NULL)
            DeleteObject(hBitmap);
    }
    else if (hBitmap == NULL || SetClipboardData(CF_BITMAP, hBitmap) == NULL)
    {
        if (hBitmap != NULL)
            DeleteObject(hBitmap);
        bOk = FALSE;
    }
    CloseClipboard();
    return bOk;
}

namespace
{
typedef std::shared_ptr<CDocumentModel> Model;

void SetLong(VARIANT* pResult, long nValue)
{
    pResult->vt = VT_I4;
    pResult->lVal = nValue;
}
// Reports a value as VT_R4, which PageSetup uses for the slide sizes.
void SetFloat(VARIANT* pResult, float fValue)
{
    pResult->vt = VT_R4;
    pResult->fltVal = fValue;
}
void SetObject(VARIANT* pResult, CAutoObject* pObject)
{
    pResult->vt = VT_DISPATCH;
    pResult->pdispVal = pObject;
}

// ---- Word ----
CAutoObject* WordSelection(Model pModel)
{
    return new CTableObject(
        "Word.Selection", pModel,
        {{173, FALSE, "GoTo"}, {300, FALSE, "Extend"}, {111, FALSE, "MoveEnd"}, {120, FALSE, "Copy"}},
        [pModel](DISPID dispid, const CAutoArgs& args, VARIANT* pResult) -> HRESULT {
            // Only GoTo, MoveEnd and Copy have cases. Extend, and any dispid without a case,
            // return success and do nothing.
            switch (dispid)
            {
            case 173: // GoTo(What, Which, Count, Name): only pages, absolute
                // GoTo moves only when What, argument 0, is 1, and then takes Count, argument 2,
                // defaulting to 1. Example: GoTo(1, 1, 3) selects page 3 for the next Copy. The
                // page number is not checked here; RenderPage returns NULL for a page out of
                // range, so the Copy then fails.
                if (args.Long(0, 0) == 1)
                    pModel->m_nSelectedPage = (int)args.Long(2, 1);
                return S_OK;
            // MoveEnd always answers 1.
            case 111:
                SetLong(pResult, 1);
                return S_OK;
            case 120:
                // Copy renders the page GoTo chose, or page 1 if GoTo was never called.
                return PutPictureOnClipboard(pModel->RenderPage(pModel->m_nSelectedPage)) ? S_OK : E_FAIL;
            }
            return S_OK;
        });
}

CAutoObject* WordDocument(Model pModel)
{
    return new CTableObject("Word.Document", pModel,
                            {{118, FALSE, "ComputeStatistics"}, {65535, FALSE, "Select"}},
                            [pModel](DISPID dispid, const CAutoArgs& args, VARIANT* pResult) -> HRESULT {
                                // A missing statistic argument defaults to -1 and so answers 0.
                                if (dispid == 118) // the page statistic is 2
                                    SetLong(pResult, args.Long(0, -1) == 2 ? pModel->m_nPages : 0);
                                return S_OK;
                            });
}
} // namespace

CAutoObject* CreateWordApplication()
{
    // Each application creates one model. Every object it hands out captures the same shared_ptr,
    // so the model lives until the last of them is destroyed.
    Model pModel = std::make_shared<CDocumentModel>();
    return new CTableObject(
        "Word.Application", pModel,
        {{23, TRUE, "Visible"},
         {93, FALSE, "Options"},
         {6, FALSE, "Documents"},
         {5, FALSE, "Selection"},
         {1105, FALSE, "Quit"}},
        [pModel](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
            switch (dispid)
            {
            case 93:
                // The two Options puts are accepted and ignored.
                SetObject(pResult, new CTableObject("Word.Options", pModel,
                                                    {{277, TRUE, "Option277"}, {276, TRUE, "Option276"}},
                                                    [](DISPID, const CAutoArgs&, VARIANT*) { return S_OK; }));
                return S_OK;
            case 6:
                SetObject(pResult, new CTableObject(
                                       "Word.Documents", pModel, {{12, FALSE, "Open"}},
                                       [pModel](DISPID, const CAutoArgs& args, VARIANT* pOpened) -> HRESULT {
                                           // Documents.Open reads the path from argument 0. A
                                           // failed open returns E_FAIL; a successful one returns
                                           // a new document object on the same model.
                                           if (!pModel->OpenWord(args.String(0)))
                                               return E_FAIL;
                                           SetObject(pOpened, WordDocument(pModel));
                                           return S_OK;
                                       }));
                return S_OK;
            case 5:
                SetObject(pResult, WordSelection(pModel));
                return S_OK;
            case 1105:
                // Quit only closes the model. A Visible put falls through to the default success.
                pModel->Close();
                return S_OK;
            }
            return S_OK;
        });
}

// ---- Excel ----
namespace
{
// "B12" -> row 12, column 2.
BOOL ParseCell(const std::string& strCell, long* pnRow, long* pnColumn)
{
    // Letters are read as a base-26 column with no zero digit: "AB" gives 1*26 + 2 = 28. At least
    // one letter and at least one character after them are required. The column may be at most
    // 16384, and the row must be a whole number from 1 to 1048576 with nothing after it.
    size_t i = 0;
    long nColumn = 0;
    while (i < strCell.size() && isalpha((unsigned char)strCell[i]))
        nColumn = nColumn * 26 + (toupper((unsigned char)strCell[i++]) - 'A' + 1);
    if (i == 0 || i == strCell.size() || nColumn > 16384)
        return FALSE;
    char* pEnd = NULL;
    long nRow = strtol(strCell.c_str() + i, &pEnd, 10);
    if (*pEnd != '\0' || nRow < 1 || nRow > 1048576)
        return FALSE;
    *pnRow = nRow;
    *pnColumn = nColumn;
    return TRUE;
}

// The count is captured when the object is made, so it does not follow later changes to the range
// or the model.
CAutoObject* ExcelCount(Model pModel, const char* pszName, long nCount)
{
    return new CTableObject(pszName, pModel, {{118, FALSE, "Count"}},
                            [nCount](DISPID, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
                                SetLong(pResult, nCount);
                                return S_OK;
                            });
}

CAutoObject* ExcelRange(Model pModel, size_t nSheet, long nRow1, long nColumn1, long nRow2, long nColumn2)
{
    return new CTableObject("Excel.Range", pModel,
                            {{258, FALSE, "Rows"},
                             {241, FALSE, "Columns"},
                             {118, FALSE, "Count"},
                             {257, FALSE, "Row"},
                             {240, FALSE, "Column"},
                             {304, FALSE, "Activate"},
                             {235, FALSE, "Select"},
                             {551, FALSE, "Copy"}},
                            [=](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
                                // The range bounds are captured by value. Example: B2:D5 gives
                                // Rows 4, Columns 3, Count 12, Row 2 and Column 2. Activate and
                                // Select succeed and do nothing.
                                long nRows = nRow2 - nRow1 + 1, nColumns = nColumn2 - nColumn1 + 1;
                                switch (dispid)
                                {
                                case 258:
                                    SetObject(pResult, ExcelCount(pModel, "Excel.Rows", nRows));
                                    return S_OK;
                                case 241:
                                    SetObject(pResult, ExcelCount(pModel, "Excel.Columns", nColumns));
                                    return S_OK;
                                case 118:
                                    SetLong(pResult, nRows * nColumns);
                                    return S_OK;
                                case 257:
                                    SetLong(pResult, nRow1);
                                    return S_OK;
                                case 240:
                                    SetLong(pResult, nColumn1);
                                    return S_OK;
                                case 551:
                                    // The sheet index is checked against the model's sheets at the
                                    // time of the call, because the workbook may have been closed
                                    // or reopened since the range was made.
                                    if (nSheet >= pModel->m_sheets.size())
                                        return E_FAIL;
                                    return PutPictureOnClipboard(pModel->RenderRange(
                                               pModel->m_sheets[nSheet], nRow1, nColumn1, nRow2, nColumn2))
                                               ? S_OK
                                               : E_FAIL;
                                }
                                return S_OK;
                            });
}

CAutoObject* ExcelWorksheet(Model pModel, size_t nSheet)
{
    return new CTableObject(
        "Excel.Worksheet", pModel,
        {{304, FALSE, "Activate"}, {412, FALSE, "UsedRange"}, {197, FALSE, "Range"}},
        [=](DISPID dispid, const CAutoArgs& args, VARIANT* pResult) -> HRESULT {
            // Every member checks the index against the current sheets. After a reopen with fewer
            // sheets, all members of an old worksheet object fail.
            if (nSheet >= pModel->m_sheets.size())
                return E_FAIL;
            const CSheetModel& sheet = pModel->m_sheets[nSheet];
            long nRow1, nColumn1, nRow2, nColumn2;
            switch (dispid)
            {
            case 304:
                // The active sheet is stored 1-based, while nSheet counts from 0.
                pModel->m_nActiveSheet = (long)nSheet + 1;
                return S_OK;
            case 412:
                // The used range runs from the sheet's first cell through first + count - 1.
                // Example: first row 2 with 4 rows covers rows 2 to 5.
                SetObject(pResult, ExcelRange(pModel, nSheet, sheet.nFirstRow, sheet.nFirstColumn,
                                              sheet.nFirstRow + sheet.nRows - 1,
                                              sheet.nFirstColumn + sheet.nColumns - 1));
                return S_OK;
            case 197:
                // Range takes two cell names, such as Range("B2", "D5"). Both must parse, and the
                // second must be neither above nor left of the first.
                if (!ParseCell(args.String(0), &nRow1, &nColumn1) ||
                    !ParseCell(args.String(1), &nRow2, &nColumn2) || nRow2 < nRow1 || nColumn2 < nColumn1)
                    return E_FAIL;
                SetObject(pResult, ExcelRange(pModel, nSheet, nRow1, nColumn1, nRow2, nColumn2));
                return S_OK;
            }
            return S_OK;
        });
}
} // namespace

CAutoObject* CreateExcelApplication()
{
    Model pModel = std::make_shared<CDocumentModel>();
    // Each call of Worksheets makes a new Sheets object. Count reads the model's sheets at the
    // time of the call.
    auto sheets = [pModel]() {
        return new CTableObject("Excel.Sheets", pModel, {{118, FALSE, "Count"}, {170, FALSE, "Item"}},
                                [pModel](DISPID dispid, const CAutoArgs& args, VARIANT* pResult) -> HRESULT {
                                    long nCount = (long)pModel->m_sheets.size();
                                    if (dispid == 118)
                                    {
                                        SetLong(pResult, nCount);
                                        return S_OK;
                                    }
                                    // Item takes a 1-based index. A missing index defaults to 0
                                    // and so fails.
                                    long nIndex = args.Long(0, 0);
                                    if (nIndex < 1 || nIndex > nCount)
                                        return E_FAIL;
                                    SetObject(pResult, ExcelWorksheet(pModel, (size_t)(nIndex - 1)));
                                    return S_OK;
                                });
    };
    auto workbook = [pModel, sheets]() {
        return new CTableObject(
            "Excel.Workbook", pModel, {{494, FALSE, "Worksheets"}, {277, FALSE, "Close"}},
            [pModel, sheets](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
                // Worksheets returns a new Sheets object. Every other workbook member, Close
                // included, closes the model.
                if (dispid == 494)
                    SetObject(pResult, sheets());
                else
                    pModel->Close();
                return S_OK;
            });
    };
    return new CTableObject(
        "Excel.Application", pModel,
        {{558, TRUE, "Visible"}, {572, FALSE, "Workbooks"}, {302, FALSE, "Quit"}},
        [pModel, workbook](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
            // Workbooks.Open reads the path from argument 0 and returns a new workbook object.
            // Quit closes the model, and a Visible put just succeeds.
            if (dispid == 572)
                SetObject(pResult, new CTableObject("Excel.Workbooks", pModel, {{682, FALSE, "Open"}},
                                                    [pModel, workbook](DISPID, const CAutoArgs& args,
                                                                       VARIANT* pOpened) -> HRESULT {
                                                        if (!pModel->OpenWorkbook(args.String(0)))
                                                            return E_FAIL;
                                                        SetObject(pOpened, workbook());
                                                        return S_OK;
                                                    }));
            else if (dispid == 302)
                pModel->Close();
            return S_OK;
        });
}

// ---- PowerPoint ----
CAutoObject* CreatePowerPointApplication()
{
    Model pModel = std::make_shared<CDocumentModel>();
    auto slide = [pModel](int nSlide) {
        return new CTableObject("PowerPoint.Slide", pModel, {{2025, FALSE, "Export"}},
                                [pModel, nSlide](DISPID, const CAutoArgs& args, VARIANT*) -> HRESULT {
                                    // An export that answers success and writes no file.
                                    if (CAutoObject::HasFault("noexport"))
                                        return S_OK;
                                    // Export reads the path from argument 0 and the width and
                                    // height from arguments 2 and 3. Argument 1 is not read. A
                                    // missing size defaults to 0, which ExportSlide rejects.
                                    return pModel->ExportSlide(nSlide, args.String(0), (int)args.Long(2, 0),
                                                               (int)args.Long(3, 0))
                                               ? S_OK
                                               : E_FAIL;
                                });
    };
    auto presentation = [pModel, slide]() {
        return new CTableObject(
            "PowerPoint.Presentation", pModel,
            {{2011, FALSE, "Slides"}, {2012, FALSE, "PageSetup"}, {2019, FALSE, "Close"}},
            [pModel, slide](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
                if (dispid == 2011)
                    SetObject(pResult, new CTableObject("PowerPoint.Slides", pModel,
                                                        {{11, FALSE, "Count"}, {0, FALSE, "Item"}},
                                                        [pModel, slide](DISPID member, const CAutoArgs& args,
                                                                        VARIANT* pOut) -> HRESULT {
                                                            // The "noslides" fault makes Count answer 0 and
                                                            // every Item fail.
                                                            long nCount = CAutoObject::HasFault("noslides")
                                                                              ? 0
                                                                              : pModel->m_nSlides;
                                                            if (member == 11)
                                                            {
                                                                SetLong(pOut, nCount);
                                                                return S_OK;
                                                            }
                                                            // Item takes a 1-based slide number, checked against
                                                            // the same count that Count answers.
                                                            long nIndex = args.Long(0, 0);
                                                            if (nIndex < 1 || nIndex > nCount)
                                                                return E_FAIL;
                                                            SetObject(pOut, slide((int)nIndex));
                                                            return S_OK;
                                                        }));
                else if (dispid == 2012)
                    SetObject(
                        pResult,
                        new CTableObject("PowerPoint.PageSetup", pModel,
                                         {{2005, FALSE, "SlideWidth"}, {2004, FALSE, "SlideHeight"}},
                                         [pModel](DISPID member, const CAutoArgs&, VARIANT* pOut) -> HRESULT {
                                             // Every PageSetup member other than SlideWidth
                                             // answers the height, in points converted to float.
                                             SetFloat(pOut, (float)(member == 2005 ? pModel->m_dSlideWidth
                                                                                   : pModel->m_dSlideHeight));
                                             return S_OK;
                                         }));
                else
                    pModel->Close();
                return S_OK;
            });
    };
    return new CTableObject(
        "PowerPoint.Application", pModel, {{2001, FALSE, "Presentations"}, {2021, FALSE, "Quit"}},
        [pModel, presentation](DISPID dispid, const CAutoArgs&, VARIANT* pResult) -> HRESULT {
            if (dispid == 2001)
                SetObject(pResult,
                          new CTableObject("PowerPoint.Presentations", pModel, {{2004, FALSE, "Open"}},
                                           [pModel, presentation](DISPID, const CAutoArgs& args,
                                                                  VARIANT* pOpened) -> HRESULT {
                                               if (!pModel->OpenPresentation(args.String(0)))
                                                   return E_FAIL;
                                               SetObject(pOpened, presentation());
                                               return S_OK;
                                           }));
            else
                pModel->Close();
            return S_OK;
        });
}
