// A stand-in object's connection to its stand-in server: one socket written under a lock and read by a
// thread of the object's own.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>

#include <string>

namespace standin
{
// A connected socket to strServer (an IPv4 address or a host name) at wPort, or INVALID_SOCKET.
SOCKET DialServer(const std::string& strServer, uint16_t wPort);

// Sends one framed message on the socket under the lock that guards it; false when there is no socket or
// the send fails.
bool SendFrameLocked(CRITICAL_SECTION& lock, const SOCKET& s, const void* pData, size_t nLength);

// Ends the connection: raises the reader thread's stop flag (and event, when there is one), shuts the socket
// down so that a blocked read returns, waits for the thread and closes the socket. The socket and the
// thread's handle are left INVALID_SOCKET and NULL.
void EndConnection(volatile long& lStop, HANDLE hStopEvent, CRITICAL_SECTION& lock, SOCKET& s, HANDLE& hThread);
} // namespace standin
