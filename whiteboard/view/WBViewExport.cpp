// CWBView's export of its used pages to BMP files for the save-as-slides path.
#include "WBView.h"

#include "PageImage.h"
#include "WBUtil.h"

#include <string.h>

namespace
{
bool PageHasObjects(CWBDoc& doc, int nPage)
{
    WBPage* pPage = doc.GetPage(nPage);
    // A page index outside the document counts as having no objects.
    return pPage != NULL && !pPage->m_objects.IsEmpty();
}
} // namespace

// The file a page is exported to: beside its image, or numbered in the temporary directory.
static CString ExportFileName(CWBDoc& doc, BOOL bHasImages, int nPage)
{
    CString strName;
    WBPage* pPage = doc.GetPage(nPage);
    if (pPage == NULL)
        return strName;
    // With page images, a page that has no image path gets an empty name, and callers then neither
    // delete nor write anything for it. Without images, page 3 becomes "3_m" in the temporary
    // directory.
    if (bHasImages)
    {
        if (!pPage->m_strImagePath.IsEmpty())
            strName.Format("%s_m", (LPCSTR)pPage->m_strImagePath);
    }
    else
        strName.Format("%s\\%d_m", (LPCSTR)g_strWBTempDir, nPage);
    return strName;
}

BOOL CWBView::ExportPages(BYTE* pRecord, BYTE* pMarks)
{
    WBExportRecord rec;
    memset(&rec, 0, sizeof rec);
    // The header carries the file identifier, whether images are used, and the page size truncated
    // to WORD. pRecord must hold a whole WBExportRecord.
    memcpy(rec.fileId, m_fileId, sizeof rec.fileId);
    rec.bHasImages = m_bHasPageImages ? 1 : 0;
    rec.wPageWidth = (WORD)m_sizePage.cx;
    rec.wPageHeight = (WORD)m_sizePage.cy;
    if (pRecord != NULL)
        memcpy(pRecord, &rec, sizeof rec);
    int nUsed = GetUsedPageCount();
    // Files of an earlier export go first, so that none is taken for this one's.
    for (int i = 0; i < nUsed; i++)
    {
        CString strName = ExportFileName(m_doc, m_bHasPageImages, i);
        if (!strName.IsEmpty())
            ::DeleteFileA(strName);
    }
    // Each used page gets a mark in pMarks, which must hold GetUsedPageCount() bytes. The mark is
    // 1 only when the page has objects and its file was written.
    for (int i = 0; i < nUsed; i++)
    {
        BYTE bMark = PageHasObjects(m_doc, i) ? 1 : 0;
        WritePageBitmap(i, &bMark);
        if (pMarks != NULL)
            pMarks[i] = bMark;
    }
    return TRUE;
}

BOOL CWBView::RenderPageCanvas(int nPage, BYTE& bMark, CString& strFile, SIZE& size)
{
    WBPage* pPage = m_doc.GetPage(nPage);
    if (pPage == NULL)
        return FALSE;
    // The mark reflects the page's objects alone; WritePageBitmap clears it when no file results.
    bMark = pPage->m_objects.IsEmpty() ? 0 : 1;
    strFile.Empty();

    SIZE sizeCanvas;
    if (m_bHasPageImages)
    {
        // The previous canvas bitmap is selected out and freed before the source image is reloaded
        // into m_bmpCanvasSource.
        if (m_hCanvasBitmap != NULL && m_dcCanvas.GetSafeHdc() != NULL && m_hCanvasOld != NULL)
            m_dcCanvas.SelectObject(m_hCanvasOld), m_hCanvasOld = NULL;
        if (m_hCanvasBitmap != NULL)
            ::DeleteObject(m_hCanvasBitmap), m_hCanvasBitmap = NULL;
        m_bmpCanvasSource.DeleteObject();
        // size receives the picture's own pixel size, while the canvas itself uses m_sizePage.
        if (LoadPageImage(nPage, m_bmpCanvasSource, &size) != 1)
            return FALSE;
        sizeCanvas = m_sizePage;
    }
    else
    {
        size = SIZE{BLANK_WIDTH, BLANK_HEIGHT};
        sizeCanvas = size;
    }

    // A fresh canvas: a white 24-bit DIB section in a memory DC.
    if (m_dcCanvas.GetSafeHdc() != NULL)
    {
        if (m_hCanvasOld != NULL)
            m_dcCanvas.SelectObject(m_hCanvasOld);
        m_dcCanvas.DeleteDC();
    }
    m_hCanvasOld = NULL;
    if (m_hCanvasBitmap != NULL)
        ::DeleteObject(m_hCanvasBitmap), m_hCanvasBitmap = NULL;
    CClientDC dcClient(this);
    if (!m_dcCanvas.CreateCompatibleDC(&dcClient))
        return FALSE;
    BITMAPINFO bi;
    memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = sizeCanvas.cx;
    // A positive height makes a bottom-up DIB, while GDI drawing coordinates on it stay top-down.
    bi.bmiHeader.biHeight = sizeCanvas.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pBits = NULL;
    m_hCanvasBitmap = ::CreateDIBSection(dcClient.GetSafeHdc(), &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (m_hCanvasBitmap == NULL)
        return FALSE;
    m_hCanvasOld = ::SelectObject(m_dcCanvas.GetSafeHdc(), m_hCanvasBitmap);
    RECT rcCanvas = {0, 0, sizeCanvas.cx, sizeCanvas.cy};
    ::FillRect(m_dcCanvas.GetSafeHdc(), &rcCanvas, (HBRUSH)::GetStockObject(WHITE_BRUSH));

    if (m_bHasPageImages)
    {
        BITMAP bm;
        CDC dcSource;
        if (m_bmpCanvasSource.GetBitmap(&bm) && dcSource.CreateCompatibleDC(&dcClient))
        {
            CBitmap* pOld = dcSource.SelectObject(&m_bmpCanvasSource);
            m_dcCanvas.SetStretchBltMode(HALFTONE);
            m_dcCanvas.SetBrushOrg(0, 0);
            m_dcCanvas.StretchBlt(0, 0, sizeCanvas.cx, sizeCanvas.cy, &dcSource, 0, 0, bm.bmWidth, bm.bmHeight,
                                  SRCCOPY);
            dcSource.SelectObject(pOld);
        }
        // A page with an image but no objects returns with strFile empty, so no file is written
        // for it.
        if (!bMark)
            return TRUE;
    }
    strFile = ExportFileName(m_doc, m_bHasPageImages, nPage);

    // The objects at 1:1: the canvas is the page at 100 %, whatever the view's zoom.
    for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
        pPage->m_objects.GetNext(pos)->Draw(&m_dcCanvas);
    return TRUE;
}

BOOL CWBView::WritePageBitmap(int nPage, BYTE* pMark)
{
    BYTE bMark = 0;
    CString strFile;
    SIZE size = {0, 0};
    bool bWritten = false;
    // The canvas is copied into a device-compatible bitmap of size, converted to a DIB and saved.
    // The DIB memory is freed whether or not the save worked.
    if (RenderPageCanvas(nPage, bMark, strFile, size) && !strFile.IsEmpty())
    {
        CClientDC dcClient(this);
        CBitmap bmp;
        CDC dcMem;
        if (bmp.CreateCompatibleBitmap(&dcClient, size.cx, size.cy) && dcMem.CreateCompatibleDC(&dcClient))
        {
            CBitmap* pOld = dcMem.SelectObject(&bmp);
            dcMem.BitBlt(0, 0, size.cx, size.cy, &m_dcCanvas, 0, 0, SRCCOPY);
            dcMem.SelectObject(pOld);
            HGLOBAL hDib = BitmapToDib((HBITMAP)bmp.GetSafeHandle(), BI_RGB, NULL);
            bWritten = SaveDibFile(strFile, hDib) != FALSE;
            if (hDib != NULL)
                ::GlobalFree(hDib);
        }
    }
    // A page whose file was not written is not offered as one.
    if (pMark != NULL && !bWritten)
        *pMark = 0;
    // Always TRUE; whether a file was written shows only through the mark.
    return TRUE;
}
