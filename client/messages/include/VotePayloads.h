// The vote's three payloads (definition, ballot, result): packed layouts, builders and bounded readers.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "DataPayloads.h"

// Field widths of the vote records (each text field holds its terminating zero).
enum
{
    VOTE_TITLE_BYTES = 64,
    VOTE_DESC_BYTES = 256,
    VOTE_OPTION_TEXT_BYTES = 256,
    VOTE_NAME_BYTES = 64,
    VOTE_REMARK_BYTES = 128,
    VOTE_RESULT_TITLE_BYTES = 256,
};

#pragma pack(push, 1)
// DM_VOTE_START: this head, then n VoteOptionRecord.
struct VoteInfoHead
{
    uint32_t dwSponsor;
    char szTitle[VOTE_TITLE_BYTES];
    char szDesc[VOTE_DESC_BYTES];
    uint8_t bSelType;      // 0 single choice, 1 multiple choice
    uint8_t bVoter;        // 0 all participants, 1 chairs (and the presenter)
    uint8_t bRltVisible;   // who receives the result: 0 all, 1 chairs, 2 the sponsor only
    uint8_t bVoteType;     // 0 anonymous, 1 named
    uint8_t bSaveRlt;      // 0 the result file is deleted after the result, 1 kept
    uint32_t dwVoteTime;   // seconds
    uint32_t dwCount;      // options
};
struct VoteOptionRecord
{
    uint32_t dwNumber;
    char szText[VOTE_OPTION_TEXT_BYTES];
};
// DM_VOTE_CAST: this head, then dwCount choice bytes.
struct VoteReplyHead
{
    uint32_t dwVoter;
    char szName[VOTE_NAME_BYTES];
    char szRemark[VOTE_REMARK_BYTES];
    uint32_t dwCount;
};
// DM_VOTE_NOTE: this head, then n VoteResultOptionRecord.
struct VoteResultHead
{
    char szTitle[VOTE_RESULT_TITLE_BYTES];
    uint32_t dwCount;
    uint32_t dwVoters;
    uint32_t dwAbstentions;
};
struct VoteResultOptionRecord
{
    uint32_t dwNumber;
    char szText[VOTE_OPTION_TEXT_BYTES];
    uint32_t dwSupport;
};
#pragma pack(pop)

static_assert(sizeof(VoteInfoHead) == VOTE_START_BASE && offsetof(VoteInfoHead, dwCount) == VOTE_START_COUNT_AT,
              "VoteInfoHead layout");
static_assert(sizeof(VoteOptionRecord) == VOTE_START_OPTION, "VoteOptionRecord is 260 bytes");
static_assert(sizeof(VoteReplyHead) == VOTE_CAST_BASE && offsetof(VoteReplyHead, dwCount) == VOTE_CAST_COUNT_AT,
              "VoteReplyHead layout");
static_assert(sizeof(VoteResultHead) == VOTE_NOTE_BASE && offsetof(VoteResultHead, dwCount) == VOTE_NOTE_COUNT_AT,
              "VoteResultHead layout");
static_assert(sizeof(VoteResultOptionRecord) == VOTE_NOTE_OPTION, "VoteResultOptionRecord is 264 bytes");

// A vote definition as read: texts terminated, options in order (option i has the number i + 1).
struct VoteInfo
{
    uint32_t dwSponsor = 0;
    std::string strTitle;
    std::string strDesc;
    uint8_t bSelType = 0;
    uint8_t bVoter = 0;
    uint8_t bRltVisible = 0;
    uint8_t bVoteType = 0;
    uint8_t bSaveRlt = 0;
    uint32_t dwVoteTime = 0;
    std::vector<std::string> options;
};

// A ballot: the choices are 1-based option numbers; none is an abstention.
struct VoteReply
{
    uint32_t dwVoter = 0;
    std::string strName;
    std::string strRemark;
    std::vector<uint8_t> choices;
};

struct VoteResultOption
{
    std::string strText;
    uint32_t dwSupport = 0;
};

struct VoteResult
{
    std::string strTitle;
    uint32_t dwVoters = 0;
    uint32_t dwAbstentions = 0;
    std::vector<VoteResultOption> options;
};

// Builders: zero-filled records, texts cut to their fields (one byte kept for the zero). Empty when the count
// cannot travel in a 16-bit length (more than 250 options, 247 result options or 65335 choices).
std::vector<uint8_t> BuildVoteInfo(const VoteInfo& info);
std::vector<uint8_t> BuildVoteReply(const VoteReply& reply);
std::vector<uint8_t> BuildVoteResult(const VoteResult& result);

// Readers: false, the output left alone, unless the length is exactly the one the count gives; every text is
// read inside its field and terminated there.
bool ReadVoteInfo(const uint8_t* p, size_t nLen, VoteInfo* pOut);
bool ReadVoteReply(const uint8_t* p, size_t nLen, VoteReply* pOut);
bool ReadVoteResult(const uint8_t* p, size_t nLen, VoteResult* pOut);
