// IFileTransferHost: what the file window and its receiver picker need of the main window.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <vector>
#include "FileTransferTypes.h"

class IFileTransferHost
{
public:
    virtual ~IFileTransferHost() = default;
    // The name of the user behind a sender or receiver value (rounded down to a multiple of 8 for the user
    // list); false when nobody by that value is in the conference.
    virtual bool GetPeerName(uint16_t wPeer, char (&szName)[64]) = 0;
    // The two file messages, each to one user (0: everybody); nonzero when it went out, 0 when it was not
    // sent (a relogin runs, or the session refused it).
    virtual BOOL SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                               uint8_t bKind) = 0;
    virtual int SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind) = 0;
    // The file server of the login; false before a login.
    virtual bool GetFileServer(char (&szAddress)[16], uint16_t* pwPort) = 0;
    // The received-files folder.
    virtual CString GetReceiveFolder() = 0;
    // The users of the conference but the own one, in the user list's order.
    virtual std::vector<ReceiverItem> GetReceivers() = 0;
};
