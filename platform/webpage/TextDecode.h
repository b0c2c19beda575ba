// A page's bytes made into text: the code page from the answer's content type, the page's own meta
// declaration, a byte-order mark, or valid UTF-8, else GBK.
#pragma once

#include <windows.h>

#include <string>

// The code page a charset name stands for (utf-8, gbk, gb2312, gb18030, big5, iso-8859-1, ...); 0 when unknown.
UINT CodePageOfCharset(const std::string& strCharset);

// The code page of a page: its content type's charset, else a charset its first bytes declare (meta),
// else a byte-order mark, else UTF-8 when the bytes are valid UTF-8, else 936 (GBK).
UINT DetectCodePage(const std::string& strBytes, const std::string& strContentType);

// The bytes as text in that code page (NULs dropped; invalid sequences become U+FFFD).
std::wstring DecodeText(const std::string& strBytes, UINT nCodePage);

// Text in a code page, for form data.
std::string EncodeText(const std::wstring& strText, UINT nCodePage);
