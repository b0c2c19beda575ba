// The vote's files in the vote folder: templates (".vot") read into definitions, and the result file (".vtr"):
// its start, one entry per ballot, and its count into a result.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>
#include "VotePayloads.h"

// The template's section: the file name without its ".vot" ending (a.b.vot -> a.b).
std::string VoteTemplateSection(const std::string& strFileName);

// Reads the template's keys (missing ones give their defaults) into a definition whose sponsor is the given
// user. False, with nothing read, for a template of more than 247 options: its result could not travel (nor,
// beyond 250, its definition).
bool ReadVoteTemplateFile(const std::string& strPath, const std::string& strSection, uint32_t dwSponsor,
                          VoteInfo* pOut);

// The title as a file name: characters a file name cannot hold (\ / : * ? " < > | and control characters)
// become "_".
std::string VoteFileName(const std::string& strTitle);
// "<folder>\<title as a file name>.vtr".
std::string VoteResultPath(const std::string& strFolder, const std::string& strTitle);

// A text as an INI value: control characters (CR, LF, ...) removed, cut to nMaxBytes without splitting a
// double-byte character.
std::string CleanIniText(const std::string& str, size_t nMaxBytes);

// Starts the result file of a vote: creates the folder, moves an earlier file of the same title aside
// ("<name>-YYYYMMDD-HHMMSS.vtr"; deleted when that fails), then writes the option count and texts. The path in
// *pstrPath; false when the file could not be written.
bool StartVoteResultFile(const std::string& strFolder, const VoteInfo& info, std::string* pstrPath);

// One ballot under number nBallot: the expected voters and the option count, then name, result ("2,3", at most
// 255 characters) and remark.
bool WriteVoteBallot(const std::string& strPath, int nBallot, const std::string& strName,
                     const std::vector<uint8_t>& choices, const std::string& strRemark, int nVoterCount,
                     int nOptionCount);

// Counts the first VoterCount ballots of the file into a result with the title: each choice inside 1..n
// supports its option, a ballot without choices abstains. False (nothing to show) for an empty path, a missing
// file or a VoterCount of 0.
bool CountVoteResultFile(const std::string& strPath, const std::string& strTitle, VoteResult* pOut);
