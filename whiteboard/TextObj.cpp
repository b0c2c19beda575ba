// CTextObj: the text's byte image, creation events and drawing.
#include "TextObj.h"

#include "BlobBytes.h"
#include "DrawGeometry.h"

IMPLEMENT_SERIAL(CTextObj, CDrawObj, 0)

static_assert(sizeof(LOGFONTA) == 60, "the text image carries a 60-byte LOGFONTA");

CTextObj::CTextObj() : CTextObj((DWORD)-1) {}

CTextObj::CTextObj(DWORD dwObjectId) : CDrawObj(dwObjectId)
{
    m_dwType = DRAW_TEXT;
}

int CTextObj::GetLineCount()
{
    return CountTextLines(m_strText, m_strText.GetLength());
}

void CTextObj::DrawScaled(CDC* pDC, int num, int den)
{
    if (!HasHandles() || den <= 0)
        return;
    // The height comes from the corners as stored, shared among the lines.
    LOGFONTA lf = m_lf;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    lf.lfHeight = ScaleCoord(TextFontHeight(m_pPoints[0].y, m_pPoints[4].y, GetLineCount()), num, den);
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return;
    CRect r = GetCornerRect();
    r = CRect(ScaleCoord(r.left, num, den), ScaleCoord(r.top, num, den), ScaleCoord(r.right, num, den),
              ScaleCoord(r.bottom, num, den));
    CFont* pOldFont = pDC->SelectObject(&font);
    COLORREF crOld = pDC->SetTextColor(m_crColor);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, m_strText.GetLength(), &r, 0);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOld);
    pDC->SelectObject(pOldFont);
}

void CTextObj::Draw(CDC* pDC)
{
    DrawScaled(pDC, 1, 1);
}

// A text is entered in the view's edit box; the view finishes it.
int CTextObj::OnCreateRButtonUp(const POINT&)
{
    return DRAW_CREATE_CONTINUE;
}

int CTextObj::OnCreateRButtonDown(const POINT&)
{
    return DRAW_CREATE_DONE;
}

int CTextObj::OnCreateLButtonUp(const POINT&)
{
    return DRAW_CREATE_CONTINUE;
}

int CTextObj::OnCreateMouseMove(const POINT&)
{
    return DRAW_CREATE_CONTINUE;
}

int CTextObj::OnCreateLButtonDown(const POINT&)
{
    return DRAW_CREATE_DONE;
}

void CTextObj::ReadBlob(const BYTE* pBlob, UINT nLength)
{
    if (pBlob == NULL || nLength < DRAW_BLOB_TEXT_HEAD)
        return;
    m_crColor = GetU32(pBlob);
    memcpy(&m_lf, pBlob + 4, sizeof m_lf);
    // The face name comes from outside: it must end within its array.
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    UINT nLen = GetU16(pBlob + 64);
    CRect r(GetI32(pBlob + 66), GetI32(pBlob + 70), GetI32(pBlob + 74), GetI32(pBlob + 78));
    r.NormalizeRect();
    SetBounds(r);
    if (nLength == DRAW_BLOB_TEXT_HEAD + nLen && nLen <= DRAW_TEXT_MAX)
        m_strText = CString((LPCSTR)(pBlob + DRAW_BLOB_TEXT_HEAD), (int)nLen);
}

UINT CTextObj::WriteBlob(BYTE* pBuffer, UINT nCapacity)
{
    // The length field is 16 bits: a longer text is cut (the view's edit box allows far less).
    UINT nLen = (UINT)m_strText.GetLength();
    if (nLen > 0xFFFF)
        nLen = 0xFFFF;
    UINT nSize = DRAW_BLOB_TEXT_HEAD + nLen;
    if (nCapacity == 0)
        return nSize;
    if (pBuffer == NULL || nCapacity < nSize || !HasHandles())
        return 0;
    PutU32(pBuffer, m_crColor);
    memcpy(pBuffer + 4, &m_lf, sizeof m_lf);
    PutU16(pBuffer + 64, (WORD)nLen);
    PutU32(pBuffer + 66, (DWORD)m_pPoints[0].x);
    PutU32(pBuffer + 70, (DWORD)m_pPoints[0].y);
    PutU32(pBuffer + 74, (DWORD)m_pPoints[4].x);
    PutU32(pBuffer + 78, (DWORD)m_pPoints[4].y);
    memcpy(pBuffer + DRAW_BLOB_TEXT_HEAD, (LPCSTR)m_strText, nLen);
    return nSize;
}
