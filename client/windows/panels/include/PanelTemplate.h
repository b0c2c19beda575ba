// CPanelTemplate: an in-memory dialog template of the conference windows built in code: the window's style
// and size in dialog units, then its controls.
#pragma once

#include <windows.h>
#include <vector>

class CPanelTemplate
{
public:
    enum
    {
        CLASS_BUTTON = 0x0080,
    };
    // A template without menu, of the default class, with an empty title and the dialog's 8-point font.
    CPanelTemplate(DWORD dwStyle, DWORD dwExStyle, short cx, short cy);
    // Appends a child control (WS_CHILD | WS_VISIBLE are added) with an empty text.
    void AddControl(DWORD dwStyle, short x, short y, short cx, short cy, WORD wID, WORD wClass);
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_data.data()); }

private:
    void Word(WORD w) { m_data.push_back(w); }
    void Dword(DWORD d);
    void Text(const wchar_t* psz);
    void Align();

    std::vector<WORD> m_data;
    WORD* CountField() { return &m_data[4]; }
};
