// Recording fixtures written from the format's tables, and the tests' own parser of recordings.
#include "RecFixture.h"

// Writes v little-endian at nOffset, first growing s with NUL bytes if it is too short; for
// example 0x1234 becomes the bytes 0x34 then 0x12.
void Put16(std::string& s, size_t nOffset, uint16_t v)
{
    if (s.size() < nOffset + 2)
        s.resize(nOffset + 2, '\0');
    s[nOffset] = (char)(v & 0xFF);
    s[nOffset + 1] = (char)(v >> 8);
}

// Low half goes first, so the four bytes are in little-endian order.
void Put32(std::string& s, size_t nOffset, uint32_t v)
{
    Put16(s, nOffset, (uint16_t)(v & 0xFFFF));
    Put16(s, nOffset + 2, (uint16_t)(v >> 16));
}

// Fills exactly nField bytes and copies at most nField - 1 characters, so the field always ends in
// a NUL; a 70-character text in a 64-byte field keeps 63 characters.
void PutText(std::string& s, size_t nOffset, const std::string& strText, size_t nField)
{
    if (s.size() < nOffset + nField)
        s.resize(nOffset + nField, '\0');
    for (size_t i = 0; i < nField; i++)
        s[nOffset + i] = i < strText.size() && i < nField - 1 ? strText[i] : '\0';
}

// Reading past the end yields 0 rather than failing, so parsers of short input see zeros.
uint16_t Get16(const std::string& s, size_t nOffset)
{
    if (nOffset + 2 > s.size())
        return 0;
    return (uint16_t)((uint8_t)s[nOffset] | ((uint8_t)s[nOffset + 1] << 8));
}

uint32_t Get32(const std::string& s, size_t nOffset)
{
    // Each half is checked on its own, so with only two bytes left the low half is still read and
    // the high half is 0.
    return Get16(s, nOffset) | ((uint32_t)Get16(s, nOffset + 2) << 16);
}

std::string GetText(const std::string& s, size_t nOffset, size_t nField)
{
    std::string t = s.substr(nOffset, nField);
    // Cuts at the first NUL, matching what PutText pads with.
    size_t nNul = t.find('\0');
    return nNul == std::string::npos ? t : t.substr(0, nNul);
}

// Sums the 12-byte record heads plus payloads of the records before i; an i past the end gives the
// offset just after the last record. With payloads of 5 and 3 bytes, record 2 lies 17 + 15 = 32
// bytes after FirstDataOffset().
uint32_t Fixture::RecordOffset(size_t i) const
{
    uint32_t dwOffset = FirstDataOffset();
    for (size_t k = 0; k < i && k < records.size(); k++)
        dwOffset += 12 + (uint32_t)records[k].strPayload.size();
    return dwOffset;
}

std::string BuildIndexBlock(uint16_t wCount, uint32_t dwNext, uint32_t dwStart, uint32_t dwEnd,
                            const std::vector<uint32_t>& entryWords)
{
    // A block is always 24000 bytes; after a 20-byte head the words follow four per entry, so
    // entry i starts at 20 + 16 * i, which is the layout ParseBlock reads back.
    std::string b(24000, '\0');
    Put16(b, 0, 1);
    Put32(b, 2, 24000);
    Put16(b, 6, wCount);
    Put32(b, 8, dwNext);
    Put32(b, 12, dwStart);
    Put32(b, 16, dwEnd);
    for (size_t i = 0; i < entryWords.size(); i++)
        Put32(b, 20 + 4 * i, entryWords[i]);
    return b;
}

std::string Fixture::Build() const
{
    std::string s;
    uint32_t H = HeaderLength();
    // RecFileHeader, 344 bytes.
    Put32(s, 0, H);
    Put32(s, 4, dwDuration);
    Put32(s, 8, dwLayoutVersion);
    for (int i = 0; i < 4; i++)
        PutText(s, 12 + 64 * i, texts[i], 64);
    Put32(s, 268, dwConfID);
    PutText(s, 272, strConfName, 64);
    Put32(s, 336, dwCreateTime);
    Put32(s, 340, dwReserved);
    // Stream records, 70 bytes: the index stream at 344, the others from 414.
    Put32(s, 344, 70);
    Put16(s, 348, 1);
    PutText(s, 350, "file index", 64);
    // Stream k sits 70 * k bytes after the index stream's record.
    for (size_t k = 0; k < streams.size(); k++)
    {
        size_t nAt = 414 + 70 * k;
        Put32(s, nAt, 70);
        Put16(s, nAt + 4, streams[k].wID);
        PutText(s, nAt + 6, streams[k].strDesc, 64);
    }
    // The first index block at H.
    std::vector<uint32_t> words;
    for (const FixtureEntry& e : entries)
    {
        words.push_back(e.dwSeq);
        words.push_back(e.dwFrom);
        words.push_back(e.dwTo);
        // The entry's last word is a file offset computed from the record list, not stored in the
        // fixture.
        words.push_back(RecordOffset(e.nOffsetOfRecord));
    }
    // A next pointer of 0 ends the chain after this one block.
    s += BuildIndexBlock((uint16_t)entries.size(), 0, dwBlockStart, dwBlockEnd, words);
    // Data records: u16 stream, u16 total length, u32 flags, u32 time, payload.
    for (const FixtureRecord& r : records)
    {
        size_t nAt = s.size();
        Put16(s, nAt, r.wStreamID);
        // The length field counts the 12-byte head as well as the payload.
        Put16(s, nAt + 2, (uint16_t)(12 + r.strPayload.size()));
        Put32(s, nAt + 4, r.dwFlags);
        Put32(s, nAt + 8, r.dwTime);
        s += r.strPayload;
    }
    return s;
}

namespace
{
bool ParseBlock(const std::string& s, uint32_t dwOffset, ParsedBlock* pBlock)
{
    // A block that does not fit entirely in the file is rejected.
    if (dwOffset + 24000 > s.size())
        return false;
    pBlock->dwOffset = dwOffset;
    pBlock->wType = Get16(s, dwOffset);
    pBlock->dwSize = Get32(s, dwOffset + 2);
    pBlock->wCount = Get16(s, dwOffset + 6);
    pBlock->dwNext = Get32(s, dwOffset + 8);
    pBlock->dwStart = Get32(s, dwOffset + 12);
    pBlock->dwEnd = Get32(s, dwOffset + 16);
    // The 1498 cap is the most entries whose 16 bytes fit after the head: 20 + 16 * 1498 = 23988.
    for (uint32_t i = 0; i < pBlock->wCount && i < 1498; i++)
    {
        uint32_t e = dwOffset + 20 + 16 * i;
        pBlock->entries.push_back({Get32(s, e), Get32(s, e + 4), Get32(s, e + 8), Get32(s, e + 12)});
    }
    return true;
}
} // namespace

ParsedFile ParseRecording(const std::string& s)
{
    ParsedFile f;
    // 414 is the 344-byte header plus the 70-byte index stream record.
    if (s.size() < 414)
    {
        f.strError = "shorter than a header";
        return f;
    }
    f.dwHeaderLength = Get32(s, 0);
    f.dwDuration = Get32(s, 4);
    // Stream records are read only inside the declared header length.
    for (uint32_t at = 344; at + 70 <= f.dwHeaderLength && at + 70 <= s.size(); at += 70)
        f.streams.push_back({Get16(s, at + 4), GetText(s, at + 6, 64)});
    if (f.dwHeaderLength == 344)
    {
        f.streams.push_back({Get16(s, 348), GetText(s, 350, 64)});
        f.bOk = true; // never written to: no index block
        return f;
    }
    uint32_t dwBlock = f.dwHeaderLength;
    for (int guard = 0; dwBlock && guard < 10000; guard++)
    {
        ParsedBlock b;
        if (!ParseBlock(s, dwBlock, &b))
        {
            f.strError = "index block outside the file";
            return f;
        }
        f.blocks.push_back(b);
        // Next offsets must strictly increase, and the guard also limits the walk to 10000 blocks.
        if (b.dwNext && b.dwNext <= dwBlock)
        {
            f.strError = "index chain goes backwards";
            return f;
        }
        dwBlock = b.dwNext;
    }
    // Records are scanned from just past the first block.
    uint32_t at = f.dwHeaderLength + 24000;
    while (at + 12 <= s.size())
    {
        ParsedRecord r;
        r.dwOffset = at;
        r.wStreamID = Get16(s, at);
        r.wLength = Get16(s, at + 2);
        r.dwFlags = Get32(s, at + 4);
        r.dwTime = Get32(s, at + 8);
        if (r.wLength < 12 || at + r.wLength > s.size())
        {
            f.strError = "bad record at " + std::to_string(at);
            return f;
        }
        // Stream 1 records keep their head fields but not their payload.
        if (r.wStreamID == 1)
        {
            f.indexRecords.push_back(r);
        }
        else
        {
            r.strPayload = s.substr(at + 12, r.wLength - 12);
            f.records.push_back(r);
        }
        at += r.wLength;
    }
    // Fewer than 12 leftover bytes stop the loop and are reported here.
    if (at != s.size())
    {
        f.strError = "trailing bytes";
        return f;
    }
    f.bOk = true;
    return f;
}
