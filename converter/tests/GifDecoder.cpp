// A strict GIF reader for the tests: parses the blocks and decodes the LZW stream code by code.
#include "GifDecoder.h"

#include <string.h>

namespace
{

// Holds a reference to the data, so the vector must outlive the reader.
class BitReader
{
public:
    explicit BitReader(const std::vector<BYTE>& data) : m_data(data) {}
    // Least significant bit first; -1 when the data runs out.
    int Read(int nBits)
    {
        // A failed read leaves the position where it was. Bits are taken least significant first:
        // with the bytes 00 01, a 9-bit read gives 256, because bit 8 is bit 0 of the second byte.
        if (m_nPos + nBits > m_data.size() * 8)
            return -1;
        int value = 0;
        for (int i = 0; i < nBits; i++, m_nPos++)
            if (m_data[m_nPos / 8] & (1 << (m_nPos % 8)))
                value |= 1 << i;
        return value;
    }

private:
    const std::vector<BYTE>& m_data;
    size_t m_nPos = 0;
};

// Keeps the code table as prefix/suffix chains: codes below clear are single pixels whose prefix
// is -1. It appends each code and its width to g, so tests can check the stream code by code.
bool DecodeLzw(const std::vector<BYTE>& data, GifDecoded& g)
{
    const int clear = 1 << g.nMinCodeSize, end = clear + 1;
    std::vector<int> prefix(4096, -1);
    std::vector<BYTE> suffix(4096, 0);
    for (int i = 0; i < clear; i++)
        suffix[i] = (BYTE)i;
    int size = g.nMinCodeSize + 1, next = clear + 2, prev = -1;
    BitReader bits(data);
    // Follows the prefix chain from the code back to a pixel, inserting at the front so the string
    // comes out in order.
    auto expand = [&](int code, std::vector<BYTE>& out) {
        out.clear();
        for (int c = code; c >= 0; c = prefix[c])
            out.insert(out.begin(), suffix[c]);
    };
    std::vector<BYTE> str;
    for (;;)
    {
        int code = bits.Read(size);
        if (code < 0)
        {
            g.error = "LZW data ends without an end code";
            return false;
        }
        g.codes.push_back(code);
        g.codeBits.push_back(size);
        if (code == clear)
        {
            g.tableAtClear.push_back(next);
            size = g.nMinCodeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end)
            break;
        // A non-clear code in the first position means the stream did not start with a clear code.
        if (g.codes.size() == 1)
        {
            g.error = "the first code is not a clear code";
            return false;
        }
        // Right after a clear, the code must be a literal pixel. It adds no table entry because
        // there is no previous string yet.
        if (prev < 0)
        {
            if (code >= clear)
            {
                g.error = "first code after a clear is not a pixel";
                return false;
            }
            g.indices.push_back((BYTE)code);
            prev = code;
            continue;
        }
        // For a known code, the new entry is the previous string followed by the first pixel of
        // the current string.
        if (code < next && code != clear && code != end)
        {
            expand(code, str);
            if (next < 4096)
            {
                prefix[next] = prev;
                suffix[next] = str[0];
                next++;
            }
        }
        else if (code == next && next < 4096)
        {
            // The code just being defined is the previous string plus its own first pixel. In
            // white_4x1, clear then 0 gives pixel 0, and the next code 258 equals next, so it
            // decodes to 0 0.
            expand(prev, str);
            str.push_back(str[0]);
            prefix[next] = prev;
            suffix[next] = str[0];
            next++;
        }
        else
        {
            // Any code above the next free entry, or equal to it once the table holds 4096
            // entries, is rejected.
            g.error = "code " + std::to_string(code) + " beyond the table (" + std::to_string(next) + ")";
            return false;
        }
        g.indices.insert(g.indices.end(), str.begin(), str.end());
        // The width grows as soon as next reaches 1 << size, capped at 12 bits. With size 9 it
        // becomes 10 when next hits 512. Once the table is full, codes stay 12 bits until a clear.
        if (next == (1 << size) && size < 12)
            size++;
        prev = code;
    }
    return true;
}

} // namespace

// Walks the file with pos, and need() guards every read. Each failure sets error and returns
// whatever fields were already filled.
GifDecoded DecodeGif(const std::vector<BYTE>& f)
{
    GifDecoded g;
    size_t pos = 0;
    auto need = [&](size_t n) { return pos + n <= f.size(); };
    // Reads two bytes little-endian.
    auto word = [&](size_t at) { return f[at] | (f[at + 1] << 8); };
    if (!need(13) || memcmp(f.data(), "GIF87a", 6) != 0)
    {
        g.error = "no GIF87a header";
        return g;
    }
    g.nScreenWidth = word(6);
    g.nScreenHeight = word(8);
    g.nScreenFlags = f[10];
    g.nBackground = f[11];
    g.nAspect = f[12];
    pos = 13;
    if (!(g.nScreenFlags & 0x80))
    {
        g.error = "no global colour table";
        return g;
    }
    // The table size is 2 << (flags & 7). Flags 0xE7 give 256 entries, 768 bytes, which is the
    // most that palette holds.
    int nColors = 2 << (g.nScreenFlags & 7);
    if (!need(nColors * 3))
    {
        g.error = "colour table cut short";
        return g;
    }
    memcpy(g.palette, &f[pos], nColors * 3);
    pos += nColors * 3;
    if (!need(11) || f[pos] != ',')
    {
        g.error = "no image descriptor";
        return g;
    }
    g.nLeft = word(pos + 1);
    g.nTop = word(pos + 3);
    g.nWidth = word(pos + 5);
    g.nHeight = word(pos + 7);
    g.nImageFlags = f[pos + 9];
    g.nMinCodeSize = f[pos + 10];
    pos += 11;
    // Image flags must be zero: no local colour table and no interlacing.
    if (g.nImageFlags != 0 || g.nMinCodeSize < 2 || g.nMinCodeSize > 8)
    {
        g.error = "unexpected image flags or code size";
        return g;
    }
    std::vector<BYTE> data;
    for (;;)
    {
        if (!need(1))
        {
            g.error = "data blocks cut short";
            return g;
        }
        int len = f[pos++];
        if (len == 0)
            break;
        if (!need(len))
        {
            g.error = "data block cut short";
            return g;
        }
        g.blockLengths.push_back(len);
        data.insert(data.end(), f.begin() + pos, f.begin() + pos + len);
        pos += len;
    }
    // The trailer ';' must be the very last byte, so trailing data counts as an error.
    if (pos + 1 != f.size() || f[pos] != ';')
    {
        g.error = "no trailer at the end of the file";
        return g;
    }
    if (!DecodeLzw(data, g))
        return g;
    // The decoded pixel count must equal width times height exactly.
    if (g.indices.size() != (size_t)g.nWidth * g.nHeight)
        g.error = "decoded " + std::to_string(g.indices.size()) + " pixels, expected " +
                  std::to_string((size_t)g.nWidth * g.nHeight);
    return g;
}
