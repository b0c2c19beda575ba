// The HTML parser: a forgiving reader of tags, text and entities into the page model. Scripts and styles
// are dropped unread; unclosed tags and comments end with the text.
#pragma once

#include <string>

#include "PageModel.h"

// Parses the page text; links and form actions are resolved against strBaseUrl.
void ParseHtml(const std::wstring& strText, const std::wstring& strBaseUrl, WebDocument& doc);

// A plain-text page: each line a line of a preformatted block.
void PlainTextDocument(const std::wstring& strText, WebDocument& doc);

// Entities (&amp; &#20013; &#x4e2d; ...) replaced by their characters; unknown ones kept as written.
std::wstring DecodeEntities(const std::wstring& strText);
