// UI texts from the language files: text look-up by key, dialog texts, and the choice of language file.
#pragma once

#include <afx.h>

// Path of the current language file; empty until a language file has been chosen.
extern CString g_strLangFile;

// The text of a key in section [String] of the current language file, "Not found" when it is missing;
// each backslash-n pair of the text becomes a line break.
CString GetLangString(CString strKey);

// TRUE when a language text used as a format converts nothing but "%d" (no more than nIntegers of them) and
// "%%": a language file never steers the formatter to read what it was not given.
bool IsIntegerFormat(const CString& strFormat, int nIntegers);

// A language text with its fields filled in order: each "%s" or "%d" takes the next of the nFields texts
// (none left: the field is dropped), "%%" is a percent sign, anything else stays as it is. A language file
// thus never steers a formatter.
CString FillLangFields(const CString& strFormat, const CString* pFields, int nFields);

// Sets a dialog's caption from "IDD<n>_Title" and the text of each direct child from "IDD<n>_<id>";
// a missing or empty key leaves that text as it is.
void ApplyDlgLangText(HWND hDialog, int nDialogId);

// The language half of the application's SetLanguage: with an empty name takes the name from the
// configuration INI ([Language] Language, default "English"); makes the first "Language\*.ini" of the
// program directory whose own [Language] Language equals the name exactly the current language file
// (unchanged when none does); writes the name back to the configuration INI and returns it.
CString SelectLanguage(CString strName, LPCSTR pszAppDir, LPCSTR pszConfigIni);
