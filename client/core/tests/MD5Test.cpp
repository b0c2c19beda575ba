// Tests of MD5 and MD5String against RFC 1321's test suite and split updates.
#include "MD5.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

namespace
{
std::string Hex(const uint8_t digest[16])
{
    // Each sprintf writes two digits and a terminator, so the last one ends the 32-digit string at
    // sz[32].
    char sz[33];
    for (int i = 0; i < 16; i++)
        sprintf(sz + 2 * i, "%02x", digest[i]);
    return sz;
}

std::string DigestInPieces(const std::string& strData, size_t nPiece)
{
    MD5Context context;
    MD5Init(&context);
    // The last piece takes what is left: 768 bytes in 55-byte pieces make 13 full pieces and one
    // of 53.
    for (size_t i = 0; i < strData.size(); i += nPiece)
        MD5Update(&context, strData.data() + i, std::min(nPiece, strData.size() - i));
    uint8_t digest[16];
    MD5Final(digest, &context);
    return Hex(digest);
}
} // namespace

TEST(MD5, StringMatchesTheRfcTestSuite)
{
    const struct
    {
        const char* pszText;
        const char* pszDigest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // A password typed in Chinese is hashed as its code page 936 bytes.
        {"密码", "d2293e30f0c964c5f6242486aa8a483c"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.pszDigest, MD5String(c.pszText)) << '"' << c.pszText << '"';
}

TEST(MD5, StringResultIsOneSharedBuffer)
{
    // The second call overwrites the shared buffer, so both pointers are equal and the first now
    // shows the digest of "abc".
    const char* pszFirst = MD5String("a");
    const char* pszSecond = MD5String("abc");
    EXPECT_EQ(pszFirst, pszSecond);
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", pszFirst);
}

TEST(MD5, UpdatesInAnyPiecesGiveTheSameDigest)
{
    std::string strData;
    // 768 bytes made of three runs of all 256 byte values, so every piece size below meets the
    // 64-byte block edges at different offsets.
    for (int i = 0; i < 3; i++)
        for (int b = 0; b < 256; b++)
            strData += (char)b;
    // Piece sizes around the 64-byte block and the 56-byte padding boundary.
    for (size_t nPiece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 127u, 768u})
        EXPECT_EQ("e6899eaaf06fd702f3ed3f988eb19362", DigestInPieces(strData, nPiece)) << nPiece;
}

TEST(MD5, MillionCharacters)
{
    // One thousand updates of 1000 bytes each.
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", DigestInPieces(std::string(1000000, 'a'), 1000));
}

TEST(MD5, FinalWipesTheContext)
{
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, "secret password", 15);
    uint8_t digest[16];
    MD5Final(digest, &context);
    // Every byte of the context has to be zero after MD5Final: the state, the count and the buffer
    // alike.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&context);
    for (size_t i = 0; i < sizeof(context); i++)
        ASSERT_EQ(0, p[i]) << "byte " << i;
}
