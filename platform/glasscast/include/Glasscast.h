// Public interface of the Glasscast screen library: the screen object that broadcasts, views and steers a
// desktop through the screen server, and the events it reports.
#pragma once

#include <windows.h>
#include <stdint.h>

// ---------------------------------------------------------------------------------------------------------
// Exports (Glasscast.def), by ordinal only:
//   1 GlasscastCreateScreen()      a new screen object, NULL when none can be made
//   2 GlasscastDestroyScreen(obj)  logs the object out and frees it
//   3 GlasscastCreateRecorder()    a new screen recorder (IGlasscastRecorder), NULL when none can be made
//   4 GlasscastReleaseRecorder(r)  stops and frees it
//   20 GlasscastGetJournal(obj, buffer, capacity)  the object's call journal (this stand-in's own export)
//
// This stand-in: Login connects to the screen server (ScreenProtocol.h) on a thread of the object and reports
// OnScreenLogin from it (0 logged in, negative: no connection or refused). StartSend grabs its rectangle (the
// whole primary screen when the rectangle is empty) a few times a second and sends it, and reports
// OnScreenSend(3) after the first picture went out. StartReceive admits the object to a sender's pictures
// (the server forwards them only to viewers that give the sender's own access number) and draws them into a
// child window of the given window; OnScreenReceive(1) comes with the first picture, OnScreenReceive(2) when
// the sender stops. Keys given to SendKey while control is enabled go to the sender, which replays them only
// when its StartSend allowed control. Every call goes into the object's journal and into
// "log\Glasscast.log" beside the DLL (when that folder exists); key codes go into neither.
// ---------------------------------------------------------------------------------------------------------

// Screen library events; called on the library's threads.
class IScreenEvent
{
public:
    virtual void OnScreenLogin(int nResult) = 0; // 0 login ok, 1 re-login ok, other = error code
    virtual void OnScreenNotice(int nValue) = 0;
    virtual int OnScreenReceive(int nState, int nValue) = 0; // 1 (re)started, 2 stopped
    virtual int OnScreenSend(int nState, int nValue) = 0;    // 3 sending
};

// The screen object, slots 0 to 16 in this order.
class IGlasscastScreen
{
public:
    // 0: connects to server:port as userId with the own access number; the outcome comes as OnScreenLogin.
    // Nonzero when the connection attempt was started.
    virtual int Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink) = 0;
    virtual void Logout() = 0;                               // 1
    virtual BOOL StartSend(RECT rcArea, BOOL bControl) = 0;  // 2: nonzero = started
    virtual void Stop() = 0;                                 // 3: ends sending and viewing
    virtual void Suspend(BOOL bSuspend) = 0;                 // 4: 1 holds the pictures back, 0 sends again
    virtual void SetSendRect(RECT rcArea) = 0;               // 5
    virtual void SetSendParams(int nBitrate, int nValue) = 0; // 6
    virtual void Reserved7() = 0;                            // 7: not used
    virtual void Reserved8() = 0;                            // 8: not used
    // 9: views userId's screen in a child of hWnd on the background colour; nonzero = started.
    virtual BOOL StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl) = 0;
    virtual int CheckReceive() = 0;                          // 10: nonzero while viewing
    virtual void SetFlag(int nFlag) = 0;                     // 11
    virtual void Show(int nCmdShow) = 0;                     // 12: the drawing shown (5) or hidden (0)
    virtual void SetViewRect(HWND hWnd, RECT rcView) = 0;    // 13
    virtual void EnableControl(BYTE bControl) = 0;           // 14
    virtual void SendKey(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0; // 15
    virtual void SetTrueColor(BOOL bTrueColor) = 0;          // 16
};

// Where the screen recorder writes the screen while a conference recording runs (called on its thread).
class IScreenRecordSink
{
public:
    virtual void WriteData(uint32_t dwFlags, const void* pData, uint16_t wLength) = 0; // 0: one record
    virtual void Notify(uint32_t dwA, uint32_t dwB, uint32_t dwC, uint32_t dwD) = 0;  // 1: sinks may ignore it
};

// The screen recorder of a conference recording (ordinal 3 makes one, ordinal 4 releases it).
class IGlasscastRecorder
{
public:
    // 0: records the screen rectangle (screen coordinates; an empty one records the whole primary screen)
    // into the sink from the recorder's thread. Called again while recording, it moves the rectangle and
    // keeps the sink it has. Nonzero = recording.
    virtual int Start(int nLeft, int nTop, int nRight, int nBottom, IScreenRecordSink* pSink) = 0;
    virtual void Stop() = 0; // 1: no write reaches the sink after it returned
};

// A screen record as the recorder writes it (IScreenRecordSink::WriteData, flags GLASSCAST_RECORD_KEY, one a
// picture) and a player reads it: the head, then wWidth x wHeight pixels of 3 bytes (blue, green, red), rows
// top first, without padding. The picture is the rectangle scaled down to fit GLASSCAST_RECORD_MAX_WIDTH x
// GLASSCAST_RECORD_MAX_HEIGHT. Little-endian, packed.
#pragma pack(push, 1)
struct GlasscastScreenRecord
{
    uint32_t dwMagic;  // GLASSCAST_SCREEN_RECORD_MAGIC
    uint32_t dwTime;   // ms on the recorder's clock when the picture was taken
    int32_t nLeft;     // the screen rectangle recorded
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    uint16_t wWidth;   // the picture's size in pixels
    uint16_t wHeight;
};
#pragma pack(pop)
static_assert(sizeof(GlasscastScreenRecord) == 28, "a screen record's head is 28 bytes");

enum
{
    GLASSCAST_SCREEN_RECORD_MAGIC = 0x52534347, // "GCSR"
    GLASSCAST_RECORD_KEY = 1,
    GLASSCAST_RECORD_MAX_WIDTH = 160,
    GLASSCAST_RECORD_MAX_HEIGHT = 120,
};

enum GlasscastOrdinal
{
    GLASSCAST_ORD_CREATE_SCREEN = 1,
    GLASSCAST_ORD_DESTROY_SCREEN = 2,
    GLASSCAST_ORD_CREATE_RECORDER = 3,
    GLASSCAST_ORD_RELEASE_RECORDER = 4,
    GLASSCAST_ORD_GET_JOURNAL = 20,
};

typedef IGlasscastScreen* (*PFN_GlasscastCreateScreen)();
typedef void (*PFN_GlasscastDestroyScreen)(IGlasscastScreen* pScreen);
typedef IGlasscastRecorder* (*PFN_GlasscastCreateRecorder)(); // NULL when none can be made
typedef void (*PFN_GlasscastReleaseRecorder)(IGlasscastRecorder* pRecorder);  // stops it first
// The journal's lines ("Name args\n") into the buffer, cut to capacity - 1; returns the whole length.
typedef int (*PFN_GlasscastGetJournal)(IGlasscastScreen* pScreen, char* pszBuffer, int nCapacity);

// The player's screen object (recordings): draws recorded screen data into an output window.
// Exports 5 GlasscastCreatePlayer() and 6 GlasscastDestroyPlayer(obj). This stand-in shows the latest
// screen record (GlasscastScreenRecord) stretched over the output window on the background colour, drops
// short, garbled or oversized records, and journals every call with the calling thread (export 21).
class IGlasscastPlayer
{
public:
    virtual int Init(HWND hOutput, COLORREF crBack) = 0;               // 0
    virtual void SetPosition(HWND hOutput, RECT rcOutput) = 0;         // 1
    virtual void Show(int nCmdShow) = 0;                               // 2: 5 shown, 0 hidden
    virtual void PlayData(uint32_t dwFlags, const void* pData, int nLength) = 0; // 3
    virtual void Uninit() = 0;                                         // 4
};

enum
{
    GLASSCAST_ORD_CREATE_PLAYER = 5,
    GLASSCAST_ORD_DESTROY_PLAYER = 6,
    GLASSCAST_ORD_GET_PLAYER_JOURNAL = 21, // (player, buffer, capacity): this stand-in's journal of the player
};

typedef IGlasscastPlayer* (*PFN_GlasscastCreatePlayer)();
typedef void (*PFN_GlasscastDestroyPlayer)(IGlasscastPlayer* pPlayer);
