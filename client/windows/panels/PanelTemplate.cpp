// CPanelTemplate: the words of an in-memory dialog template, each control DWORD-aligned.
#include "PanelTemplate.h"

CPanelTemplate::CPanelTemplate(DWORD dwStyle, DWORD dwExStyle, short cx, short cy)
{
    // DS_SETFONT is what makes the point size and typeface words at the end of this header
    // required.
    Dword(dwStyle | DS_SETFONT);
    Dword(dwExStyle);
    Word(0); // the number of controls, counted by AddControl
    // The template's x, y, cx and cy, in dialog units.
    Word(0), Word(0), Word((WORD)cx), Word((WORD)cy);
    // No menu, the default class, and an empty title.
    Word(0), Word(0), Text(L"");
    Word(8), Text(L"MS Shell Dlg");
}

void CPanelTemplate::Dword(DWORD d)
{
    Word(LOWORD(d));
    Word(HIWORD(d));
}

void CPanelTemplate::Text(const wchar_t* psz)
{
    for (; *psz; psz++)
        Word((WORD)*psz);
    Word(0);
}

void CPanelTemplate::Align()
{
    // m_data holds WORDs, so an even count means the next item starts on a DWORD boundary, as each
    // control item must.
    if (m_data.size() % 2 != 0)
        Word(0);
}

void CPanelTemplate::AddControl(DWORD dwStyle, short x, short y, short cx, short cy, WORD wID, WORD wClass)
{
    Align();
    Dword(dwStyle | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word((WORD)x), Word((WORD)y), Word((WORD)cx), Word((WORD)cy);
    Word(wID);
    // 0xFFFF marks wClass as a predefined class ordinal rather than a class-name string.
    Word(0xFFFF), Word(wClass);
    Text(L"");
    // A creation-data size of zero.
    Word(0);
    (*CountField())++;
}
