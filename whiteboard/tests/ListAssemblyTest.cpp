// CListAssembly: the file-store list rebuilt from chunks, and chunks that must not be written.
#include <gtest/gtest.h>

#include <string>

#include "ListAssembly.h"

namespace
{

struct Chunk
{
    DWORD dwTotal;
    DWORD dwPos;
    std::string data;
};

// Feeds chunks in order; returns every list delivered, as text.
std::vector<std::string> Feed(CListAssembly& list, const std::vector<Chunk>& chunks)
{
    std::vector<std::string> delivered;
    for (const Chunk& c : chunks)
    {
        const BYTE* p = NULL;
        DWORD n = 0;
        if (list.AddChunk(c.dwTotal, c.dwPos, (const BYTE*)c.data.data(), (DWORD)c.data.size(), &p, &n) ==
            CListAssembly::LIST_COMPLETE)
            delivered.push_back(std::string((const char*)p, n));
    }
    return delivered;
}

} // namespace

TEST(ListAssembly, DeliversEachWholeList)
{
    struct
    {
        const char* name;
        std::vector<Chunk> chunks;
        std::vector<std::string> delivered;
    } cases[] = {
        {"one chunk", {{6, 0, "abcdef"}}, {"abcdef"}},
        {"three chunks", {{6, 0, "ab"}, {6, 2, "cd"}, {6, 4, "ef"}}, {"abcdef"}},
        {"empty list on its first chunk", {{0, 0, ""}}, {""}},
        {"two lists one after the other", {{2, 0, "ab"}, {3, 0, "xyz"}}, {"ab", "xyz"}},
        // A chunk before any start belongs to no list; the list that then starts at 0 still arrives.
        {"first chunk not at 0", {{4, 2, "XX"}, {4, 0, "ab"}, {4, 2, "cd"}}, {"abcd"}},
        {"chunks in any order", {{6, 0, "ab"}, {6, 4, "ef"}, {6, 2, "cd"}}, {"abcdef"}},
        {"overlapping chunks", {{6, 0, "abc"}, {6, 2, "cde"}, {6, 4, "ef"}}, {"abcdef"}},
        {"restart drops the unfinished list", {{6, 0, "abc"}, {2, 0, "xy"}}, {"xy"}},
    };
    for (auto& c : cases)
    {
        CListAssembly list;
        EXPECT_EQ(Feed(list, c.chunks), c.delivered) << c.name;
    }
}

// A list is whole only when every one of its bytes arrived since its chunk at position 0: repeated chunks
// or chunks announcing another total never complete it with bytes of an earlier list in the gaps.
TEST(ListAssembly, CompletesOnlyWhenEveryByteOfTheListArrived)
{
    struct
    {
        const char* name;
        std::vector<Chunk> chunks;
        std::vector<std::string> delivered;
    } cases[] = {
        {"a repeated chunk is not counted twice", {{4, 0, "ab"}, {4, 0, "ab"}}, {}},
        {"a repeated middle chunk", {{6, 0, "ab"}, {6, 2, "cd"}, {6, 2, "cd"}}, {}},
        {"repeats, then the missing chunk",
         {{6, 0, "ab"}, {6, 2, "cd"}, {6, 2, "cd"}, {6, 4, "ef"}},
         {"abcdef"}},
        // After a whole list, chunks without a new start belong to no list.
        {"chunks after a whole list without a start",
         {{4, 0, "wxyz"}, {4, 2, "cd"}, {4, 1, "b"}, {4, 3, "d"}},
         {"wxyz"}},
        // The chunk at 0 fixes the total: a chunk claiming a smaller one cannot end the list early.
        {"a later chunk with a smaller total", {{6, 0, "ab"}, {4, 2, "cd"}}, {}},
        {"a later chunk with a larger total", {{4, 0, "ab"}, {8, 2, "cdefgh"}, {4, 2, "cd"}}, {"abcd"}},
        // An earlier, longer list's bytes never fill the gaps of a shorter one.
        {"an earlier list's bytes", {{6, 0, "AAAAAA"}, {6, 0, "ab"}, {6, 4, "ef"}, {6, 4, "ef"}}, {"AAAAAA"}},
    };
    for (auto& c : cases)
    {
        CListAssembly list;
        EXPECT_EQ(Feed(list, c.chunks), c.delivered) << c.name;
    }
}

// No chunk is written outside its list or the buffer, whatever the server claims.
TEST(ListAssembly, RefusesChunksOutsideTheListOrTheBuffer)
{
    struct
    {
        const char* name;
        DWORD dwTotal;
        DWORD dwPos;
        DWORD dwLen;
    } cases[] = {
        {"beyond the total", 4, 2, 3},
        {"position wraps round", 8, 0xFFFFFFFE, 4},
        {"total beyond the buffer without a start", CListAssembly::INITIAL_CAPACITY + 1, 8, 4},
        {"at the end of the buffer", CListAssembly::INITIAL_CAPACITY + 8, CListAssembly::INITIAL_CAPACITY, 4},
    };
    for (auto& c : cases)
    {
        CListAssembly list;
        std::string bytes(c.dwLen, 'x');
        const BYTE* p = NULL;
        DWORD n = 0;
        EXPECT_EQ(list.AddChunk(c.dwTotal, c.dwPos, (const BYTE*)bytes.data(), c.dwLen, &p, &n),
                  CListAssembly::CHUNK_DROPPED)
            << c.name;
        EXPECT_EQ(list.GetReceived(), 0u) << c.name;
        // The next list arrives whole.
        EXPECT_EQ(Feed(list, {{3, 0, "abc"}}), std::vector<std::string>{"abc"}) << c.name;
    }
}

TEST(ListAssembly, GrowsForALargeListAndKeepsTheBufferWhenAListIsRefused)
{
    CListAssembly list;
    EXPECT_EQ(list.GetCapacity(), (DWORD)CListAssembly::INITIAL_CAPACITY);

    const DWORD dwBig = CListAssembly::INITIAL_CAPACITY + 100;
    std::string first(dwBig - 50, 'a'), rest(50, 'b');
    std::vector<std::string> got = Feed(list, {{dwBig, 0, first}, {dwBig, dwBig - 50, rest}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], first + rest);
    EXPECT_EQ(list.GetCapacity(), dwBig);

    // A huge total (here above the limit, as a failed allocation would be) drops that list only.
    list.m_dwMaxTotal = dwBig + 10;
    got = Feed(list, {{0xFFFFFFF0u, 0, "abcd"}, {0xFFFFFFF0u, 4, "efgh"}, {5, 0, "after"}});
    EXPECT_EQ(got, std::vector<std::string>{"after"});
    EXPECT_EQ(list.GetCapacity(), dwBig);
}
