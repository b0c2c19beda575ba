// FakeVoteHost: an IVoteHost that records what the vote dialogs send and start, for the dialogs' tests.
#pragma once

#include <string>
#include <vector>
#include "DlgVoteCreate.h"
#include "DlgVoteResult.h"
#include "VoteHost.h"

// Stands in for the main window in the vote dialog tests. Each sent data message, started vote,
// tool argument and template-list opening is appended to a public member that a test reads
// afterwards, and m_bChair and m_bRefuse set the answers the dialogs get. The own user is always
// id 16, the preview is a real CDlgVoteCreate held by the fake, and the result dialog is whatever
// pointer the test stores.
class FakeVoteHost : public IVoteHost
{
public:
    struct Sent
    {
        uint16_t wTarget;
        uint16_t wCode;
        std::vector<uint8_t> data;
    };

    bool GetOwnUser(uint16_t* pwUserID, std::string* pstrName) override
    {
        *pwUserID = 16;
        *pstrName = "alice";
        return true;
    }
    bool IsOwnChair() override { return m_bChair; }
    bool SendVoteData(uint16_t wTarget, uint16_t wCode, const uint8_t* pData, uint16_t wLen) override
    {
        // With m_bRefuse set, the send counts as failed and nothing is recorded, so the dialogs'
        // not-sent path can be driven.
        if (m_bRefuse)
            return false;
        m_sent.push_back({wTarget, wCode, std::vector<uint8_t>(pData, pData + wLen)});
        return true;
    }
    std::string GetVoteFolder() override { return m_strFolder; }
    void BeginSponsoredVote(const VoteInfo& info) override { m_started.push_back(info); }
    void OpenTemplateList() override { m_nListOpened++; }
    CDlgVoteCreate* GetVotePreview() override
    {
        // The window is created on the first call and reused after that; if creation fails, the
        // result is NULL.
        if (m_preview.GetSafeHwnd() == NULL && !m_preview.CreateModeless())
            return NULL;
        return &m_preview;
    }
    CDlgVoteResult* GetVoteResultDialog() override { return m_pResult; }
    void RunVoteTool(int nArgument) override { m_tools.push_back(nArgument); }
    std::string GetCurrentResultPath() override { return m_strResultPath; }

    bool m_bChair = true;
    // The session takes no data message (nothing is recorded).
    bool m_bRefuse = false;
    std::string m_strFolder;
    std::string m_strResultPath;
    std::vector<Sent> m_sent;
    std::vector<VoteInfo> m_started;
    std::vector<int> m_tools;
    int m_nListOpened = 0;
    CDlgVoteResult* m_pResult = NULL;
    CDlgVoteCreate m_preview{this};
};
