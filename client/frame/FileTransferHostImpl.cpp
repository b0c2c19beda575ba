// CFileTransferHostImpl: the file window's view of the main frame: peers' names, the two file messages, the
// login's file server, the received-files folder and the users who may receive a file; and the frame's two
// file message senders.
#include "FileTransferHostImpl.h"

#include <string.h>
#include "DataMessage.h"
#include "DataPayloads.h"
#include "VMainFrame.h"

int VMainFrame::SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                               uint8_t bKind)
{
    // An offer carries the size and the name (at most 255 bytes and its terminator); a withdrawal or readiness
    // only the id.
    uint8_t payload[sizeof(FileOfferHead) + 256];
    const size_t nLen = bKind == 0 ? BuildFileOffer(pszFileID, dwSize, pszName, payload)
                                   : BuildFileNotice(bKind, pszFileID, payload);
    return SendData(wTo, DM_FILE_SEND, payload, (uint16_t)nLen);
}

int VMainFrame::SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind)
{
    uint8_t payload[38];
    const size_t nLen = BuildFileNotice(bKind, pszFileID, payload);
    return SendData(wTo, DM_FILE_RECV, payload, (uint16_t)nLen);
}

// While a relogin runs the user list, the login record and the own user are the relogin thread's and the
// session is not sent on: the file window finds no names, no file server and no receivers, and its offers and
// answers are not sent (and say so, for the window to tell the user).
bool CFileTransferHostImpl::GetPeerName(uint16_t wPeer, char (&szName)[64])
{
    IConfUserList* pList = m_frame.IsReconnecting() ? NULL : m_frame.GetUserList();
    if (pList == NULL || pList->GetUserName((uint16_t)(wPeer & ~7u), szName, sizeof(szName)) <= 0)
        return false;
    szName[sizeof(szName) - 1] = '\0';
    return true;
}

BOOL CFileTransferHostImpl::SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName,
                                          uint32_t dwSize, uint8_t bKind)
{
    if (m_frame.IsReconnecting())
        return FALSE;
    return m_frame.SendFileOffer(wTo, pszFileID, pszName, dwSize, bKind) != 0;
}

int CFileTransferHostImpl::SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind)
{
    if (m_frame.IsReconnecting())
        return 0;
    return m_frame.SendFileAnswer(wTo, pszFileID, bKind);
}

bool CFileTransferHostImpl::GetFileServer(char (&szAddress)[16], uint16_t* pwPort)
{
    const ConfLoginInfo* pInfo = m_frame.IsReconnecting() ? NULL : m_frame.GetLoginInfo();
    if (pInfo == NULL || pInfo->wFTPServerPort == 0)
        return false;
    const size_t nLen = strnlen(pInfo->szFTPServerIP, sizeof(pInfo->szFTPServerIP));
    if (nLen == 0 || nLen >= sizeof(szAddress))
        return false;
    memcpy(szAddress, pInfo->szFTPServerIP, nLen);
    szAddress[nLen] = '\0';
    *pwPort = pInfo->wFTPServerPort;
    return true;
}

CString CFileTransferHostImpl::GetReceiveFolder()
{
    return m_frame.m_strReceivePath;
}

std::vector<ReceiverItem> CFileTransferHostImpl::GetReceivers()
{
    std::vector<ReceiverItem> users;
    if (m_frame.IsReconnecting())
        return users;
    ConfUserInfo* pUsers = NULL;
    const int nCount = m_frame.CopyUserList(&pUsers);
    const uint16_t wOwn = m_frame.GetOwnUserId();
    for (int i = 0; i < nCount; i++)
    {
        if (pUsers[i].wUserID == wOwn)
            continue;
        ReceiverItem item = {};
        item.wUserID = pUsers[i].wUserID;
        memcpy(item.szName, pUsers[i].szUserName, sizeof(item.szName) - 1);
        users.push_back(item);
    }
    delete[] pUsers;
    return users;
}
