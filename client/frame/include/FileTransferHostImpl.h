// CFileTransferHostImpl: what the file window and its picker need of the main frame, answered by it.
#pragma once

#include "FileTransferHost.h"

class VMainFrame;

class CFileTransferHostImpl : public IFileTransferHost
{
public:
    explicit CFileTransferHostImpl(VMainFrame& frame) : m_frame(frame) {}
    bool GetPeerName(uint16_t wPeer, char (&szName)[64]) override;
    BOOL SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                       uint8_t bKind) override;
    int SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind) override;
    bool GetFileServer(char (&szAddress)[16], uint16_t* pwPort) override;
    CString GetReceiveFolder() override;
    std::vector<ReceiverItem> GetReceivers() override;

private:
    VMainFrame& m_frame;
};
