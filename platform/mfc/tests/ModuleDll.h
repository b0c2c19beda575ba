// A DLL that links its own copy of the MFC library, to test what crosses a module boundary.
#pragma once

#include <afx.h>

#ifdef MFC_TEST_MODULE_BUILD
#define MFC_TEST_MODULE_API __declspec(dllexport)
#else
#define MFC_TEST_MODULE_API __declspec(dllimport)
#endif

MFC_TEST_MODULE_API CString ModuleMakeString(LPCSTR lpsz);
MFC_TEST_MODULE_API CString ModuleEmptyString();
MFC_TEST_MODULE_API void ModuleAppend(CString* pString, LPCSTR lpsz);
MFC_TEST_MODULE_API void ModuleEmpty(CString* pString);
MFC_TEST_MODULE_API HINSTANCE ModuleResourceHandle();
MFC_TEST_MODULE_API BOOL ModuleLoadString(UINT nID, CString* pString);

// Makes a window the main window of the DLL's own application object and destroys it.
MFC_TEST_MODULE_API BOOL ModuleDestroyMainWindow();

// A frame of the DLL (a toolbar with one button for nIDCommand, a view) made as a child of hWndParent;
// destroying its window deletes it. Its counters are read back with ModuleFrameCounters.
struct ModuleFrameCounts
{
    int nPreTranslatedKeys; // key-downs that reached the frame's PreTranslateMessage
    int nKeys;              // key-downs the view handled
    int nCommands;          // nIDCommand handled by the view
    int nIdleUpdates;       // update-handler calls for nIDCommand (which disable it)
};
MFC_TEST_MODULE_API HWND ModuleCreateFrame(HWND hWndParent, UINT nIDCommand);
MFC_TEST_MODULE_API ModuleFrameCounts ModuleFrameCounters();
