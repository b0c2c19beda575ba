// UI texts from the language files: text look-up by key, dialog texts, and the choice of language file.
#include "LangText.h"

#include <stdio.h>

// The path of the current language file, set by SelectLanguage. While it is empty, every look-up
// returns its default.
CString g_strLangFile;

namespace
{
const char NOT_FOUND[] = "Not found";
const int TEXT_BUFFER = 1000;

// Reads [String] key of the current language file into a 1000-byte buffer.
void ReadLangText(LPCSTR pszKey, LPCSTR pszDefault, char* pszText)
{
    pszText[0] = '\0';
    // Without a language file nothing is read: the private-profile functions would look for a file of
    // that name in the Windows folder.
    if (g_strLangFile.IsEmpty())
    {
        // The default is copied with the same 1000-byte limit that the profile read uses.
        lstrcpynA(pszText, pszDefault, TEXT_BUFFER);
        return;
    }
    GetPrivateProfileStringA("String", pszKey, pszDefault, pszText, TEXT_BUFFER, g_strLangFile);
}
} // namespace

CString GetLangString(CString strKey)
{
    char szText[TEXT_BUFFER];
    // A missing key yields the text "Not found", so an absent entry stays visible.
    ReadLangText(strKey, NOT_FOUND, szText);
    CString strText(szText);
    // Language files store line breaks as the two characters backslash and n, and they become real
    // newlines here.
    strText.Replace("\\n", "\n");
    return strText;
}

bool IsIntegerFormat(const CString& strFormat, int nIntegers)
{
    int nConversions = 0;
    for (int i = 0; i < strFormat.GetLength(); i++)
    {
        if (strFormat[i] != '%')
            continue;
        // A '%' at the end sees '\0', which is not 'd', so it fails the check. "%%" is skipped as
        // a literal percent sign.
        const char c = i + 1 < strFormat.GetLength() ? strFormat[i + 1] : '\0';
        i++;
        if (c == '%')
            continue;
        // Every conversion must be %d, and there may be no more of them than nIntegers. For
        // example, "%d of %d%%" passes with 2 and fails with 1.
        if (c != 'd' || ++nConversions > nIntegers)
            return false;
    }
    return true;
}

CString FillLangFields(const CString& strFormat, const CString* pFields, int nFields)
{
    CString strOut;
    int nNext = 0;
    for (int i = 0; i < strFormat.GetLength(); i++)
    {
        const char c = i + 1 < strFormat.GetLength() ? strFormat[i + 1] : '\0';
        // %s and %d both take the next field, and conversions beyond nFields become empty. For
        // example, "%s has %d%%" with fields {"A","5"} gives "A has 5%".
        if (strFormat[i] == '%' && (c == 's' || c == 'd'))
        {
            if (nNext < nFields)
                strOut += pFields[nNext++];
            i++;
        }
        else if (strFormat[i] == '%' && c == '%')
        {
            strOut += '%';
            i++;
        }
        else
            strOut += strFormat[i];
    }
    return strOut;
}

void ApplyDlgLangText(HWND hDialog, int nDialogId)
{
    if (hDialog == NULL || !IsWindow(hDialog))
        return;
    char szKey[64];
    char szText[TEXT_BUFFER];
    // The keys are "IDD<dialog>_Title" for the caption and "IDD<dialog>_<control id>" for
    // controls, for example "IDD120_1001". An empty default means a missing key leaves the current
    // text as it is.
    snprintf(szKey, sizeof(szKey), "IDD%d_Title", nDialogId);
    ReadLangText(szKey, "", szText);
    if (szText[0] != '\0')
        SetWindowTextA(hDialog, szText);

    // Only direct children of the dialog are visited.
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild != NULL; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        snprintf(szKey, sizeof(szKey), "IDD%d_%d", nDialogId, GetDlgCtrlID(hChild));
        ReadLangText(szKey, "", szText);
        if (szText[0] != '\0')
            SetWindowTextA(hChild, szText);
    }
}

CString SelectLanguage(CString strName, LPCSTR pszAppDir, LPCSTR pszConfigIni)
{
    char szValue[MAX_PATH];
    if (strName.IsEmpty())
    {
        // With no name given, the one saved in the configuration is used, or "English" if none is
        // saved.
        GetPrivateProfileStringA("Language", "Language", "English", szValue, sizeof(szValue), pszConfigIni);
        strName = szValue;
    }

    CString strFolder = CString(pszAppDir) + "Language\\";
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(strFolder + "*.ini", &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || strcmp(fd.cFileName, ".") == 0 ||
                strcmp(fd.cFileName, "..") == 0)
                continue;
            CString strPath = strFolder + fd.cFileName;
            GetPrivateProfileStringA("Language", "Language", "", szValue, sizeof(szValue), strPath);
            // The first file whose own [Language] value equals the name exactly becomes the
            // language file. If none matches, g_strLangFile keeps its previous value.
            if (szValue[0] != '\0' && strName == szValue)
            {
                g_strLangFile = strPath;
                break;
            }
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }

    // The name is saved to the configuration even when no file matched it.
    WritePrivateProfileStringA("Language", "Language", strName, pszConfigIni);
    return strName;
}
