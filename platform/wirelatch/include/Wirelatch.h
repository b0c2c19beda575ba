// Wirelatch: a TCP client that sends and receives whole messages; its functions are exported by ordinal only.
#pragma once

#ifdef WIRELATCH_BUILD
#define WIRELATCH_API extern "C" __declspec(dllexport)
#else
#define WIRELATCH_API extern "C" __declspec(dllimport)
#endif

// Opaque socket handle; NULL means none.
typedef void* WLSOCKET;

// Ordinal numbers of the exports (the import library binds the names below to these ordinals).
enum WirelatchOrdinal
{
    WL_ORD_INIT = 1,
    WL_ORD_CREATE = 2,
    WL_ORD_CONNECT = 3,
    WL_ORD_RECV = 6,
    WL_ORD_RECV_TIMEOUT = 7,
    WL_ORD_SEND = 8,
    WL_ORD_CLOSE = 9,
    WL_ORD_FREE = 10,
    WL_ORD_CLEANUP = 11,
    WL_ORD_SEND_EX = 12,
    WL_ORD_RECV_EX = 13,
};

// 1: starts the socket layer; call once before any socket. Returns 1.
WIRELATCH_API int __cdecl WirelatchInit(void);
// 11: ends the socket layer; call once at the end. Returns 1.
WIRELATCH_API int __cdecl WirelatchCleanup(void);
// 2: a new, unconnected socket; NULL on failure.
WIRELATCH_API WLSOCKET __cdecl WirelatchCreate(void);
// 3: connects to an address (dotted text or host name) and port; nonzero when connected.
WIRELATCH_API int __cdecl WirelatchConnect(WLSOCKET h, const char* address, unsigned short port);
// 8: sends one whole message; > 0 sent, else the negated socket error (or -1).
WIRELATCH_API int __cdecl WirelatchSend(WLSOCKET h, const void* data, int length);
// 12: as 8, with the socket error stored in *lastError (0 on success).
WIRELATCH_API int __cdecl WirelatchSendEx(WLSOCKET h, const void* data, int length, int* lastError);
// 6: blocks until one whole message arrives and returns its length; < 0 when the connection failed,
// was closed, or the message does not fit the capacity.
WIRELATCH_API int __cdecl WirelatchRecv(WLSOCKET h, void* buffer, int capacity);
// 7: as 6, returning 0 when no whole message arrived within timeoutSeconds.
WIRELATCH_API int __cdecl WirelatchRecvTimeout(WLSOCKET h, void* buffer, int capacity, int timeoutSeconds);
// 13: as 6, returning 0 when no whole message arrived within timeoutMs; reserved is ignored.
WIRELATCH_API int __cdecl WirelatchRecvEx(WLSOCKET h, void* buffer, int capacity, int reserved,
                                          int timeoutMs);
// 9: shuts the connection; a receive blocked on another thread returns a failure. The handle stays valid.
WIRELATCH_API int __cdecl WirelatchClose(WLSOCKET h);
// 10: releases the socket and sets *ph to NULL.
WIRELATCH_API int __cdecl WirelatchFree(WLSOCKET* ph);
