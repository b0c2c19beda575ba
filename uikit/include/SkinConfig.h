// Skin configuration: the program's base paths, the current skin's resource library and its six colours.
#pragma once

#include <afx.h>

extern CString g_strAppDir;     // program directory, with a trailing backslash
extern CString g_strConfigIni;  // full path of the configuration INI
extern CString g_strSkinIni;    // full path of "Skins\Skin.ini"
extern CString g_strSkinModule; // "skins\" + the current skin's library file name; empty until read
extern HMODULE g_hSkinModule;   // the loaded skin library, NULL while none is loaded
extern int g_nSkinIndex;        // the current skin number

extern COLORREF g_crListCol;     // tree controls
extern COLORREF g_crListBKCol;   // true-colour toolbar
extern COLORREF g_crAudioCol;    // audio level, chat, organisation tree and document list panels
extern COLORREF g_crBackCol;     // body of the skinned dialogs and most panels
extern COLORREF g_crLineCol;     // borders and separator lines
extern COLORREF g_crPlayBackCol; // media file player page

void InitAppPaths();
CString GetAppDir();
CString GetConfigIniPath();
CString GetSkinIniPath();

// The directory part of a program path, up to and including its last backslash ("" without one).
CString AppDirFromPath(LPCSTR lpszPath);

void LoadSkin();
void ReadSkinModuleName();
HMODULE GetSkinModule();

// A new bitmap from the skin library (the caller deletes it), or NULL for id 0 or a missing bitmap.
HBITMAP LoadSkinBitmap(UINT nID);
// A cursor from the skin library, or NULL for id 0 or a missing cursor.
HCURSOR LoadSkinCursor(UINT nID);
// An icon from the skin library at its own size (the caller destroys it), or NULL for id 0 or a missing icon.
HICON LoadSkinIcon(UINT nID);

void ReadListCol();
void ReadListBKCol();
void ReadAudioCol();
void ReadBackCol();
void ReadLineCol();
void ReadPlayBackCol();

// Frees the skin library (program exit).
void FreeSkinModule();
