// Glasscast.dll's player object by its ordinals: screen records drawn into the output window, broken ones
// dropped, every call journalled with its thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>
#include <string>
#include <vector>
#include "Glasscast.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SharedTopWindow.h"

namespace
{
// The test treats a pixel of this colour in the output window as "nothing drawn", because Init is
// given it as the background.
const COLORREF kBack = RGB(162, 179, 223);

// Looks an export up by its ordinal and returns null when it is missing, which the callers assert
// against. The step through void (*)() turns the FARPROC into the requested pointer type.
template <typename T>
T Ordinal(HMODULE h, int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(n))));
}

// A screen record of one colour (blue, green, red bytes).
std::vector<uint8_t> Record(uint16_t w, uint16_t h, COLORREF cr, uint32_t dwMagic = GLASSCAST_SCREEN_RECORD_MAGIC)
{
    // The record is the header followed by w * h * 3 pixel bytes. For 16 x 12 that is sizeof(head)
    // + 576 bytes.
    GlasscastScreenRecord head = {dwMagic, 1000, 0, 0, 800, 600, w, h};
    std::vector<uint8_t> rec(sizeof(head) + (size_t)w * h * 3);
    memcpy(rec.data(), &head, sizeof(head));
    // The bound i + 2 < size keeps each blue, green, red triple inside the buffer. With w or h at
    // zero, nothing after the header is written.
    for (size_t i = sizeof(head); i + 2 < rec.size(); i += 3)
        rec[i] = GetBValue(cr), rec[i + 1] = GetGValue(cr), rec[i + 2] = GetRValue(cr);
    return rec;
}
} // namespace

TEST(GlasscastPlayerTest, DrawsWholeScreenRecordsAndDropsBrokenOnes)
{
    HMODULE h = LoadLibraryA("Glasscast.dll");
    ASSERT_NE(nullptr, h);
    auto pfnCreate = Ordinal<PFN_GlasscastCreatePlayer>(h, GLASSCAST_ORD_CREATE_PLAYER);
    auto pfnDestroy = Ordinal<PFN_GlasscastDestroyPlayer>(h, GLASSCAST_ORD_DESTROY_PLAYER);
    auto pfnJournal = Ordinal<int (*)(IGlasscastPlayer*, char*, int)>(h, GLASSCAST_ORD_GET_PLAYER_JOURNAL);
    ASSERT_TRUE(pfnCreate && pfnDestroy && pfnJournal);
    HWND hOutput = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, SharedTopWindow(), NULL,
                                   NULL, NULL);
    IGlasscastPlayer* p = pfnCreate();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, p->Init(hOutput, kBack));
    RECT rc = {0, 0, 200, 150};
    p->SetPosition(hOutput, rc);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hOutput, 100, 75) == kBack; }));

    // This is the one well-formed record. The variants below each differ from it in a single
    // point.
    std::vector<uint8_t> good = Record(16, 12, RGB(200, 40, 90));
    // shortOne lacks the last pixel byte and longOne has one byte too many, so neither length
    // matches the size the header announces.
    std::vector<uint8_t> shortOne(good.begin(), good.end() - 1);
    std::vector<uint8_t> longOne(good);
    longOne.push_back(0);
    // The list holds an empty buffer, three bytes (shorter than a header), the short and the long
    // copies, a wrong magic, zero width, and a width one past GLASSCAST_RECORD_MAX_WIDTH. The
    // player must draw none of them.
    const std::vector<std::vector<uint8_t>> broken = {
        {}, {1, 2, 3}, shortOne, longOne, Record(16, 12, RGB(200, 40, 90), 0x12345678),
        Record(0, 12, RGB(1, 2, 3)), Record(GLASSCAST_RECORD_MAX_WIDTH + 1, 2, RGB(1, 2, 3)),
    };
    for (const auto& rec : broken)
        p->PlayData(GLASSCAST_RECORD_KEY, rec.data(), (int)rec.size());
    // Null data with a nonzero length must be dropped as well.
    p->PlayData(GLASSCAST_RECORD_KEY, NULL, 100);
    PumpFor(100);
    // After every broken record and 100 ms of pumping, the middle of the 200 x 150 window still
    // shows the background.
    EXPECT_EQ(kBack, ScreenPixel(hOutput, 100, 75));

    // From another thread, as the reader's play thread hands it over.
    DWORD dwThread = 0;
    // The pair hands the player and the good record to the thread through its single LPVOID
    // parameter.
    std::pair<IGlasscastPlayer*, std::vector<uint8_t>*> args(p, &good);
    HANDLE hThread = CreateThread(
        NULL, 0,
        [](LPVOID pv) -> DWORD {
            auto* args = static_cast<std::pair<IGlasscastPlayer*, std::vector<uint8_t>*>*>(pv);
            args->first->PlayData(GLASSCAST_RECORD_KEY, args->second->data(), (int)args->second->size());
            return 0;
        },
        &args, 0, &dwThread);
    // The test waits for PlayData to return on the other thread, then pumps this thread until the
    // record's colour appears.
    WaitForSingleObject(hThread, 5000);
    CloseHandle(hThread);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(hOutput, 100, 75) == RGB(200, 40, 90); }, 5000));

    // strJournal reads up to the first NUL, so the journal has to come back terminated within
    // these 8192 bytes.
    std::vector<char> journal(8192);
    pfnJournal(p, journal.data(), (int)journal.size());
    std::string strJournal(journal.data());
    // The journal line carries the record's length and, after "@", the id of the thread that made
    // the call. Here that id is the one CreateThread returned.
    EXPECT_NE(std::string::npos,
              strJournal.find("PlayData 1 " + std::to_string(good.size()) + " @" + std::to_string(dwThread)));
    // The player is destroyed before the window it draws into.
    pfnDestroy(p);
    DestroyWindow(hOutput);
}
