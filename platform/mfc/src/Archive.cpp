// CArchive: buffered binary serialisation with MFC's object, class, count and string formats.
#include <afx.h>

#include <unordered_map>
#include <vector>

namespace
{
// Tags of object references (u16), as MFC writes them.
const WORD wNullTag = 0;                // a NULL object pointer
const WORD wNewClassTag = 0xFFFF;       // a class description follows, then a new object of it
const WORD wClassTag = 0x8000;          // | class index: a new object of a class already written
const DWORD dwBigClassTag = 0x80000000; // the same in the u32 form
const WORD wBigObjectTag = 0x7FFF;      // a u32 tag follows (indexes of 0x7FFF and more)
const UINT nMaxMapCount = 0x3FFFFFFE;
// The smallest buffer an archive works with: every primitive value fits in it.
const int nBufSizeMin = 128;

// The longest string a loading archive reads at once; longer strings grow as their bytes arrive, so a
// corrupt length cannot claim memory the file does not hold.
const UINT nStringChunk = 0x10000;
} // namespace

// The archive's maps: on storing, pointer (class or object) -> index; on loading, index -> pointer, with
// what kind of entry each index holds.
struct CArchive::Maps
{
    std::unordered_map<const void*, UINT> store;
    std::vector<void*> load;
    std::vector<bool> loadIsClass;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pDocument(NULL), m_nMode(nMode), m_bUserBuf(lpBuf != NULL), m_nBufSize(nBufSize), m_pFile(pFile),
      m_nObjectSchema((UINT)-1), m_nMapCount(0), m_pMaps(NULL)
{
    if (m_nBufSize < nBufSizeMin)
    {
        // A caller's buffer below the minimum is not used: the archive takes its own of the minimum size
        // rather than write past the caller's.
        m_nBufSize = nBufSizeMin;
        m_bUserBuf = FALSE;
        lpBuf = NULL;
    }
    if (m_pFile != NULL)
        m_strFileName = m_pFile->GetFilePath();
    m_lpBufStart = m_bUserBuf ? (BYTE*)lpBuf : (BYTE*)malloc(m_nBufSize);
    if (m_lpBufStart == NULL)
        AfxThrowMemoryException();
    m_lpBufCur = m_lpBufStart;
    // A loading archive starts empty; a storing one has the whole buffer to fill.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive()
{
    if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete))
    {
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
    Abort();
}

void CArchive::Abort()
{
    if (!m_bUserBuf)
        free(m_lpBufStart);
    m_lpBufStart = m_lpBufCur = m_lpBufMax = NULL;
    m_bUserBuf = TRUE;
    delete m_pMaps;
    m_pMaps = NULL;
    m_pFile = NULL;
}

void CArchive::Close()
{
    Flush();
    m_pFile = NULL;
}

UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1; // can be read only once per object
    return nResult;
}

void CArchive::WriteBuffer()
{
    if (m_lpBufCur != m_lpBufStart)
        m_pFile->Write(m_lpBufStart, (UINT)(m_lpBufCur - m_lpBufStart));
    m_lpBufCur = m_lpBufStart;
}

void CArchive::Flush()
{
    if (m_pFile == NULL)
        return;
    if (IsStoring())
    {
        WriteBuffer();
        m_pFile->Flush();
    }
    else if (m_lpBufMax != m_lpBufCur)
    {
        // Give the bytes read ahead back to the file.
        m_pFile->Seek(-(LONGLONG)(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

// Makes at least nBytesNeeded unread bytes available in the buffer, or throws endOfFile.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    UINT nUnused = (UINT)(m_lpBufMax - m_lpBufCur);
    if (nUnused >= nBytesNeeded)
        return;
    if (m_lpBufCur != m_lpBufStart)
    {
        memmove(m_lpBufStart, m_lpBufCur, nUnused);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + nUnused;
    }
    while ((UINT)(m_lpBufMax - m_lpBufCur) < nBytesNeeded)
    {
        UINT nRead = m_pFile->Read(m_lpBufMax, (UINT)(m_lpBufStart + m_nBufSize - m_lpBufMax));
        if (nRead == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
        m_lpBufMax += nRead;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
    BYTE* pDest = (BYTE*)lpBuf;
    UINT nDone = 0;
    while (nDone < nMax)
    {
        UINT nAvail = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nAvail > 0)
        {
            UINT n = (nMax - nDone < nAvail) ? nMax - nDone : nAvail;
            memcpy(pDest + nDone, m_lpBufCur, n);
            m_lpBufCur += n;
            nDone += n;
            continue;
        }
        UINT nLeft = nMax - nDone;
        if (nLeft >= (UINT)m_nBufSize)
        {
            // Large reads go straight to the caller's memory.
            UINT nRead = m_pFile->Read(pDest + nDone, nLeft);
            if (nRead == 0)
                break;
            nDone += nRead;
        }
        else
        {
            m_lpBufCur = m_lpBufMax = m_lpBufStart;
            UINT nRead = m_pFile->Read(m_lpBufStart, (UINT)m_nBufSize);
            if (nRead == 0)
                break;
            m_lpBufMax += nRead;
        }
    }
    return nDone;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
    const BYTE* pSrc = (const BYTE*)lpBuf;
    while (nMax > 0)
    {
        UINT nRoom = (UINT)(m_lpBufMax - m_lpBufCur);
        if (nRoom == 0)
        {
            WriteBuffer();
            if (nMax >= (UINT)m_nBufSize)
            {
                m_pFile->Write(pSrc, nMax);
                return;
            }
            continue;
        }
        UINT n = nMax < nRoom ? nMax : nRoom;
        memcpy(m_lpBufCur, pSrc, n);
        m_lpBufCur += n;
        pSrc += n;
        nMax -= n;
    }
}

CArchive& CArchive::WriteRaw(const void* p, UINT n)
{
    Write(p, n);
    return *this;
}

CArchive& CArchive::ReadRaw(void* p, UINT n)
{
    FillBuffer(n);
    memcpy(p, m_lpBufCur, n);
    m_lpBufCur += n;
    return *this;
}

CArchive& CArchive::operator>>(int& i)
{
    LONG l;
    *this >> l;
    i = (int)l;
    return *this;
}

CArchive& CArchive::operator>>(short& w)
{
    WORD u;
    *this >> u;
    w = (short)u;
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE b;
    *this >> b;
    ch = (char)b;
    return *this;
}

CArchive& CArchive::operator>>(unsigned& u)
{
    LONG l;
    *this >> l;
    u = (unsigned)l;
    return *this;
}

void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF)
        *this << (WORD)dwCount;
    else
    {
        *this << (WORD)0xFFFF;
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

void CArchive::CheckCount()
{
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

// Index 0 stands for NULL; the first class or object gets index 1.
void CArchive::MapObject(const CObject* pOb)
{
    if (m_pMaps == NULL)
    {
        m_pMaps = new Maps;
        if (IsLoading())
        {
            m_pMaps->load.push_back(NULL);
            m_pMaps->loadIsClass.push_back(false);
        }
        m_nMapCount = 1;
    }
    if (pOb == NULL)
        return;
    CheckCount();
    if (IsStoring())
    {
        if (m_pMaps->store.emplace(pOb, m_nMapCount).second)
            m_nMapCount++;
    }
    else
    {
        m_pMaps->load.push_back((void*)pOb);
        m_pMaps->loadIsClass.push_back(false);
        m_nMapCount++;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException(); // not a DECLARE_SERIAL class
    MapObject(NULL);
    auto it = m_pMaps->store.find(pClassRef);
    if (it != m_pMaps->store.end())
    {
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag)
            *this << (WORD)(wClassTag | nClassIndex);
        else
        {
            *this << wBigObjectTag;
            *this << (DWORD)(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    m_pMaps->store[pClassRef] = m_nMapCount++;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    if (pClassRefRequested != NULL && pClassRefRequested->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    MapObject(NULL);

    WORD wTag;
    DWORD obTag;
    *this >> wTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag))
    {
        // A reference to an object (or NULL), not a class.
        if (pObTag == NULL)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema = 0;
    if (wTag == wNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        // Only serializable classes of this module may be created from an archive.
        if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        CheckCount();
        m_pMaps->load.push_back(pClassRef);
        m_pMaps->loadIsClass.push_back(true);
        m_nMapCount++;
    }
    else
    {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index must name a class read before; an object index here is a corrupt archive.
        if (nClassIndex == 0 || nClassIndex >= m_pMaps->load.size() || !m_pMaps->loadIsClass[nClassIndex])
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = (CRuntimeClass*)m_pMaps->load[nClassIndex];
        nSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema != NULL)
        *pSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb)
{
    MapObject(NULL);
    if (pOb == NULL)
    {
        *this << wNullTag;
        return;
    }
    auto it = m_pMaps->store.find(pOb);
    if (it != m_pMaps->store.end())
    {
        // An object written before: its index.
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag)
            *this << (WORD)nObIndex;
        else
        {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    m_pMaps->store[pOb] = m_nMapCount++;
    ((CObject*)pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == NULL)
    {
        // A reference to an object read before (0: NULL); a class index here is a corrupt archive.
        if (obTag >= m_pMaps->load.size() || m_pMaps->loadIsClass[obTag])
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = (CObject*)m_pMaps->load[obTag];
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL)
        AfxThrowMemoryException();
    // Entered in the map before its data is read, so that the object's own data may refer to it.
    CheckCount();
    m_pMaps->load.push_back(pOb);
    m_pMaps->loadIsClass.push_back(false);
    m_nMapCount++;
    size_t nObIndex = m_pMaps->load.size() - 1;
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        // The half-read object is nobody's: free it, and let no later reference reach it.
        m_nObjectSchema = nSchemaSave;
        m_pMaps->load[nObIndex] = NULL;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    UINT nLen = (UINT)string.GetLength();
    if (nLen < 0xFF)
        ar << (BYTE)nLen;
    else if (nLen < 0xFFFE)
    {
        ar << (BYTE)0xFF;
        ar << (WORD)nLen;
    }
    else
    {
        // 0xFFFE as a u16 length would read back as the Unicode marker, so it takes the long form too.
        ar << (BYTE)0xFF;
        ar << (WORD)0xFFFF;
        ar << (DWORD)nLen;
    }
    ar.Write((LPCSTR)string, nLen);
    return ar;
}

namespace
{
// A length prefix; (UINT)-1 for the marker of a Unicode string, whose length follows.
UINT ReadStringLength(CArchive& ar)
{
    BYTE bLen;
    ar >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen;
    ar >> wLen;
    if (wLen == 0xFFFE)
        return (UINT)-1;
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen;
    ar >> dwLen;
    return dwLen;
}

// Reads nBytes into a growing buffer of whole chunks; throws endOfFile when the archive ends first.
std::vector<char> ReadBytes(CArchive& ar, UINT nBytes)
{
    std::vector<char> bytes;
    while (bytes.size() < nBytes)
    {
        size_t nOld = bytes.size();
        UINT nChunk = (nBytes - nOld < nStringChunk) ? (UINT)(nBytes - nOld) : nStringChunk;
        bytes.resize(nOld + nChunk);
        if (ar.Read(bytes.data() + nOld, nChunk) != nChunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
    return bytes;
}
} // namespace

CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    UINT nLen = ReadStringLength(ar);
    bool bUnicode = false;
    if (nLen == (UINT)-1)
    {
        bUnicode = true;
        nLen = ReadStringLength(ar);
        if (nLen == (UINT)-1 || nLen > 0x7FFFFFFF / 2)
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    }
    if (nLen > 0x7FFFFFFF)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    if (nLen == 0)
    {
        string.Empty();
        return ar;
    }
    if (!bUnicode)
    {
        std::vector<char> bytes = ReadBytes(ar, nLen);
        string = CString(bytes.data(), (int)nLen);
        return ar;
    }
    // UTF-16 text stored by a Unicode program: converted to the ANSI code page.
    std::vector<char> bytes = ReadBytes(ar, nLen * 2);
    std::vector<WCHAR> wide(nLen + 1);
    memcpy(wide.data(), bytes.data(), nLen * 2);
    wide[nLen] = 0;
    string = wide.data();
    return ar;
}
