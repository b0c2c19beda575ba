// CConvertTask's Office conversions: Word and Excel pages through the clipboard, PowerPoint slides exported.
#include "ConvertTask.h"

#include <afxdisp.h>

#include "ConvertChannel.h"

namespace
{
// Dispatch ids of the Office members the conversions use.
enum WordDispid
{
    // Each value goes to IDispatch::Invoke as the DISPID of the object it is invoked on, so it
    // must match that Office member. InvokeHelper throws a COleDispatchException or COleException
    // when an invoke fails; it does not return a result code.
    WORD_APP_VISIBLE = 23,
    WORD_APP_OPTIONS = 93,
    WORD_APP_DOCUMENTS = 6,
    WORD_APP_SELECTION = 5,
    WORD_APP_QUIT = 1105,
    WORD_OPTIONS_A = 277,
    WORD_OPTIONS_B = 276,
    WORD_DOCUMENTS_OPEN = 12,
    WORD_DOC_COMPUTESTATISTICS = 118,
    WORD_DOC_SELECT = 65535,
    WORD_SEL_GOTO = 173,
    WORD_SEL_EXTEND = 300,
    WORD_SEL_MOVEEND = 111,
    WORD_SEL_COPY = 120,
};
// Several Excel ids repeat, such as 118 for the count of sheets and of ranges and 304 for Activate
// on sheets and ranges. A DISPID is resolved against the interface it is invoked on, so the
// repeats are harmless.
enum ExcelDispid
{
    XL_APP_VISIBLE = 558,
    XL_APP_WORKBOOKS = 572,
    XL_APP_QUIT = 302,
    XL_WORKBOOKS_OPEN = 682,
    XL_BOOK_WORKSHEETS = 494,
    XL_BOOK_CLOSE = 277,
    XL_SHEETS_COUNT = 118,
    XL_SHEETS_ITEM = 170,
    XL_SHEET_ACTIVATE = 304,
    XL_SHEET_USEDRANGE = 412,
    XL_SHEET_RANGE = 197,
    XL_RANGE_ROWS = 258,
    XL_RANGE_COLUMNS = 241,
    XL_RANGE_COUNT = 118,
    XL_RANGE_ROW = 257,
    XL_RANGE_COLUMN = 240,
    XL_RANGE_ACTIVATE = 304,
    XL_RANGE_SELECT = 235,
    XL_RANGE_COPY = 551,
};
// PP_SLIDES_ITEM is 0, the DISPID_VALUE id, so the Item call reaches the collection's default
// member.
enum PowerPointDispid
{
    PP_APP_PRESENTATIONS = 2001,
    PP_APP_QUIT = 2021,
    PP_PRESENTATIONS_OPEN = 2004,
    PP_PRES_SLIDES = 2011,
    PP_PRES_PAGESETUP = 2012,
    PP_PRES_CLOSE = 2019,
    PP_SLIDES_COUNT = 11,
    PP_SLIDES_ITEM = 0,
    PP_SETUP_WIDTH = 2005,
    PP_SETUP_HEIGHT = 2004,
    PP_SLIDE_EXPORT = 2025,
};

// These are the arguments of ComputeStatistics, GoTo and MoveEnd. Each call wraps them in a
// COleVariant as a VT_I4 long.
const long kWordPageStatistic = 2;
const long kWordGoToPage = 1;
const long kWordGoToAbsolute = 1;
const long kWordUnitPage = 7; // MoveEnd's unit

// The process-wide argument values: TRUE and FALSE as 16-bit integers, and the missing argument.
const COleVariant& VarTrue()
{
    // -1 as a short makes a VT_I2 variant holding VARIANT_TRUE. The function-local static is built
    // on first use and shared by every later call.
    static const COleVariant v((short)-1);
    return v;
}
const COleVariant& VarFalse()
{
    static const COleVariant v((short)0);
    return v;
}
const COleVariant& VarMissing()
{
    // VT_ERROR with DISP_E_PARAMNOTFOUND is how IDispatch marks an optional argument as left out.
    // The positional argument lists below fill every slot they do not set with it.
    static const COleVariant v((long)DISP_E_PARAMNOTFOUND, VT_ERROR);
    return v;
}

// A property or parameterless method that answers an object.
LPDISPATCH GetObject(COleDispatchDriver& driver, DISPID dispid)
{
    // Besides a failed invoke, which throws, a null answer is also turned into an exception, so
    // callers can attach the result without a check. The answered pointer carries a reference; the
    // COleDispatchDriver built or attached from it releases that reference.
    LPDISPATCH pDispatch = NULL;
    driver.InvokeHelper(dispid, DISPATCH_PROPERTYGET, VT_DISPATCH, &pDispatch, NULL);
    if (pDispatch == NULL)
        AfxThrowOleException(E_POINTER);
    return pDispatch;
}

long GetLong(COleDispatchDriver& driver, DISPID dispid)
{
    // InvokeHelper coerces the server's value to VT_I4. A failure throws instead of leaving 0
    // here.
    long nValue = 0;
    driver.InvokeHelper(dispid, DISPATCH_PROPERTYGET, VT_I4, &nValue, NULL);
    return nValue;
}

// A method whose result, if any, is dropped.
void Call(COleDispatchDriver& driver, DISPID dispid)
{
    // Asking for VT_VARIANT accepts any return type, or none. The COleVariant destructor clears
    // whatever came back.
    COleVariant result;
    driver.InvokeHelper(dispid, DISPATCH_METHOD, VT_VARIANT, (VARIANT*)&result, NULL);
}

// A close or quit after the pages: its failure leaves the pages written, so the outcome stands and the
// next closing step still runs.
template <class Step> void CallClosing(Step step)
{
    // Only MFC exceptions are caught. Each one is deleted here, and the caller's nResult is left
    // as it was.
    TRY
    {
        step();
    }
    CATCH_ALL(e)
    {
        e->Delete();
    }
    END_CATCH_ALL
}

BOOL FileExists(LPCSTR pszPath)
{
    // Any attributes, a folder's included, count as existing; only a failed lookup gives FALSE.
    return ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

int CConvertTask::ConvertWord()
{
    // If CreateDispatch fails, the method returns before anything needs closing. Every later path
    // reaches the Quit at the end.
    COleDispatchDriver app;
    if (!app.CreateDispatch("Word.Application"))
        return CONVERT_ERR_WORD_CREATE;
    // The document driver is declared outside TRY so its reference can be released after a
    // failure, before Word is told to quit.
    COleDispatchDriver document;
    int nResult = CONVERT_OK;
    // In this block Word is made invisible and its two options are switched off. The document is
    // opened with ConfirmConversions FALSE and ReadOnly TRUE, and its page count is reported
    // before any page is written. Any automation failure here, a null object included, lands in
    // the CATCH_ALL below.
    TRY
    {
        app.SetProperty(WORD_APP_VISIBLE, VT_BOOL, FALSE);
        COleDispatchDriver options(GetObject(app, WORD_APP_OPTIONS));
        options.SetProperty(WORD_OPTIONS_A, VT_BOOL, FALSE);
        options.SetProperty(WORD_OPTIONS_B, VT_BOOL, FALSE);
        options.ReleaseDispatch();

        COleDispatchDriver documents(GetObject(app, WORD_APP_DOCUMENTS));
        COleVariant path(m_strSourcePath);
        LPDISPATCH pDocument = NULL;
        documents.InvokeHelper(WORD_DOCUMENTS_OPEN, DISPATCH_METHOD, VT_DISPATCH, &pDocument,
                               (const BYTE*)(VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
                                                 VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT),
                               (const VARIANT*)&path, (const VARIANT*)&VarFalse(), (const VARIANT*)&VarTrue(),
                               (const VARIANT*)&VarMissing(), (const VARIANT*)&VarMissing(),
                               (const VARIANT*)&VarMissing(), (const VARIANT*)&VarMissing(),
                               (const VARIANT*)&VarMissing(), (const VARIANT*)&VarMissing(),
                               (const VARIANT*)&VarMissing());
        documents.ReleaseDispatch();
        if (pDocument == NULL)
            AfxThrowOleException(E_POINTER);
        document.AttachDispatch(pDocument);

        COleVariant statistic(kWordPageStatistic);
        long nPages = 0;
        document.InvokeHelper(WORD_DOC_COMPUTESTATISTICS, DISPATCH_METHOD, VT_I4, &nPages,
                              (const BYTE*)(VTS_VARIANT VTS_VARIANT), (const VARIANT*)&statistic,
                              (const VARIANT*)&VarMissing());
        m_nCount = (int)nPages;
        NotifyInt(&IConvertNotify::OnPageCount, m_nCount);
        Call(document, WORD_DOC_SELECT);

        for (m_nLoop = 0; m_nLoop < m_nCount; m_nLoop++)
        {
            // Page numbers are 1-based, both for GoTo and for the page file names. m_nLoop is a
            // member, so after the loop it keeps the index where the run ended.
            int nPage = m_nLoop + 1;
            // The stop is checked before each page, so a request ends the run between pages. Pages
            // already written stay on disk, and Word still quits.
            if (IsStopRequested())
            {
                nResult = CONVERT_ERR_STOPPED;
                break;
            }
            // The Selection object is fetched again for each page and released before the
            // clipboard is read.
            COleDispatchDriver selection(GetObject(app, WORD_APP_SELECTION));
            COleVariant what(kWordGoToPage), which(kWordGoToAbsolute), count((long)nPage),
                unit(kWordUnitPage);
            COleVariant range;
            // GoTo with what = page, which = absolute and count = n moves the selection to the
            // start of page n. The range it answers is dropped with the COleVariant.
            selection.InvokeHelper(WORD_SEL_GOTO, DISPATCH_METHOD, VT_VARIANT, (VARIANT*)&range,
                                   (const BYTE*)(VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT),
                                   (const VARIANT*)&what, (const VARIANT*)&which, (const VARIANT*)&count,
                                   (const VARIANT*)&VarMissing());
            // Extend and then MoveEnd by one page unit stretch the selection's end by one page, so
            // the copy holds page n.
            selection.InvokeHelper(WORD_SEL_EXTEND, DISPATCH_METHOD, VT_EMPTY, NULL, (const BYTE*)VTS_VARIANT,
                                   (const VARIANT*)&VarMissing());
            long nMoved = 0;
            selection.InvokeHelper(WORD_SEL_MOVEEND, DISPATCH_METHOD, VT_I4, &nMoved,
                                   (const BYTE*)(VTS_VARIANT VTS_VARIANT), (const VARIANT*)&unit,
                                   (const VARIANT*)&VarMissing());
            // Copy puts page n on the clipboard. ClipboardToGif empties the clipboard afterwards,
            // so no earlier picture can be taken for the next page.
            Call(selection, WORD_SEL_COPY);
            selection.ReleaseDispatch();
            // A page without its picture would reach the whiteboard as a missing file: the run fails and
            // the conversion library takes over.
            if (!m_clipToGif.ClipboardToGif(MakePageFileName(nPage)))
            {
                nResult = CONVERT_ERR_WORD_EXCEPTION;
                break;
            }
            // OnPageDone is sent only after the page's picture file was written.
            NotifyInt(&IConvertNotify::OnPageDone, nPage);
        }
    }
    CATCH_ALL(e)
    {
        e->Delete();
        // Any exception, whether a null object or an automation error, gives the same code as a
        // page whose picture could not be written.
        nResult = CONVERT_ERR_WORD_EXCEPTION;
    }
    END_CATCH_ALL

    document.ReleaseDispatch();
    // Quit with SaveChanges FALSE runs on every outcome, including a stop or an exception, after
    // the document reference is released. A failing Quit leaves nResult as it is.
    CallClosing([&] {
        app.InvokeHelper(WORD_APP_QUIT, DISPATCH_METHOD, VT_EMPTY, NULL,
                         (const BYTE*)(VTS_VARIANT VTS_VARIANT VTS_VARIANT), (const VARIANT*)&VarFalse(),
                         (const VARIANT*)&VarMissing(), (const VARIANT*)&VarMissing());
    });
    return nResult;
}

int CConvertTask::ConvertExcel()
{
    COleDispatchDriver app;
    // If Excel cannot be created, the method returns at once; every later path reaches Close and
    // Quit.
    if (!app.CreateDispatch("Excel.Application"))
        return CONVERT_ERR_EXCEL_CREATE;
    // The workbook driver sits outside TRY so a workbook opened before a failure can still be
    // closed.
    COleDispatchDriver workbook;
    int nResult = CONVERT_OK;
    // Workbooks.Open receives the path, a missing UpdateLinks, ReadOnly TRUE and ten missing
    // arguments. ConvertExcelSheets then writes the pages, and its result, a stop included,
    // becomes nResult.
    TRY
    {
        app.SetProperty(XL_APP_VISIBLE, VT_BOOL, FALSE);
        COleDispatchDriver workbooks(GetObject(app, XL_APP_WORKBOOKS));
        COleVariant path(m_strSourcePath);
        const VARIANT* m = &VarMissing();
        LPDISPATCH pWorkbook = NULL;
        workbooks.InvokeHelper(
            XL_WORKBOOKS_OPEN, DISPATCH_METHOD, VT_DISPATCH, &pWorkbook,
            (const BYTE*)(VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT
                              VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT),
            (const VARIANT*)&path, m, (const VARIANT*)&VarTrue(), m, m, m, m, m, m, m, m, m, m);
        workbooks.ReleaseDispatch();
        if (pWorkbook == NULL)
            AfxThrowOleException(E_POINTER);
        workbook.AttachDispatch(pWorkbook);
        nResult = ConvertExcelSheets(workbook);
    }
    CATCH_ALL(e)
    {
        e->Delete();
        // Any exception from opening or from the sheets, a null object included, ends up as this
        // code.
        nResult = CONVERT_ERR_EXCEL_EXCEPTION;
    }
    END_CATCH_ALL

    if (workbook.m_lpDispatch != NULL)
        CallClosing([&] {
            // Close with SaveChanges FALSE is tried only when Open answered a workbook. Quit then
            // follows on every path, after the release.
            workbook.InvokeHelper(XL_BOOK_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL,
                                  (const BYTE*)(VTS_VARIANT VTS_VARIANT VTS_VARIANT), (const VARIANT*)&VarFalse(),
                                  (const VARIANT*)&VarMissing(), (const VARIANT*)&VarMissing());
        });
    workbook.ReleaseDispatch();
    CallClosing([&] { app.InvokeHelper(XL_APP_QUIT, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); });
    return nResult;
}

// The sheets of an open workbook, in blocks of 60 rows of the used range; throws on automation failures.
int CConvertTask::ConvertExcelSheets(COleDispatchDriver& workbook)
{
    // The first row and column are 1-based sheet coordinates; the counts are as Excel reports
    // them.
    struct UsedArea
    {
        long nFirstRow, nFirstColumn, nRows, nColumns;
    };
    // The Worksheets collection is held for the whole call, and both passes below index it.
    COleDispatchDriver worksheets(GetObject(workbook, XL_BOOK_WORKSHEETS));
    // With 0 sheets both loops do nothing, and the result is CONVERT_OK with no page written.
    m_nCount = (int)GetLong(worksheets, XL_SHEETS_COUNT);

    // Item(n) takes a 1-based index. The sheet it answers is attached to the caller's driver,
    // which owns and releases it. Activate makes that sheet active before its ranges are selected
    // and copied.
    auto activateSheet = [&](long nSheet, COleDispatchDriver& sheet) {
        COleVariant index(nSheet);
        LPDISPATCH pSheet = NULL;
        worksheets.InvokeHelper(XL_SHEETS_ITEM, DISPATCH_PROPERTYGET, VT_DISPATCH, &pSheet,
                                (const BYTE*)VTS_VARIANT, (const VARIANT*)&index);
        if (pSheet == NULL)
            AfxThrowOleException(E_POINTER);
        sheet.AttachDispatch(pSheet);
        Call(sheet, XL_SHEET_ACTIVATE);
    };
    // The used range stays attached to the caller's driver, so a sheet of one block can copy it
    // directly. Rows and columns are counted through the Rows and Columns collections.
    auto usedArea = [&](COleDispatchDriver& sheet, COleDispatchDriver& used) {
        used.AttachDispatch(GetObject(sheet, XL_SHEET_USEDRANGE));
        UsedArea area;
        COleDispatchDriver rows(GetObject(used, XL_RANGE_ROWS));
        area.nRows = GetLong(rows, XL_RANGE_COUNT);
        COleDispatchDriver columns(GetObject(used, XL_RANGE_COLUMNS));
        area.nColumns = GetLong(columns, XL_RANGE_COUNT);
        area.nFirstRow = GetLong(used, XL_RANGE_ROW);
        area.nFirstColumn = GetLong(used, XL_RANGE_COLUMN);
        return area;
    };
    // Up to 60 rows make one block; above that, rows / 60 + 1 blocks. For example, 61 rows give 61
    // / 60 + 1 = 2 blocks, and 130 rows give 3.
    auto blocksOf = [](long nRows) {
        return nRows <= kExcelBlockRows ? 1 : (int)(nRows / kExcelBlockRows + 1);
    };
    // The range is activated, selected and copied with Destination missing, which puts it on the
    // clipboard. The range is released before the picture is read.
    auto copyRange = [&](COleDispatchDriver& range) -> BOOL {
        Call(range, XL_RANGE_ACTIVATE);
        Call(range, XL_RANGE_SELECT);
        COleVariant result;
        range.InvokeHelper(XL_RANGE_COPY, DISPATCH_METHOD, VT_VARIANT, (VARIANT*)&result,
                           (const BYTE*)VTS_VARIANT, (const VARIANT*)&VarMissing());
        range.ReleaseDispatch();
        // Page numbers run on across sheets from m_nImageCounter, which grows only after a written
        // picture. For example, sheets of 1 and 2 blocks write pages 1, 2 and 3.
        int nPage = m_nImageCounter + 1;
        if (!m_clipToGif.ClipboardToGifLarge(MakePageFileName(nPage)))
            return FALSE;
        NotifyInt(&IConvertNotify::OnPageDone, nPage);
        m_nImageCounter++;
        return TRUE;
    };

    // A first pass counts the blocks of every sheet with the same blocksOf. OnPageCount thus
    // announces the number of pages the second pass writes when it runs to the end.
    m_nTotalImages = 0;
    for (long nSheet = 1; nSheet <= m_nCount; nSheet++)
    {
        COleDispatchDriver sheet, used;
        activateSheet(nSheet, sheet);
        m_nTotalImages += blocksOf(usedArea(sheet, used).nRows);
    }
    NotifyInt(&IConvertNotify::OnPageCount, m_nTotalImages);

    m_nImageCounter = 0;
    for (m_nLoop = 0; m_nLoop < m_nCount; m_nLoop++)
    {
        // The stop is checked once per sheet, not per block, and returns at once; the caller still
        // closes the workbook.
        if (IsStopRequested())
            return CONVERT_ERR_STOPPED;
        long nSheet = m_nLoop + 1;
        COleDispatchDriver sheet, used;
        activateSheet(nSheet, sheet);
        UsedArea area = usedArea(sheet, used);
        // A sheet of up to 60 used rows is copied as its whole used range, all columns included.
        if (area.nRows <= kExcelBlockRows)
        {
            // A page without its picture fails the run; the conversion library takes over.
            if (!copyRange(used))
                return CONVERT_ERR_EXCEL_EXCEPTION;
            continue;
        }
        // Both drivers are released here because each block fetches the sheet again through
        // activateSheet.
        used.ReleaseDispatch();
        sheet.ReleaseDispatch();
        // Blocks start at the used range's first row and cover its columns, so no content is cut off.
        CString strFirstColumn = ColumnName(area.nFirstColumn);
        // A used range reported with 0 columns counts as one. For example, first column 2 with 5
        // columns gives B and F.
        CString strLastColumn = ColumnName(area.nFirstColumn + (area.nColumns > 0 ? area.nColumns : 1) - 1);
        int nBlocks = blocksOf(area.nRows);
        for (int nBlock = 1; nBlock <= nBlocks; nBlock++)
        {
            COleDispatchDriver blockSheet;
            activateSheet(nSheet, blockSheet);
            // For example, with first row 3, block 2 starts at nTop = 3 + 60 = 63 and spans
            // B63:F122 for the columns above.
            long nTop = area.nFirstRow + (long)kExcelBlockRows * (nBlock - 1);
            CString strCell1, strCell2;
            strCell1.Format("%s%ld", (LPCSTR)strFirstColumn, nTop);
            strCell2.Format("%s%ld", (LPCSTR)strLastColumn, nTop + kExcelBlockRows - 1);
            COleVariant cell1(strCell1), cell2(strCell2);
            LPDISPATCH pRange = NULL;
            // Range(cell1, cell2) answers the block's rectangle; a null answer throws like any
            // other failure.
            blockSheet.InvokeHelper(XL_SHEET_RANGE, DISPATCH_PROPERTYGET, VT_DISPATCH, &pRange,
                                    (const BYTE*)(VTS_VARIANT VTS_VARIANT), (const VARIANT*)&cell1,
                                    (const VARIANT*)&cell2);
            if (pRange == NULL)
                AfxThrowOleException(E_POINTER);
            // This driver owns the range, and copyRange releases it before reading the clipboard.
            COleDispatchDriver range(pRange);
            if (!copyRange(range))
                return CONVERT_ERR_EXCEL_EXCEPTION;
        }
    }
    return CONVERT_OK;
}

int CConvertTask::ConvertPowerPoint()
{
    COleDispatchDriver app;
    if (!app.CreateDispatch("PowerPoint.Application"))
        return CONVERT_ERR_POWERPOINT_CREATE;
    // Both drivers are declared outside TRY so they can be released, and the presentation closed,
    // after a failure.
    COleDispatchDriver presentation, slides;
    int nResult = CONVERT_OK;
    // Presentations.Open is passed the path and ReadOnly -1, Untitled 0 and WithWindow 0 as 32-bit
    // integers.
    TRY
    {
        COleDispatchDriver presentations(GetObject(app, PP_APP_PRESENTATIONS));
        COleVariant path(m_strSourcePath);
        LPDISPATCH pPresentation = NULL;
        presentations.InvokeHelper(PP_PRESENTATIONS_OPEN, DISPATCH_METHOD, VT_DISPATCH, &pPresentation,
                                   (const BYTE*)(VTS_VARIANT VTS_I4 VTS_I4 VTS_I4), (const VARIANT*)&path,
                                   -1L, 0L, 0L);
        presentations.ReleaseDispatch();
        if (pPresentation == NULL)
            AfxThrowOleException(E_POINTER);
        presentation.AttachDispatch(pPresentation);
        slides.AttachDispatch(GetObject(presentation, PP_PRES_SLIDES));
        m_nCount = (int)GetLong(slides, PP_SLIDES_COUNT);
        if (m_nCount <= 0)
            nResult = CONVERT_ERR_POWERPOINT_EXCEPTION;
        else
        {
            // OnPageCount is sent only for a presentation with slides. An empty one fails with
            // CONVERT_ERR_POWERPOINT_EXCEPTION without a throw.
            NotifyInt(&IConvertNotify::OnPageCount, m_nCount);
            COleDispatchDriver setup(GetObject(presentation, PP_PRES_PAGESETUP));
            float fWidth = 0, fHeight = 0;
            setup.InvokeHelper(PP_SETUP_WIDTH, DISPATCH_PROPERTYGET, VT_R4, &fWidth, NULL);
            setup.InvokeHelper(PP_SETUP_HEIGHT, DISPATCH_PROPERTYGET, VT_R4, &fHeight, NULL);
            // Each size is cut to a whole number and then scaled by 4 / 3 in integer arithmetic.
            // For example, 720.0 by 540.0 gives 960 by 720 for every slide's export.
            long nWidth = (long)fWidth * 4 / 3, nHeight = (long)fHeight * 4 / 3;
            for (m_nLoop = 0; m_nLoop < m_nCount; m_nLoop++)
            {
                int nPage = m_nLoop + 1;
                // As with Word, the stop is checked before each slide, and the close and quit
                // below still run.
                if (IsStopRequested())
                {
                    nResult = CONVERT_ERR_STOPPED;
                    break;
                }
                COleVariant index((long)nPage);
                LPDISPATCH pSlide = NULL;
                // Item is invoked as method or property get so the default member answers either
                // way; the index is 1-based.
                slides.InvokeHelper(PP_SLIDES_ITEM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_DISPATCH,
                                    &pSlide, (const BYTE*)VTS_VARIANT, (const VARIANT*)&index);
                if (pSlide == NULL)
                    AfxThrowOleException(E_POINTER);
                COleDispatchDriver slide(pSlide);
                CString strFile = MakePageFileName(nPage);
                // Export with the file name, the "jpg" filter, width and height returns nothing.
                // The file's presence afterwards is therefore the only check that it worked.
                slide.InvokeHelper(PP_SLIDE_EXPORT, DISPATCH_METHOD, VT_EMPTY, NULL,
                                   (const BYTE*)(VTS_BSTR VTS_BSTR VTS_I4 VTS_I4), (LPCSTR)strFile, "jpg",
                                   nWidth, nHeight);
                slide.ReleaseDispatch();
                // A slide without its picture fails the run; the conversion library takes over.
                if (!FileExists(strFile))
                {
                    nResult = CONVERT_ERR_POWERPOINT_EXCEPTION;
                    break;
                }
                NotifyInt(&IConvertNotify::OnPageDone, nPage);
            }
        }
    }
    CATCH_ALL(e)
    {
        e->Delete();
        nResult = CONVERT_ERR_POWERPOINT_EXCEPTION;
    }
    END_CATCH_ALL

    // The presentation is closed and PowerPoint quits on every outcome, so no invisible instance keeps
    // the document open.
    slides.ReleaseDispatch();
    if (presentation.m_lpDispatch != NULL)
        CallClosing([&] { Call(presentation, PP_PRES_CLOSE); });
    presentation.ReleaseDispatch();
    // Quit runs after the presentation is closed and released; a failing Close does not skip it.
    CallClosing([&] { app.InvokeHelper(PP_APP_QUIT, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); });
    return nResult;
}
