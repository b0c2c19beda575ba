// CVoteHostImpl: what the vote dialogs need of the main window, answered by the main frame; it owns the one
// vote preview.
#pragma once

#include <memory>
#include "VoteHost.h"

class VMainFrame;

class CVoteHostImpl : public IVoteHost
{
public:
    explicit CVoteHostImpl(VMainFrame& frame);
    ~CVoteHostImpl() override;

    bool GetOwnUser(uint16_t* pwUserID, std::string* pstrName) override;
    bool IsOwnChair() override;
    bool SendVoteData(uint16_t wTarget, uint16_t wCode, const uint8_t* pData, uint16_t wLen) override;
    std::string GetVoteFolder() override;
    void BeginSponsoredVote(const VoteInfo& info) override;
    void OpenTemplateList() override;
    CDlgVoteCreate* GetVotePreview() override;
    CDlgVoteResult* GetVoteResultDialog() override;
    void RunVoteTool(int nArgument) override;
    std::string GetCurrentResultPath() override;
    // Destroys the preview window (the main window's teardown).
    void DestroyPreview();

private:
    VMainFrame& m_frame;
    std::unique_ptr<CDlgVoteCreate> m_pPreview;
};
