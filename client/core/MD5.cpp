// The MD5 message digest of RFC 1321.
#include "MD5.h"

#include <stdio.h>
#include <string.h>

namespace
{
// One 1 bit followed by zeros; MD5Final takes between 1 and 64 bytes of it.
const uint8_t s_padding[64] = {0x80};

inline uint32_t RotateLeft(uint32_t x, int n)
{
    // n is always between 4 and 23 here, so neither shift reaches 32.
    return (x << n) | (x >> (32 - n));
}

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts of the four rounds.
const int s_shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The additive constants: the integer part of 2^32 * |sin(i + 1)|.
const uint32_t s_table[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Reads little-endian words; nLength counts bytes and must be a multiple of 4.
void Decode(uint32_t* pOut, const uint8_t* pIn, size_t nLength)
{
    for (size_t i = 0, j = 0; j < nLength; i++, j += 4)
        pOut[i] = (uint32_t)pIn[j] | ((uint32_t)pIn[j + 1] << 8) | ((uint32_t)pIn[j + 2] << 16) |
                  ((uint32_t)pIn[j + 3] << 24);
}

// The reverse of Decode: each word is written low byte first.
void Encode(uint8_t* pOut, const uint32_t* pIn, size_t nLength)
{
    for (size_t i = 0, j = 0; j < nLength; i++, j += 4)
    {
        pOut[j] = (uint8_t)(pIn[i] & 0xff);
        pOut[j + 1] = (uint8_t)((pIn[i] >> 8) & 0xff);
        pOut[j + 2] = (uint8_t)((pIn[i] >> 16) & 0xff);
        pOut[j + 3] = (uint8_t)((pIn[i] >> 24) & 0xff);
    }
}

// The compression function: folds one 64-byte block into the state.
void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    Decode(x, block, 64);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; i++)
    {
        // Each run of 16 steps uses one of the four functions, with its own word order k and its
        // own four shifts. For example, step 17 is round 1, with k = (85 + 1) % 16 = 6 and shift
        // 9.
        int nRound = i / 16;
        uint32_t f;
        int k;
        switch (nRound)
        {
        case 0:
            f = F(b, c, d);
            k = i;
            break;
        case 1:
            f = G(b, c, d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = H(b, c, d);
            k = (3 * i + 5) % 16;
            break;
        default:
            f = I(b, c, d);
            k = (7 * i) % 16;
            break;
        }
        // The four words rotate: the old d becomes a, and only b takes the newly mixed value.
        uint32_t t = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + x[k] + s_table[i], s_shifts[nRound][i % 4]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The decoded block is wiped before returning.
    memset(x, 0, sizeof(x));
}

char s_szResult[33];
} // namespace

void MD5Init(MD5Context* pContext)
{
    pContext->count[0] = pContext->count[1] = 0;
    // The standard initial chaining values. count holds the message length in bits across two
    // words, low word first.
    pContext->state[0] = 0x67452301;
    pContext->state[1] = 0xefcdab89;
    pContext->state[2] = 0x98badcfe;
    pContext->state[3] = 0x10325476;
}

void MD5Update(MD5Context* pContext, const void* pData, size_t nLength)
{
    const uint8_t* pInput = static_cast<const uint8_t*>(pData);
    // The number of bytes already waiting in buffer, taken from the bit count mod 512.
    size_t nIndex = (pContext->count[0] >> 3) & 0x3f;

    // The bit count is added as one 64-bit value so the carry into count[1] is kept.
    uint64_t nBits = ((uint64_t)pContext->count[1] << 32) | pContext->count[0];
    nBits += (uint64_t)nLength << 3;
    pContext->count[0] = (uint32_t)nBits;
    pContext->count[1] = (uint32_t)(nBits >> 32);

    size_t nPartLength = 64 - nIndex;
    size_t i = 0;
    // Example: with 10 bytes waiting and 60 arriving, 54 fill the buffer and it is folded. No full
    // 64-byte block remains, and the last 6 bytes start a new buffer.
    if (nLength >= nPartLength)
    {
        memcpy(&pContext->buffer[nIndex], pInput, nPartLength);
        Transform(pContext->state, pContext->buffer);
        for (i = nPartLength; i + 63 < nLength; i += 64)
            Transform(pContext->state, &pInput[i]);
        nIndex = 0;
    }
    memcpy(&pContext->buffer[nIndex], &pInput[i], nLength - i);
}

void MD5Final(uint8_t digest[16], MD5Context* pContext)
{
    uint8_t bits[8];
    // The length is encoded before padding, because the padding's own MD5Update calls raise the
    // count.
    Encode(bits, pContext->count, 8);

    // Pad to 56 bytes mod 64, then append the bit count.
    size_t nIndex = (pContext->count[0] >> 3) & 0x3f;
    // Pads until 8 bytes are left in the block. With 10 bytes waiting, 46 are added; with 60
    // waiting, 60 are added, giving 120 bytes, which is 56 mod 64.
    size_t nPadLength = (nIndex < 56) ? (56 - nIndex) : (120 - nIndex);
    MD5Update(pContext, s_padding, nPadLength);
    MD5Update(pContext, bits, 8);

    Encode(digest, pContext->state, 16);
    // The context is zeroed, so it must go through MD5Init again before hashing another message.
    memset(pContext, 0, sizeof(*pContext));
}

const char* MD5String(const char* pszText)
{
    MD5Context context;
    uint8_t digest[16];
    MD5Init(&context);
    // pszText must be NUL-terminated; the terminator itself is not hashed.
    MD5Update(&context, pszText, strlen(pszText));
    MD5Final(digest, &context);
    for (int i = 0; i < 16; i++)
        sprintf(&s_szResult[i * 2], "%02x", digest[i]);
    // The 32 hex digits and the terminator live in s_szResult, so each call overwrites the text
    // the previous call returned.
    return s_szResult;
}
