// Encoders and decoders of the whiteboard server protocol's packets, board records and list entries.
#include "WBProtocol.h"

#include <string.h>

namespace
{

// Appends byte ranges to a fixed output area; any overflow marks the whole write as failed.
class Writer
{
public:
    // A null output area gives capacity 0 and a failed writer, so every encoder returns 0 for a
    // null buffer.
    Writer(void* out, size_t cap)
        : m_p(static_cast<uint8_t*>(out)), m_cap(out ? cap : 0), m_len(0), m_ok(out != NULL)
    {
    }
    void Put(const void* data, size_t len)
    {
        // The check cannot overflow because m_len never exceeds m_cap. Once the writer fails,
        // later Puts do nothing, so encoders write everything and check only at the end. Example:
        // with cap 10 and 6 bytes already written, a Put of 5 fails (5 > 4) and Done returns 0.
        if (!m_ok || len > m_cap - m_len)
        {
            m_ok = false;
            return;
        }
        if (len)
        {
            // Null data with a nonzero length writes zeros; WBEncodeServerWBData uses this for its
            // 8 padding bytes.
            if (data)
                memcpy(m_p + m_len, data, len);
            else
                memset(m_p + m_len, 0, len);
        }
        m_len += len;
    }
    // The struct's in-memory bytes are written as they are, so the wire layout is the struct
    // layout in host byte order.
    template <class T> void PutRecord(const T& t) { Put(&t, sizeof(t)); }
    size_t Done() const { return m_ok ? m_len : 0; }
    // At has no bounds check. Finish calls it only after Done has shown that at least a header was
    // written.
    uint8_t* At(size_t pos) { return m_p + pos; }
    bool Ok() const { return m_ok; }

private:
    uint8_t* m_p;
    size_t m_cap;
    size_t m_len;
    bool m_ok;
};

// Starts a packet; the data length is filled in by Finish.
void Begin(Writer& w, uint16_t wCmd, uint16_t wResult)
{
    // The length field starts at 0; Finish patches it once the data size is known.
    WBPacketHeader h = {CMD_HEADER_MAGIC, wCmd, wResult, 0};
    w.PutRecord(h);
}

size_t Finish(Writer& w)
{
    size_t n = w.Done();
    // Returns 0 when the writer failed (Done gives 0, which is below the header size) or the data
    // exceeds the 16-bit length. Example: a header plus 5 data bytes gives n = WB_HEADER_SIZE + 5,
    // and 5 is written at byte 8.
    if (n < WB_HEADER_SIZE || n - WB_HEADER_SIZE > 0xFFFF)
        return 0;
    uint16_t wLen = (uint16_t)(n - WB_HEADER_SIZE);
    memcpy(w.At(8), &wLen, 2);
    return n;
}

bool TextOk(const char* text, size_t len)
{
    // Text may be null only when its length is 0, and may be at most WB_MAX_TEXT bytes long.
    return len <= WB_MAX_TEXT && (text || len == 0);
}

const uint8_t* Data(const void* packet)
{
    return static_cast<const uint8_t*>(packet) + WB_HEADER_SIZE;
}

// Copies the fixed head of a data area when the data holds it.
template <class T> bool ReadHead(const WBPacketHeader& h, const void* packet, T* out)
{
    // Checks against the header's wLen only. Callers rely on WBParseHeader having confirmed that
    // the packet holds wLen data bytes. memcpy also covers unaligned data.
    if (h.wLen < sizeof(T))
        return false;
    memcpy(out, Data(packet), sizeof(T));
    return true;
}

} // namespace

size_t WBEncodePacket(void* out, size_t cap, uint16_t wCmd, uint16_t wResult, const void* data, size_t len)
{
    // The data must fit the 16-bit length field, and a nonzero length needs data.
    if (len > 0xFFFF || (len && !data))
        return 0;
    Writer w(out, cap);
    Begin(w, wCmd, wResult);
    w.Put(data, len);
    return Finish(w);
}

size_t WBEncodeLogin(void* out, size_t cap, uint32_t dwMeetingId, uint32_t dwUserId, uint32_t dwExtra)
{
    WBLoginIn d = {dwMeetingId, dwUserId, dwExtra};
    return WBEncodePacket(out, cap, CMD_CTOS_LOGININ, 0, &d, sizeof(d));
}

size_t WBEncodeHeartbeat(void* out, size_t cap)
{
    return WBEncodePacket(out, cap, CMD_HEARTBEAT, 0, NULL, 0);
}

size_t WBEncodeWBData(void* out, size_t cap, const void* records, size_t n)
{
    // The run must be nonempty and at most WB_MAX_RUN bytes. The count written first is the run's
    // byte length, not a record count.
    if (!records || n == 0 || n > WB_MAX_RUN)
        return 0;
    Writer w(out, cap);
    Begin(w, CMD_CTOS_WBDATA, 0);
    uint16_t wCount = (uint16_t)n;
    w.PutRecord(wCount);
    w.Put(records, n);
    return Finish(w);
}

size_t WBEncodeUploadReq(void* out, size_t cap, const WBUploadReq& head, const char* title, size_t titleLen)
{
    if (!TextOk(title, titleLen))
        return 0;
    // The caller's bTitleLen is replaced by titleLen, so the header and the text that follows
    // always agree.
    WBUploadReq d = head;
    d.bTitleLen = (uint8_t)titleLen;
    Writer w(out, cap);
    Begin(w, CMD_CTOS_UPLOADREQ, 0);
    w.PutRecord(d);
    w.Put(title, titleLen);
    return Finish(w);
}

size_t WBEncodeUploadResult(void* out, size_t cap, const uint8_t* fileId, uint16_t wResult)
{
    if (!fileId)
        return 0;
    WBUploadResult d;
    memcpy(d.fileId, fileId, WB_ID_SIZE);
    d.wResult = wResult;
    return WBEncodePacket(out, cap, CMD_CTOS_UPLOADRESULT, 0, &d, sizeof(d));
}

// A null id is sent as zeros. The request wrappers refuse null ids, while the result encoder
// passes them through.
static size_t EncodeIdName(void* out, size_t cap, uint16_t wCmd, uint16_t wResult, const uint8_t* id,
                           const char* name, size_t nameLen)
{
    if (!TextOk(name, nameLen))
        return 0;
    WBIdName d = {};
    if (id)
        memcpy(d.id, id, WB_ID_SIZE);
    d.bNameLen = (uint8_t)nameLen;
    Writer w(out, cap);
    Begin(w, wCmd, wResult);
    w.PutRecord(d);
    w.Put(name, nameLen);
    return Finish(w);
}

size_t WBEncodeRename(void* out, size_t cap, const uint8_t* id, const char* name, size_t nameLen)
{
    // The client-side wrappers refuse null arguments. The server-side result encoders zero-fill
    // instead.
    if (!id || !name)
        return 0;
    return EncodeIdName(out, cap, CMD_CTOS_RENAMEFILE, 0, id, name, nameLen);
}

size_t WBEncodeDelete(void* out, size_t cap, const uint8_t* id)
{
    if (!id)
        return 0;
    return WBEncodePacket(out, cap, CMD_CTOS_DELFILE, 0, id, WB_ID_SIZE);
}

// Each id left null is sent as zeros.
static size_t EncodeMove(void* out, size_t cap, uint16_t wCmd, uint16_t wResult, const uint8_t* id,
                         const uint8_t* oldParent, const uint8_t* newParent)
{
    WBMoveFile d = {};
    if (id)
        memcpy(d.id, id, WB_ID_SIZE);
    if (oldParent)
        memcpy(d.oldParentId, oldParent, WB_ID_SIZE);
    if (newParent)
        memcpy(d.newParentId, newParent, WB_ID_SIZE);
    return WBEncodePacket(out, cap, wCmd, wResult, &d, sizeof(d));
}

size_t WBEncodeMove(void* out, size_t cap, const uint8_t* id, const uint8_t* oldParent,
                    const uint8_t* newParent)
{
    if (!id || !oldParent || !newParent)
        return 0;
    return EncodeMove(out, cap, CMD_CTOS_MOVEFILE, 0, id, oldParent, newParent);
}

size_t WBEncodeNewFolder(void* out, size_t cap, const uint8_t* parentId, const char* name, size_t nameLen)
{
    if (!parentId || !name)
        return 0;
    return EncodeIdName(out, cap, CMD_CTOS_NEWFOLDER, 0, parentId, name, nameLen);
}

size_t WBEncodeRefreshList(void* out, size_t cap)
{
    return WBEncodePacket(out, cap, CMD_CTOS_REFRESHLIST, 0, NULL, 0);
}

size_t WBEncodeLoginResult(void* out, size_t cap, uint16_t wResult)
{
    return WBEncodePacket(out, cap, CMD_STOC_LOGININ, wResult, NULL, 0);
}

size_t WBEncodeServerWBData(void* out, size_t cap, const void* records, size_t n, bool bEx)
{
    // Unlike the client encoder, an empty run is allowed here. With bEx, 8 zero bytes precede the
    // count, and WBDecodeRun skips them for CMD_STOC_WBDATA_EX. Example: 10 record bytes give 12
    // data bytes, or 20 with bEx.
    if ((n && !records) || n > 0xFFFF)
        return 0;
    Writer w(out, cap);
    Begin(w, bEx ? CMD_STOC_WBDATA_EX : CMD_STOC_WBDATA, 0);
    if (bEx)
        w.Put(NULL, 8);
    uint16_t wCount = (uint16_t)n;
    w.PutRecord(wCount);
    w.Put(records, n);
    return Finish(w);
}

size_t WBEncodeUploadReqResult(void* out, size_t cap, uint16_t wResult, uint16_t wRequest,
                               const uint8_t* fileId, uint32_t dwAccess, const char* path, size_t pathLen)
{
    if (!TextOk(path, pathLen))
        return 0;
    WBUploadReqResult d = {};
    d.wRequest = wRequest;
    if (fileId)
        memcpy(d.fileId, fileId, WB_ID_SIZE);
    d.dwAccess = dwAccess;
    d.bPathLen = (uint8_t)pathLen;
    Writer w(out, cap);
    Begin(w, CMD_STOC_UPLOADREQ_RESULT, wResult);
    w.PutRecord(d);
    w.Put(path, pathLen);
    return Finish(w);
}

size_t WBEncodeRenameResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id, const char* name,
                            size_t nameLen)
{
    return EncodeIdName(out, cap, CMD_STOC_RENAMEFILE_RESULT, wResult, id, name, nameLen);
}

size_t WBEncodeDelResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id)
{
    // A null id is answered with an all-zero id.
    uint8_t zero[WB_ID_SIZE] = {};
    return WBEncodePacket(out, cap, CMD_STOC_DELFILE_RESULT, wResult, id ? id : zero, WB_ID_SIZE);
}

size_t WBEncodeMoveResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id,
                          const uint8_t* oldParent, const uint8_t* newParent)
{
    return EncodeMove(out, cap, CMD_STOC_MOVEFILE_RESULT, wResult, id, oldParent, newParent);
}

size_t WBEncodeNewFolderResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id,
                               const uint8_t* parentId, const char* name, size_t nameLen)
{
    if (!TextOk(name, nameLen))
        return 0;
    WBNewFolderResult d = {};
    if (id)
        memcpy(d.id, id, WB_ID_SIZE);
    if (parentId)
        memcpy(d.parentId, parentId, WB_ID_SIZE);
    d.bNameLen = (uint8_t)nameLen;
    Writer w(out, cap);
    Begin(w, CMD_STOC_NEWFOLDER_RESULT, wResult);
    w.PutRecord(d);
    w.Put(name, nameLen);
    return Finish(w);
}

size_t WBEncodeListChunk(void* out, size_t cap, uint16_t wResult, uint32_t dwTotalSize, uint32_t dwPos,
                         const void* data, size_t len)
{
    if (len > 0xFFFF || (len && !data))
        return 0;
    // The total size and position let a receiver place each chunk. The chunk's own length field
    // repeats the data length.
    WBListChunk d = {dwTotalSize, dwPos, (uint16_t)len};
    Writer w(out, cap);
    Begin(w, CMD_STOC_REFRESHLIST_RESULT, wResult);
    w.PutRecord(d);
    w.Put(data, len);
    return Finish(w);
}

bool WBParseHeader(const void* packet, size_t size, WBPacketHeader* header)
{
    // The size must equal the header plus wLen exactly: extra or missing bytes reject the packet.
    // The header is written out only when asked for, so the call also serves as a plain check.
    if (!packet || size < WB_HEADER_SIZE)
        return false;
    WBPacketHeader h;
    memcpy(&h, packet, sizeof(h));
    if (size != (size_t)h.wLen + WB_HEADER_SIZE)
        return false;
    if (header)
        *header = h;
    return true;
}

bool WBDecodeRun(const WBPacketHeader& h, const void* packet, const uint8_t** records, size_t* n)
{
    // Extended packets carry 8 bytes before the count. Example: with wLen 12 and skip 0, a count
    // of 10 passes (10 ≤ 10) and 11 is rejected. The records pointer points into the packet and is
    // valid only while that buffer is.
    size_t skip = h.wCmd == CMD_STOC_WBDATA_EX ? 8 : 0;
    if (h.wLen < skip + 2)
        return false;
    uint16_t wCount;
    memcpy(&wCount, Data(packet) + skip, 2);
    // The count must lie inside the packet: a larger one would read past the received bytes.
    if ((size_t)wCount > h.wLen - skip - 2)
        return false;
    *records = Data(packet) + skip + 2;
    *n = wCount;
    return true;
}

bool WBDecodeLogin(const WBPacketHeader& h, const void* packet, WBLoginIn* login)
{
    return ReadHead(h, packet, login);
}

bool WBDecodeUploadReq(const WBPacketHeader& h, const void* packet, WBUploadReq* head, WBTextView* title)
{
    // The title must lie inside the data. The view points into the packet, is not copied and is
    // not zero-terminated.
    if (!ReadHead(h, packet, head) || h.wLen < sizeof(*head) + head->bTitleLen)
        return false;
    title->p = reinterpret_cast<const char*>(Data(packet) + sizeof(*head));
    title->len = head->bTitleLen;
    return true;
}

bool WBDecodeUploadResult(const WBPacketHeader& h, const void* packet, WBUploadResult* result)
{
    return ReadHead(h, packet, result);
}

bool WBDecodeIdName(const WBPacketHeader& h, const void* packet, const uint8_t** id, WBTextView* name)
{
    // The id pointer is the start of the data area, returned without copying. The name follows the
    // fixed record and must fit inside wLen.
    WBIdName d;
    if (!ReadHead(h, packet, &d) || h.wLen < sizeof(d) + d.bNameLen)
        return false;
    *id = Data(packet);
    name->p = reinterpret_cast<const char*>(Data(packet) + sizeof(d));
    name->len = d.bNameLen;
    return true;
}

bool WBDecodeId(const WBPacketHeader& h, const void* packet, const uint8_t** id)
{
    // Bytes after the id are accepted and ignored.
    if (h.wLen < WB_ID_SIZE)
        return false;
    *id = Data(packet);
    return true;
}

bool WBDecodeMove(const WBPacketHeader& h, const void* packet, WBMoveFile* move)
{
    return ReadHead(h, packet, move);
}

bool WBDecodeUploadReqResult(const WBPacketHeader& h, const void* packet, WBUploadReqResult* head,
                             WBTextView* path)
{
    // The path follows the fixed head and must fit inside wLen; the view points into the packet.
    if (!ReadHead(h, packet, head) || h.wLen < sizeof(*head) + head->bPathLen)
        return false;
    path->p = reinterpret_cast<const char*>(Data(packet) + sizeof(*head));
    path->len = head->bPathLen;
    return true;
}

bool WBDecodeNewFolderResult(const WBPacketHeader& h, const void* packet, WBNewFolderResult* head,
                             WBTextView* name)
{
    // The name follows the fixed head and must fit inside wLen; the view points into the packet.
    if (!ReadHead(h, packet, head) || h.wLen < sizeof(*head) + head->bNameLen)
        return false;
    name->p = reinterpret_cast<const char*>(Data(packet) + sizeof(*head));
    name->len = head->bNameLen;
    return true;
}

bool WBDecodeListChunk(const WBPacketHeader& h, const void* packet, WBListChunk* head, const uint8_t** data)
{
    // The chunk's bytes must lie inside the packet, whatever Datalen claims.
    if (!ReadHead(h, packet, head) || h.wLen < sizeof(*head) + head->wDataLen)
        return false;
    *data = Data(packet) + sizeof(*head);
    return true;
}

size_t WBRecordSize(const void* p, size_t avail)
{
    // Gives the byte size of the first record, or 0 for an unknown type, a cut-off head or a size
    // beyond avail. Variable records add their length fields to the head. Example: a view-data
    // record with wLen 100 needs sizeof(WBRViewData) + 100 bytes available.
    if (!p || avail < 1)
        return 0;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    size_t size = 0;
    switch (b[0])
    {
    case WBR_VIEWDATA:
        if (avail < sizeof(WBRViewData))
            return 0;
        {
            WBRViewData d;
            memcpy(&d, b, sizeof(d));
            size = sizeof(d) + d.wLen;
        }
        break;
    case WBR_NEWVIEW:
        if (avail < sizeof(WBRNewView))
            return 0;
        {
            WBRNewView d;
            memcpy(&d, b, sizeof(d));
            size = sizeof(d) + d.bTitleLen + d.bSecondLen + d.bThirdLen;
        }
        break;
    case WBR_CLOSEVIEW:
    case WBR_ACTIVATEVIEW:
        size = sizeof(WBRView);
        break;
    case WBR_ZOOM:
        size = sizeof(WBRZoom);
        break;
    case WBR_VIEWPAGE:
        size = sizeof(WBRViewPage);
        break;
    case WBR_POINTER:
        size = sizeof(WBRPointer);
        break;
    default:
        return 0;
    }
    // Fixed-size records are bounded only by this final check.
    return size <= avail ? size : 0;
}

size_t WBValidRunPrefix(const void* run, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(run);
    size_t pos = 0;
    // Stops at the first unknown or cut-off record and returns the bytes of the whole records
    // before it. Example: a 30-byte run with a 12-byte record followed by one claiming 25 bytes
    // yields 12. It returns 0 when the first record is bad.
    while (pos < n)
    {
        size_t size = WBRecordSize(p + pos, n - pos);
        if (!size)
            break;
        pos += size;
    }
    return pos;
}

size_t WBEncodeViewData(void* out, size_t cap, uint32_t dwViewId, const void* viewRecord, size_t m)
{
    if (m > 0xFFFF || (m && !viewRecord))
        return 0;
    WBRViewData d = {WBR_VIEWDATA, dwViewId, (uint16_t)m};
    Writer w(out, cap);
    w.PutRecord(d);
    w.Put(viewRecord, m);
    // Record encoders write no packet header: the result is one record to put in a run, or 0 on
    // overflow.
    return w.Done();
}

size_t WBEncodeNewView(void* out, size_t cap, const WBRNewView& head, const char* title, size_t titleLen,
                       const char* second, size_t secondLen, const char* third, size_t thirdLen)
{
    if (!TextOk(title, titleLen) || !TextOk(second, secondLen) || !TextOk(third, thirdLen))
        return 0;
    WBRNewView d = head;
    // The type and the three text lengths are forced from the arguments, whatever the caller's
    // head held.
    d.bType = WBR_NEWVIEW;
    d.bTitleLen = (uint8_t)titleLen;
    d.bSecondLen = (uint8_t)secondLen;
    d.bThirdLen = (uint8_t)thirdLen;
    Writer w(out, cap);
    w.PutRecord(d);
    w.Put(title, titleLen);
    w.Put(second, secondLen);
    w.Put(third, thirdLen);
    return w.Done();
}

size_t WBEncodeViewRecord(void* out, size_t cap, uint8_t bType, uint32_t dwViewId)
{
    // Only these two types share the WBRView layout.
    if (bType != WBR_CLOSEVIEW && bType != WBR_ACTIVATEVIEW)
        return 0;
    WBRView d = {bType, dwViewId};
    Writer w(out, cap);
    w.PutRecord(d);
    return w.Done();
}

size_t WBEncodeZoom(void* out, size_t cap, uint16_t wZoom, uint16_t wZoomBase)
{
    WBRZoom d = {WBR_ZOOM, wZoom, wZoomBase};
    Writer w(out, cap);
    w.PutRecord(d);
    return w.Done();
}

size_t WBEncodeViewPage(void* out, size_t cap, uint32_t dwViewId, uint16_t wPage)
{
    WBRViewPage d = {WBR_VIEWPAGE, dwViewId, wPage};
    Writer w(out, cap);
    w.PutRecord(d);
    return w.Done();
}

size_t WBEncodePointer(void* out, size_t cap, uint32_t dwViewId, const uint8_t* pointerRecord)
{
    // The pointer record is copied as exactly WB_POINTER_RECORD bytes.
    if (!pointerRecord)
        return 0;
    WBRPointer d;
    d.bType = WBR_POINTER;
    d.dwViewId = dwViewId;
    memcpy(d.pointer, pointerRecord, WB_POINTER_RECORD);
    Writer w(out, cap);
    w.PutRecord(d);
    return w.Done();
}

bool WBDecodeViewData(const void* p, size_t size, WBRViewData* head, const uint8_t** viewRecord)
{
    // WBRecordSize has already confirmed that the body lies within size. viewRecord points into
    // the input, and head->wLen gives its length.
    if (WBRecordSize(p, size) == 0 || static_cast<const uint8_t*>(p)[0] != WBR_VIEWDATA)
        return false;
    memcpy(head, p, sizeof(*head));
    *viewRecord = static_cast<const uint8_t*>(p) + sizeof(*head);
    return true;
}

bool WBDecodeNewView(const void* p, size_t size, WBRNewView* head, WBTextView* title, WBTextView* second,
                     WBTextView* third)
{
    if (WBRecordSize(p, size) == 0 || static_cast<const uint8_t*>(p)[0] != WBR_NEWVIEW)
        return false;
    memcpy(head, p, sizeof(*head));
    // The three texts lie back to back after the head in this order, and WBRecordSize has already
    // bounded their total.
    const char* t = static_cast<const char*>(p) + sizeof(*head);
    title->p = t;
    title->len = head->bTitleLen;
    second->p = t + head->bTitleLen;
    second->len = head->bSecondLen;
    third->p = t + head->bTitleLen + head->bSecondLen;
    third->len = head->bThirdLen;
    return true;
}

size_t WBEncodeDocListEntry(void* out, size_t cap, const DocListEntry& head, const char* name, size_t nameLen,
                            const char* path, size_t pathLen)
{
    // Both texts must pass TextOk; the length fields are then overwritten from the arguments.
    if (!TextOk(name, nameLen) || !TextOk(path, pathLen))
        return 0;
    DocListEntry d = head;
    d.bNameLen = (uint8_t)nameLen;
    d.bPathLen = (uint8_t)pathLen;
    Writer w(out, cap);
    w.PutRecord(d);
    w.Put(name, nameLen);
    w.Put(path, pathLen);
    return w.Done();
}

size_t WBDocListEntrySize(const void* p, size_t avail)
{
    // Returns 0 when the head or its texts don't fit, so a reader can walk a list by adding sizes
    // until 0.
    if (!p || avail < sizeof(DocListEntry))
        return 0;
    DocListEntry d;
    memcpy(&d, p, sizeof(d));
    size_t size = sizeof(d) + d.bNameLen + d.bPathLen;
    return size <= avail ? size : 0;
}
