// Group labels of the user-list tree: the base name and the member count, always within the 64-byte name.
#pragma once

#include <stddef.h>

// Copies the label's base name (everything before its first "(") into pszBase of nSize bytes.
void GroupLabelBase(const char* pszLabel, char* pszBase, size_t nSize);

// Writes "base(count)" into pszLabel of nSize bytes. A base too long for the field is cut, never inside a
// double-byte character, so that the count always stays readable.
void FormatGroupLabel(const char* pszBase, int nCount, char* pszLabel, size_t nSize);

// Copies a text into a field of nSize bytes, cut at a character boundary when it is too long.
void CopyTreeText(const char* pszText, char* pszField, size_t nSize);
