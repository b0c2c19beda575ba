// Files sent between main frames over the stand-in conference and file servers and the real Ferrymoor.dll:
// the offer reaches the receivers' file windows, each accepts, and the file arrives byte for byte in each
// receiver's own folder while the sender's rows end as uploaded.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>
#include <string>
#include <vector>
#include "DlgFileTransfer.h"
#include "EnglishTexts.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestFileServer.h"
#include "TwoClientRoom.h"

namespace
{
std::string Bytes(size_t nSize)
{
    std::string s(nSize, '\0');
    for (size_t i = 0; i < nSize; i++)
        s[i] = (char)((i * 7 + (i >> 8) * 13) & 0xFF);
    return s;
}

// Offers the file from the sender's window to each receiver, as the picker does.
void Offer(CTestFrame& sender, const char* pszId, const std::string& strPath, const std::string& strName,
           uint32_t dwSize, const std::vector<CTestFrame*>& receivers)
{
    for (CTestFrame* pReceiver : receivers)
    {
        FileTransferEntry e = {};
        lstrcpynA(e.szFileId, pszId, sizeof(e.szFileId));
        lstrcpynA(e.szPeerName, pReceiver->GetOwnUser() != nullptr ? pReceiver->GetOwnUser()->szUserName : "",
                  sizeof(e.szPeerName));
        lstrcpynA(e.szFile, strPath.c_str(), sizeof(e.szFile));
        e.dwSize = dwSize;
        e.wPeerId = pReceiver->GetOwnUserId();
        sender.m_pFileTransfer->AddSendEntry(e);
        sender.SendFileOffer(pReceiver->GetOwnUserId(), pszId, strName.c_str(), dwSize, 0);
    }
}
} // namespace

TEST(FrameFileTransferTest, FilesArriveWholeInEachReceiversFolder)
{
    CTestFileServer files;
    ASSERT_TRUE(files.StartOnFreePort());
    TwoClientRoom room("framefiles", 1, "FileServer=127.0.0.1:" + std::to_string(files.GetPort()) + "\n");
    ASSERT_TRUE(room.Started()) << room.Error();
    TempDir aliceDir("alice"), bobDir("bob"), outbox("outbox");
    WriteWholeFile(aliceDir.File("Quenlori.ini"),
                   "[appinfo]\r\nshowsound=0\r\nrfilepath=" + aliceDir.File("in") + "\r\n");
    WriteWholeFile(bobDir.File("Quenlori.ini"),
                   "[appinfo]\r\nshowsound=0\r\nrfilepath=" + bobDir.File("in") + "\r\n");
    CTestFrame* pAdmin = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw", aliceDir.File("Quenlori.ini").c_str());
    CTestFrame* pBob = room.Join("bob", "bobpw", bobDir.File("Quenlori.ini").c_str());
    ASSERT_TRUE(pAdmin->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL &&
                pBob->GetSafeHwnd() != NULL);

    // A name of 255 bytes is carried whole and shown; it cannot be stored under a folder within MAX_PATH, so
    // the receivers refuse it and the sender's rows say so. The file server takes no empty upload: the
    // sender's rows fail and the offer is withdrawn, so the receivers do not wait for it.
    enum
    {
        ARRIVES,
        REFUSED,
        WITHDRAWN
    };
    const struct
    {
        const char* pszCase;
        std::string strName;
        size_t nSize;
        int nEnd;
    } cases[] = {
        {"empty", "empty.txt", 0, WITHDRAWN},
        {"255-byte name", std::string(251, 'n') + ".bin", 3000, REFUSED},
        {"five megabytes", "big.bin", 5 * 1000 * 1000, ARRIVES},
    };
    const struct
    {
        int nReceive;
        const char* pszReceiveKey;
        int nSend;
        const char* pszSendKey;
    } ends[] = {
        {RECV_ENDED, "IDS_MES75", SEND_ENDED, "IDS_MES77"},
        {RECV_REFUSED, "IDS_MES72", SEND_REFUSED, "IDS_MES67"},
        {RECV_WITHDRAWN, "IDS_MES66", SEND_ENDED, "IDS_MES81"},
    };
    int nRow = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        const std::string strContent = Bytes(c.nSize);
        const std::string strPath = outbox.File(c.strName.size() > 100 ? "long.bin" : c.strName);
        ASSERT_TRUE(WriteWholeFile(strPath, strContent));
        // A new offer id per case: the rows are matched by it.
        std::string strId = "5d0b3c2a-7e41-4f6a-9b21-3c4d5e6f7080";
        strId.back() = (char)('0' + nRow);
        Offer(*pAdmin, strId.c_str(), strPath, c.strName, (uint32_t)c.nSize, {pAlice, pBob});
        for (CTestFrame* pReceiver : {pAlice, pBob})
        {
            CDlgFileTransfer& window = *pReceiver->m_pFileTransfer;
            ASSERT_TRUE(PumpUntil([&] { return window.GetReceiveCount() > nRow; }));
            EXPECT_EQ(c.strName, window.GetReceiveEntry(nRow).szFile);
            window.m_listReceive.SetItemState(nRow, LVIS_SELECTED, LVIS_SELECTED);
            window.OnAccept();
        }
        for (CTestFrame* pReceiver : {pAlice, pBob})
        {
            CDlgFileTransfer& window = *pReceiver->m_pFileTransfer;
            const int nEnd = ends[c.nEnd].nReceive;
            EXPECT_TRUE(PumpUntil([&] { return window.GetReceiveEntry(nRow).bState == nEnd; }, 60000));
            EXPECT_EQ(Lang(ends[c.nEnd].pszReceiveKey),
                      std::string((LPCSTR)window.m_listReceive.GetItemText(nRow, 3)));
            const std::string strFolder = pReceiver == pAlice ? aliceDir.File("in") : bobDir.File("in");
            if (c.nEnd == ARRIVES)
            {
                EXPECT_TRUE(strContent == ReadWholeFile(strFolder + "\\" + c.strName)) << strFolder;
            }
        }
        CDlgFileTransfer& sent = *pAdmin->m_pFileTransfer;
        for (int i = 2 * nRow; i < 2 * nRow + 2; i++)
        {
            const int nEnd = ends[c.nEnd].nSend;
            EXPECT_TRUE(PumpUntil([&] { return sent.GetSendEntry(i).bState == nEnd; }, 60000));
            EXPECT_EQ(Lang(ends[c.nEnd].pszSendKey), std::string((LPCSTR)sent.m_listSend.GetItemText(i, 3)));
        }
        nRow++;
    }
    EXPECT_EQ(2, std::count(room.m_prompts.begin(), room.m_prompts.end(), Lang("IDS_FILERECV_PATHLONG")));
}
