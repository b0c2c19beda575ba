// CDlgTemplate: a dialog template built in memory: a borderless popup and its controls, laid out in pixels.
#pragma once

#include <afxwin.h>
#include <vector>

// One control: style (WS_CHILD and WS_VISIBLE are added), place in pixels, id, and either a standard class
// (CDlgTemplate::BUTTON, ...) or a class name.
struct DlgControl
{
    DWORD dwStyle;
    int x, y, cx, cy;
    WORD wID;
    WORD wClass;
    const wchar_t* pszText;
    const wchar_t* pszClassName; // used when wClass is 0
};

class CDlgTemplate
{
public:
    enum
    {
        BUTTON = 0x0080,
        EDIT = 0x0081,
        STATIC = 0x0082,
        LISTBOX = 0x0083,
    };

    // A popup of cx x cy pixels with the 8-point dialog font.
    CDlgTemplate(int cx, int cy);
    void Add(const DlgControl& control);
    void Add(const DlgControl* pControls, size_t nCount);
    // The template (valid while this object lives and nothing more is added).
    LPCDLGTEMPLATE Get() const { return (LPCDLGTEMPLATE)m_data.data(); }

    // Moves each control of the dialog to its exact pixel place (dialog units round).
    static void Place(CWnd& dlg, const DlgControl* pControls, size_t nCount);

private:
    void Word(WORD w) { m_data.push_back(w); }
    void Dword(DWORD d);
    void Text(const wchar_t* psz);
    std::vector<WORD> m_data;
};
