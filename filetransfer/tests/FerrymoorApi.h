// Test helpers: Ferrymoor.dll bound by ordinal as its callers bind it, file contents, waiting for tasks.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ferrymoor.h"
#include "TempDir.h"
#include "TestFiles.h"

// The exports of Ferrymoor.dll, looked up by ordinal.
struct FerrymoorApi
{
    HMODULE h = NULL;
    PFN_FerrymoorSendFile SendFile = nullptr;
    PFN_FerrymoorRecFile RecFile = nullptr;
    PFN_FerrymoorStop StopSend = nullptr;
    PFN_FerrymoorStop StopRec = nullptr;
    PFN_FerrymoorGetProgress GetSendProgress = nullptr;
    PFN_FerrymoorGetProgress GetRecProgress = nullptr;
    PFN_FerrymoorRecFileEx RecFileEx = nullptr;
    PFN_FerrymoorPrioritize RecPrioritize = nullptr;
    PFN_FerrymoorSendFileEx SendFileEx = nullptr;
    PFN_FerrymoorPrioritize SendPrioritize = nullptr;
    PFN_FerrymoorSendFileEx2 SendFileEx2 = nullptr;
    PFN_strlwr StrLwr = nullptr;

    // The library stays loaded for the whole test program, as in its callers.
    static FerrymoorApi& Get();
};

std::vector<char> MakeContent(size_t size, unsigned seed);
// Makes a file of dwSize bytes that holds data at dwAt and nothing written elsewhere (sparse where the
// file system allows), so tests reach offsets of 2 GiB and more without writing them.
bool WriteSparseFile(const std::string& path, DWORD dwSize, DWORD dwAt, const std::vector<char>& data);
// Reads n bytes at an unsigned 32-bit offset.
bool ReadFileAt(const std::string& path, DWORD dwAt, size_t n, std::vector<char>* data);
// The low 32 bits of a file's size, and whether the size fits in them.
bool FileSize32(const std::string& path, DWORD* pdwSize);

// Polls a task's progress until its control thread has ended (a file count or CONNECT_FAILED);
// returns the last result. The time-out only guards against a hang.
DWORD WaitTaskEnd(bool bSend, int nTaskId, int* pnDone = nullptr, DWORD dwTimeoutMs = 120000);

// The file identity all tests use, and a valid access value.
extern const char kFileId[16];
const DWORD kAccess = 0x5EC12E7u;
