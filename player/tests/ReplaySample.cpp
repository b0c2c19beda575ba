// ReplaySample.exe PATH: writes, through Tapeforge.dll, a two-minute conference recording as the main program
// records one: two videos with their names, chat both ways, a layout change, a burst of a thousand layout
// records within a second followed by a chat line, a screen broadcast, shared media and co-browsing. The
// player's journeys open it in Rewindo.exe.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfLayoutRecord.h"
#include "Glasscast.h"
#include "PlayerTestSupport.h"
#include "ScreenProtocol.h"
#include "Sonoveil.h"

namespace
{
const WORD STREAM_VIDEO = 3, STREAM_DATA = 5, STREAM_COMMAND = 6, STREAM_MEDIA = 7, STREAM_CHAT = 8;
const DWORD LENGTH_MS = 120000;

std::string Bytes(const void* p, size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

std::string Layout(int nLayout, int nContent, const std::vector<WORD>& ids, const std::vector<const char*>& names)
{
    ConfLayoutBlock block;
    memset(&block, 0, sizeof(block));
    block.bMode = (uint8_t)nLayout;
    block.bMainDisplay = (uint8_t)nContent;
    block.wRefHeight = 768;
    block.wSplitter = 576;
    block.wAreaWidth = 800;
    block.wAreaHeight = 600;
    const char* titles[CONF_LAYOUT_SLOTS] = {};
    for (size_t i = 0; i < ids.size(); ++i)
    {
        block.wMediaIds[i] = ids[i];
        titles[i] = names[i];
    }
    ConfLayoutRecord rec;
    BuildConfLayoutRecord(block, titles, rec);
    return Bytes(&rec, sizeof(rec));
}

std::string Video(WORD wMediaID, DWORD dwTime, const char* pszName)
{
    SonoveilVideoRecord rec;
    memset(&rec, 0, sizeof(rec));
    rec.dwMagic = SONOVEIL_VIDEO_RECORD_MAGIC;
    rec.wMediaID = wMediaID;
    rec.dwTime = dwTime;
    strncpy(rec.szCaption, pszName, sizeof(rec.szCaption) - 1);
    return Bytes(&rec, sizeof(rec));
}

std::string Screen(COLORREF cr)
{
    const uint16_t w = 80, h = 60;
    GlasscastScreenRecord head = {GLASSCAST_SCREEN_RECORD_MAGIC, 0, 0, 0, 800, 600, w, h};
    std::string rec = Bytes(&head, sizeof(head));
    for (int i = 0; i < w * h; ++i)
        rec += std::string{(char)GetBValue(cr), (char)GetGValue(cr), (char)GetRValue(cr)};
    return rec;
}

std::string Media(COLORREF cr)
{
    const uint16_t w = 64, h = 48;
    std::string rec(screenproto::kPictureHeader, '\0');
    rec[0] = (char)screenproto::PICTURE;
    rec[4] = (char)w, rec[6] = (char)h;
    for (int i = 0; i < w * h; ++i)
        rec += std::string{(char)GetBValue(cr), (char)GetGValue(cr), (char)GetRValue(cr)};
    return rec;
}

void ChatMessage(std::vector<TimedRecord>& out, DWORD t, COLORREF crHeader, COLORREF crText, const char* pszHeader,
                 const char* pszText)
{
    out.push_back({t, STREAM_CHAT, 1, Bytes(&crHeader, 4)});
    out.push_back({t, STREAM_CHAT, 2, Bytes(&crText, 4)});
    out.push_back({t, STREAM_CHAT, 3, pszHeader});
    out.push_back({t, STREAM_CHAT, 4, pszText});
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "ReplaySample.exe PATH\n");
        return 2;
    }
    std::vector<TimedRecord> records;
    for (DWORD t = 0; t < LENGTH_MS; t += 250)
    {
        // The layout once a second, as the main program writes it: two videos in layout 1, from 3 s in layout
        // 3; from 20 s a screen broadcast, from 60 s shared media, from 100 s co-browsing (which the player
        // cannot show), each in the main cell with the videos beside it.
        if (t % 1000 == 0)
        {
            int nContent = t < 20000 ? 2 : t < 60000 ? 16 : t < 100000 ? 8 : 18;
            records.push_back({t, STREAM_COMMAND, 1, Layout(t < 3000 ? 1 : 3, nContent, {101, 102},
                                                            {"Alice", "Bob"})});
        }
        records.push_back({t, STREAM_VIDEO, SONOVEIL_RECORD_KEY, Video(101, t, "Alice")});
        records.push_back({t, STREAM_VIDEO, SONOVEIL_RECORD_KEY, Video(102, t, "Bob")});
        if (t >= 20000 && t < 60000 && t % 500 == 0)
            records.push_back({t, STREAM_DATA, GLASSCAST_RECORD_KEY, Screen(RGB(40, 90, 200))});
        if (t >= 60000 && t < 100000 && t % 500 == 0)
            records.push_back({t, STREAM_MEDIA, 1, Media(RGB(30, 160, 60))});
        if (t == 3000)
            ChatMessage(records, t, RGB(0, 0, 255), RGB(0, 0, 0), "Alice 10:00:03", "Hello from Alice");
        if (t == 4000)
            ChatMessage(records, t, RGB(0, 128, 0), RGB(200, 0, 0), "Bob 10:00:04", "Hello back from Bob");
        if (t == 6000)
            ChatMessage(records, t, RGB(0, 0, 255), RGB(0, 0, 0), "Alice 10:00:06", "After the burst");
    }
    // From 5 s a thousand layout records within a second, switching between 36 windows and the standard
    // layout with the names changing, the last one as before.
    for (DWORD i = 0; i < 1000; ++i)
        records.push_back({5000 + i, STREAM_COMMAND, 1,
                           i % 2 == 0 ? Layout(13, 2, {101, 102}, {"Alice 2", "Bob 2"})
                                      : Layout(3, 2, {101, 102}, {"Alice", "Bob"})});
    std::stable_sort(records.begin(), records.end(),
                     [](const TimedRecord& a, const TimedRecord& b) { return a.dwTime < b.dwTime; });
    std::string strError = WriteRecording(argv[1], records, CONF_LAYOUT_RECORD_VERSION);
    if (!strError.empty())
    {
        fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    return 0;
}
