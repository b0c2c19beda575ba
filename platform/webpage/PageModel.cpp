// Look-ups over the parsed page.
#include "PageModel.h"

// Scans the pairs in stored order, so with duplicate names the first one wins. The name is
// compared exactly, so callers pass it in lower case like the stored names.
bool FindAttribute(const WebAttributes& attributes, const std::wstring& strName, std::wstring& strValue)
{
    for (const auto& a : attributes)
        if (a.first == strName)
        {
            strValue = a.second;
            return true;
        }
    return false;
}

std::wstring DocumentText(const WebDocument& doc)
{
    std::wstring out;
    for (const WebBlock& block : doc.blocks)
    {
        if (block.bRule)
            continue;
        // The newline goes before every block except the first, so block separation never adds a
        // leading or trailing empty line.
        if (!out.empty())
            out += L'\n';
        for (const WebPiece& piece : block.pieces)
        {
            // A field whose index is outside doc.fields falls through to the else branch and adds
            // its strText.
            if (piece.kind == WebPiece::Break)
                out += L'\n';
            else if (piece.kind == WebPiece::Field && piece.nField >= 0 && piece.nField < int(doc.fields.size()))
                out += L"[" + doc.fields[size_t(piece.nField)].strValue + L"]";
            else
                out += piece.strText;
        }
    }
    return out;
}
