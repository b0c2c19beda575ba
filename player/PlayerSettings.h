// The player's start-up values (configuration INI, skin number and index), the sound of its codec
// registration, and the small calculations of its windows, as plain functions.
#pragma once

#include <afx.h>

struct PlayerStartupValues
{
    CString strAppDir;    // program directory with its trailing backslash
    CString strConfigIni; // program directory + [Find] INI of "Com.ini" (at most 67 characters of it)
    int nSkinNumber;      // first character of [Skins] skin as a number: chooses the bar's minimise/close faces
    int nSkinIndex;       // [Skins] Skin as an integer: chooses the main window's background
};

// Reads the values from "Com.ini" of the program directory and the configuration INI it names.
PlayerStartupValues ReadPlayerStartupValues(const CString& strAppDir);

// The player's values of this run (set by the application at start-up).
extern PlayerStartupValues g_playerValues;

// Starts the system's registration tool hidden and without waiting for the two codec libraries of the
// program directory. Tests replace the start: the hook gets the tool's path and its arguments.
typedef BOOL (*PFN_PlayerLaunch)(const CString& strProgram, const CString& strArgs);
void SetPlayerLaunchHook(PFN_PlayerLaunch pfn);
void RegisterPlayerCodecs(const CString& strAppDir);

// "%02d:%02d:%02d" of a time in ms, with " - " before it when bDash.
CString FormatPlayTime(DWORD dwMs, BOOL bDash);
// The seek slider's page size for a duration.
int SeekPageSize(DWORD dwDurationMs);
// The control bar's minimise and close faces (normal, hover, pressed) by skin number; FALSE: no pictures.
BOOL HoverFacesForSkin(int nSkinNumber, UINT minimise[3], UINT close[3]);
// The main window's sizing rule: in full screen the current rectangle, otherwise at least 600 x 458.
void ClampPlayerSizing(RECT* pProposed, const RECT& rcCurrent, BOOL bFullScreen);
// The background picture's file (relative to the current directory) for a skin index.
const char* PlayerBackgroundFile(int nSkinIndex);
