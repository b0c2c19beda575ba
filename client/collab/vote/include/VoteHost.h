// IVoteHost: what the vote dialogs ask of the main window (the frame's is CVoteHostImpl).
#pragma once

#include <stdint.h>
#include <string>
#include "VotePayloads.h"

class CDlgVoteCreate;
class CDlgVoteResult;

class IVoteHost
{
public:
    virtual ~IVoteHost() = default;

    // The own user: id and name; false before the login.
    virtual bool GetOwnUser(uint16_t* pwUserID, std::string* pstrName) = 0;
    // Whether the own user is a chair (own user type 0).
    virtual bool IsOwnChair() = 0;
    // A data message to the target (0 all, 1 chairs, else a user id); true when it went out.
    virtual bool SendVoteData(uint16_t wTarget, uint16_t wCode, const uint8_t* pData, uint16_t wLen) = 0;
    // The folder of templates and result files.
    virtual std::string GetVoteFolder() = 0;
    // The sponsor's start: the current vote, its result file and the vote timer.
    virtual void BeginSponsoredVote(const VoteInfo& info) = 0;
    // The file list of templates, modal (the preview's return button and the tools' start button).
    virtual void OpenTemplateList() = 0;
    // The one preview dialog (created hidden on first use); NULL when it cannot be made.
    virtual CDlgVoteCreate* GetVotePreview() = 0;
    // The result dialog of the main window (NULL before it exists).
    virtual CDlgVoteResult* GetVoteResultDialog() = 0;
    // The outside vote tool with the argument (1 create, 2 edit, 3 results); a prompt when it cannot start.
    virtual void RunVoteTool(int nArgument) = 0;
    // The current vote's result file ("" without a vote).
    virtual std::string GetCurrentResultPath() = 0;
};
