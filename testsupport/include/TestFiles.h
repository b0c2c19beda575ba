// Whole-file reads and writes for tests, and the program directory they run from.
#pragma once

#include <string>
#include <vector>

bool FileExists(const std::string& strPath);

// The whole content of a file, shared with a writer that still holds it open; empty when it cannot be
// opened (tell a missing file from an empty one with FileExists).
std::string ReadWholeFile(const std::string& strPath);
bool ReadWholeFile(const std::string& strPath, std::vector<char>* pData);
// The whole content as bytes (empty when the file cannot be opened).
std::vector<unsigned char> ReadFileBytes(const std::string& strPath);

// Creates or replaces the file with exactly these bytes.
bool WriteWholeFile(const std::string& strPath, const std::string& strData);
bool WriteWholeFile(const std::string& strPath, const std::vector<char>& data);
// A 24-bit BMP picture of one colour (a COLORREF).
bool WriteSolidBmp(const std::string& strPath, int cx, int cy, unsigned long crColour);

// The folder of the running program with its trailing backslash (build\bin for the tests).
std::string ProgramDir();
