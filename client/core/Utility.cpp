// Small free functions of the main program: GUID texts, server address tests and look-ups, splitting.
#include <winsock2.h>
#include "Utility.h"

#include <rpc.h>
#include <string.h>

BOOL GuidToString(GUID guid, char* pszOut)
{
    // Fails without touching pszOut when it cannot hold 37 bytes. A GUID the system cannot turn
    // into text leaves an empty string and still returns TRUE.
    if (!IsMemoryWritable(pszOut, 37))
        return FALSE;
    RPC_CSTR pszText = NULL;
    if (UuidToStringA(&guid, &pszText) != RPC_S_OK || pszText == NULL)
    {
        pszOut[0] = '\0';
        return TRUE;
    }
    // Copies the 36 characters and adds the terminator, then frees the system's string.
    strncpy(pszOut, reinterpret_cast<const char*>(pszText), 36);
    pszOut[36] = '\0';
    RpcStringFreeA(&pszText);
    return TRUE;
}

BOOL StringToGuid(const char* pszText, GUID* pGuid)
{
    if (!IsMemoryReadable(pszText, 37))
        return FALSE;
    UuidFromStringA(reinterpret_cast<RPC_CSTR>(const_cast<char*>(pszText)), pGuid);
    return TRUE;
}

BOOL IsDottedNumber(const char* pszText)
{
    for (const char* p = pszText; *p != '\0'; p++)
    {
        if (*p != '.' && (*p < '0' || *p > '9'))
            return FALSE;
    }
    return TRUE;
}

BOOL ResolveHostName(const char* pszName, char* pszOut)
{
    // Each look-up brings up Winsock for itself, so callers need no start-up of their own.
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return FALSE;
    BOOL bOk = FALSE;
    hostent* pHost = gethostbyname(pszName);
    if (pHost != NULL && pHost->h_addrtype == AF_INET && pHost->h_addr_list[0] != NULL)
    {
        in_addr addr;
        memcpy(&addr, pHost->h_addr_list[0], sizeof(addr));
        // The text from inet_ntoa is copied out before WSACleanup. pszOut needs 128 bytes: up to
        // 127 characters and the terminator.
        const char* pszDotted = inet_ntoa(addr);
        if (pszDotted != NULL)
        {
            size_t nLength = strlen(pszDotted);
            if (nLength > 127)
                nLength = 127;
            memcpy(pszOut, pszDotted, nLength);
            pszOut[nLength] = '\0';
            bOk = TRUE;
        }
    }
    WSACleanup();
    return bOk;
}

void SplitString(CString strText, CStringArray* pOut, char chDelimiter)
{
    pOut->RemoveAll();
    int nStart = 0;
    for (;;)
    {
        int nFound = strText.Find(chDelimiter, nStart);
        if (nFound < 0)
            break;
        pOut->Add(strText.Mid(nStart, nFound - nStart));
        nStart = nFound + 1;
    }
    // A last piece is added only when text follows the last delimiter. "a,,b," gives "a", "", "b",
    // and ",a" gives "", "a".
    if (nStart < strText.GetLength())
        pOut->Add(strText.Mid(nStart));
}
