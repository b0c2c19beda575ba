// The HTML parser: tags and text into blocks of styled pieces, links, forms and fields.
#include "HtmlParser.h"

#include "WebUrl.h"

#include <string.h>

namespace
{

// Titles are cut to this many characters after their blanks are collapsed.
const size_t kMaxTitle = 1024;
// Indent levels stop growing at this depth of nested lists, quotes and dd.
const int kMaxIndent = 8;

struct NamedEntity
{
    const wchar_t* pszName;
    wchar_t c;
};
// The named entities DecodeEntities knows. Matching is case-sensitive, so "&AMP;" stays as
// written.
const NamedEntity kEntities[] = {
    {L"amp", L'&'},      {L"lt", L'<'},       {L"gt", L'>'},      {L"quot", L'"'},     {L"apos", L'\''},
    {L"nbsp", 0x00A0},   {L"copy", 0x00A9},   {L"reg", 0x00AE},   {L"middot", 0x00B7}, {L"laquo", 0x00AB},
    {L"raquo", 0x00BB},  {L"mdash", 0x2014},  {L"ndash", 0x2013}, {L"hellip", 0x2026}, {L"bull", 0x2022},
    {L"ldquo", 0x201C},  {L"rdquo", 0x201D},  {L"lsquo", 0x2018}, {L"rsquo", 0x2019},  {L"times", 0x00D7},
};

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

// The characters ReadTag and FindEndTag accept in tag and end-tag names.
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'_' || c == L':';
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return s;
}

// Blanks collapsed into one and trimmed at both ends.
std::wstring Collapse(const std::wstring& s)
{
    std::wstring out;
    bool bSpace = false;
    for (wchar_t c : s)
    {
        // bSpace is set only once something has been written, so leading blanks vanish. A space is
        // written only before the next non-blank, so trailing blanks never appear. For example, "
        // a \n b  " gives "a b".
        if (IsSpace(c))
            bSpace = !out.empty();
        else
        {
            if (bSpace)
                out += L' ';
            bSpace = false;
            out += c;
        }
    }
    return out;
}

// One tag as ReadTag reads it: its name, whether it is an end tag, and its attributes with
// entity-decoded values.
struct Tag
{
    std::wstring strName; // lower case
    bool bEnd = false;
    WebAttributes attributes;
};

// Elements whose content is raw text up to their end tag.
bool IsRawText(const std::wstring& name)
{
    return name == L"script" || name == L"style" || name == L"title" || name == L"textarea" ||
           name == L"noscript" || name == L"xmp";
}

// Tags that, at both their start and their end, close the current block and open a new one.
const wchar_t* const kBlockTags[] = {
    L"p",       L"div",     L"ul",     L"ol",     L"li",      L"table",  L"tr",      L"form",
    L"center",  L"address", L"dl",     L"dt",     L"dd",      L"section", L"article", L"header",
    L"footer",  L"nav",     L"main",   L"blockquote", L"pre", L"h1",     L"h2",      L"h3",
    L"h4",      L"h5",      L"h6",     L"body",   L"html",    L"aside",  L"figure",  L"caption",
};

bool IsBlockTag(const std::wstring& name)
{
    for (const wchar_t* p : kBlockTags)
        if (name == p)
            return true;
    return false;
}

// Builds the document from tags and text as the reader meets them.
class CDocumentBuilder
{
public:
    // Starts with one empty block, so Block() has a block to return from the first call on.
    CDocumentBuilder(WebDocument& doc, const std::wstring& strBase) : m_doc(doc), m_strBase(strBase)
    {
        NewBlock();
    }

    void Text(const std::wstring& strRaw)
    {
        std::wstring text = DecodeEntities(strRaw);
        // Inside pre, each newline becomes a Break piece and blanks are kept as written. A CR at a
        // line's end is dropped.
        if (m_nPre > 0)
        {
            size_t pos = 0;
            while (pos <= text.size())
            {
                size_t nl = text.find(L'\n', pos);
                std::wstring line = text.substr(pos, nl == std::wstring::npos ? std::wstring::npos : nl - pos);
                if (!line.empty() && line.back() == L'\r')
                    line.pop_back();
                if (!line.empty())
                    AddText(line);
                if (nl == std::wstring::npos)
                    break;
                // A newline at the very start of an empty pre block adds no break, so "<pre>\nabc"
                // starts with "abc" and not with a blank line.
                if (!(nl == 0 && pos == 0 && Block().pieces.empty()))
                    Break();
                pos = nl + 1;
            }
            return;
        }
        // Outside pre, runs of blanks become one space, carried across calls by m_bSpace, and no
        // space is written at a line start. A non-breaking space is written as a plain space but
        // does not count as a blank, so "a&nbsp; b" keeps two spaces.
        std::wstring out;
        for (wchar_t c : text)
        {
            if (c == 0x00A0)
            {
                out += L' ';
                m_bSpace = false;
            }
            else if (IsSpace(c))
            {
                if (!m_bSpace && !AtLineStart(out))
                    out += L' ';
                m_bSpace = true;
            }
            else
            {
                out += c;
                m_bSpace = false;
            }
        }
        if (!out.empty())
            AddText(out);
    }

    void StartTag(const Tag& tag)
    {
        const std::wstring& n = tag.strName;
        // body is also in kBlockTags, so it gets both its colour and a new block.
        if (n == L"body")
            BodyColour(tag);
        if (IsBlockTag(n))
            BlockStart(n, tag);
        else if (n == L"br")
            Break();
        else if (n == L"hr")
        {
            // A rule gets a block of its own. The first NewBlock ends the current text. The second
            // finds bRule set, so instead of reusing the rule block it pushes the next one.
            NewBlock();
            Block().bRule = true;
            NewBlock();
        }
        else if (n == L"b" || n == L"strong")
            ++m_nBold;
        else if (n == L"i" || n == L"em" || n == L"cite")
            ++m_nItalic;
        else if (n == L"u")
            ++m_nUnderline;
        else if (n == L"code" || n == L"tt" || n == L"kbd" || n == L"samp")
            ++m_nMono;
        else if (n == L"a")
            LinkStart(tag);
        else if (n == L"td" || n == L"th")
            Text(L" ");
        else if (n == L"img")
        {
            // An image shows its collapsed alt text in brackets, as "[logo]". An image with no
            // alt, or with a blank one, shows nothing.
            std::wstring alt;
            if (FindAttribute(tag.attributes, L"alt", alt) && !Collapse(alt).empty())
                AddText(L"[" + Collapse(alt) + L"]");
        }
        else if (n == L"input")
            Input(tag);
    }

    void EndTag(const std::wstring& n)
    {
        // End tags of inline styles only lower their counters and never below zero, so a stray
        // "</b>" does nothing. "</a>" ends whatever link is open.
        if (IsBlockTag(n))
            BlockEnd(n);
        else if (n == L"b" || n == L"strong")
            Dec(m_nBold);
        else if (n == L"i" || n == L"em" || n == L"cite")
            Dec(m_nItalic);
        else if (n == L"u")
            Dec(m_nUnderline);
        else if (n == L"code" || n == L"tt" || n == L"kbd" || n == L"samp")
            Dec(m_nMono);
        else if (n == L"a")
            m_nLink = -1;
    }

    void RawText(const std::wstring& name, const std::wstring& strRaw)
    {
        // The first title wins, a textarea becomes a form field with its content as the value, and
        // xmp is shown as ordinary text. Script, style and noscript content is dropped.
        if (name == L"title")
        {
            if (!m_doc.bHasTitle)
            {
                m_doc.strTitle = Collapse(DecodeEntities(strRaw)).substr(0, kMaxTitle);
                m_doc.bHasTitle = true;
            }
        }
        else if (name == L"textarea")
        {
            WebField field;
            field.nForm = m_nForm;
            field.strType = L"textarea";
            field.strName = m_strPendingName;
            field.strValue = DecodeEntities(strRaw);
            field.attributes = m_pendingAttributes;
            // A textarea is always shown, as a Field piece in the current block.
            AddField(field, true);
        }
        else if (name == L"xmp")
            Text(strRaw);
    }

    // The page's background from the body's bgcolor, written "#rrggbb"; other forms are ignored.
    void BodyColour(const Tag& tag)
    {
        std::wstring strValue;
        if (m_doc.bHasBackColour || !FindAttribute(tag.attributes, L"bgcolor", strValue) || strValue.size() != 7 ||
            strValue[0] != L'#' || strValue.find_first_not_of(L"0123456789abcdefABCDEF", 1) != std::wstring::npos)
            return;
        // Six hex digits were checked above, so "#336699" gives red 0x33, green 0x66 and blue
        // 0x99.
        const unsigned long v = wcstoul(strValue.c_str() + 1, NULL, 16);
        m_doc.crBack = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        m_doc.bHasBackColour = true;
    }

    // ParseHtml calls this just before RawText, so a textarea field gets the attributes and name
    // of its own start tag.
    void SetPendingAttributes(const Tag& tag)
    {
        m_pendingAttributes = tag.attributes;
        m_strPendingName.clear();
        FindAttribute(tag.attributes, L"name", m_strPendingName);
    }

    // Trims the last block and drops it when it ended empty, unless it holds a rule.
    void Finish()
    {
        TrimBlockEnd();
        if (Block().pieces.empty() && !Block().bRule && !m_doc.blocks.empty())
            m_doc.blocks.pop_back();
    }

private:
    WebBlock& Block() { return m_doc.blocks.back(); }

    static void Dec(int& n)
    {
        if (n > 0)
            --n;
    }

    // A blank counts as being at a line start when nothing is pending in out and the block is
    // empty, has just had a break, or its last text already ends in a space. After a Field piece
    // this is false, so a blank following a field gives a space.
    bool AtLineStart(const std::wstring& out)
    {
        if (!out.empty())
            return false;
        const WebBlock& b = m_doc.blocks.back();
        return b.pieces.empty() || b.pieces.back().kind == WebPiece::Break ||
               (b.pieces.back().kind == WebPiece::Text && !b.pieces.back().strText.empty() &&
                b.pieces.back().strText.back() == L' ');
    }

    // Counters rather than flags are used, so "<b><b>x</b>y</b>" keeps y bold. Link text is
    // underlined, and preformatted text is monospace.
    unsigned Style() const
    {
        unsigned n = 0;
        if (m_nBold)
            n |= WEBSTYLE_BOLD;
        if (m_nItalic)
            n |= WEBSTYLE_ITALIC;
        if (m_nUnderline || m_nLink >= 0)
            n |= WEBSTYLE_UNDERLINE;
        if (m_nMono || m_nPre)
            n |= WEBSTYLE_MONO;
        return n;
    }

    void AddText(const std::wstring& text)
    {
        // Text with the same style and link as the last text piece is appended to that piece, so
        // each run of equal style stays one piece.
        WebBlock& b = Block();
        unsigned nStyle = Style();
        if (!b.pieces.empty() && b.pieces.back().kind == WebPiece::Text && b.pieces.back().nStyle == nStyle &&
            b.pieces.back().nLink == m_nLink)
            b.pieces.back().strText += text;
        else
        {
            WebPiece piece;
            piece.strText = text;
            piece.nStyle = nStyle;
            piece.nLink = m_nLink;
            b.pieces.push_back(piece);
        }
    }

    void Break()
    {
        WebPiece piece;
        piece.kind = WebPiece::Break;
        Block().pieces.push_back(piece);
        // After a break, blanks count as already written, so the next line starts without a space.
        m_bSpace = true;
    }

    // Blanks at the end of a block (or before a line break) are not drawn.
    void TrimBlockEnd()
    {
        // Pre blocks keep their trailing blanks.
        if (m_doc.blocks.empty() || Block().bPre)
            return;
        std::vector<WebPiece>& pieces = Block().pieces;
        // Strips spaces from the last text pieces and drops those that become empty. It stops at a
        // piece that still has text, or at a break or field.
        while (!pieces.empty() && pieces.back().kind == WebPiece::Text)
        {
            std::wstring& text = pieces.back().strText;
            while (!text.empty() && text.back() == L' ')
                text.pop_back();
            if (!text.empty())
                break;
            pieces.pop_back();
        }
    }

    // Ends the current block (when it has anything) and starts an empty one like the context says.
    void NewBlock()
    {
        TrimBlockEnd();
        // An empty block that is not a rule is reused, so a run like "</p><p>" leaves no empty
        // blocks between. The block then takes the current heading, indent and pre state.
        if (m_doc.blocks.empty() || !Block().pieces.empty() || Block().bRule)
            m_doc.blocks.push_back(WebBlock());
        WebBlock& b = Block();
        b.nHeading = m_nHeading;
        b.nIndent = m_nIndent;
        b.bPre = m_nPre > 0;
        b.bBullet = false;
        m_bSpace = true;
    }

    void BlockStart(const std::wstring& n, const Tag& tag)
    {
        // Lists, quotes and dd add one indent level up to kMaxIndent. h1 to h6 set the heading
        // level. pre is counted so that nested pre blocks work. A form records itself before its
        // block opens.
        if (n == L"ul" || n == L"ol" || n == L"blockquote" || n == L"dd")
            m_nIndent = m_nIndent < kMaxIndent ? m_nIndent + 1 : m_nIndent;
        else if (n.size() == 2 && n[0] == L'h' && n[1] >= L'1' && n[1] <= L'6')
            m_nHeading = n[1] - L'0';
        else if (n == L"pre")
            ++m_nPre;
        else if (n == L"form")
            FormStart(tag);
        // The counters change before NewBlock, so the new block already carries its indent,
        // heading or pre state. The bullet is set afterwards because NewBlock clears it.
        NewBlock();
        if (n == L"li")
            Block().bBullet = true;
    }

    void BlockEnd(const std::wstring& n)
    {
        // The counters change before NewBlock, so text after "</h1>" or "</pre>" goes into a plain
        // block. After "</form>", fields belong to no form (-1).
        if (n == L"ul" || n == L"ol" || n == L"blockquote" || n == L"dd")
            Dec(m_nIndent);
        else if (n.size() == 2 && n[0] == L'h' && n[1] >= L'1' && n[1] <= L'6')
            m_nHeading = 0;
        else if (n == L"pre")
            Dec(m_nPre);
        else if (n == L"form")
            m_nForm = -1;
        NewBlock();
    }

    void LinkStart(const Tag& tag)
    {
        // A link without href leaves m_nLink at -1, so its text is not marked as a link. A link
        // with href is appended to m_doc.links, and its index tags the following text until "</a>"
        // or the next "<a>".
        m_nLink = -1;
        std::wstring href;
        if (!FindAttribute(tag.attributes, L"href", href))
            return;
        WebLink link;
        link.strHref = ResolveUrl(m_strBase, href);
        FindAttribute(tag.attributes, L"target", link.strTarget);
        link.attributes = tag.attributes;
        m_doc.links.push_back(link);
        m_nLink = int(m_doc.links.size() - 1);
    }

    void FormStart(const Tag& tag)
    {
        WebForm form;
        std::wstring action, method;
        FindAttribute(tag.attributes, L"action", action);
        form.strAction = ResolveUrl(m_strBase, action);
        // The method is compared case-insensitively. Anything other than "post", including a
        // missing method, gives bPost false.
        form.bPost = FindAttribute(tag.attributes, L"method", method) && Lower(method) == L"post";
        FindAttribute(tag.attributes, L"target", form.strTarget);
        m_doc.forms.push_back(form);
        m_nForm = int(m_doc.forms.size() - 1);
    }

    void Input(const Tag& tag)
    {
        WebField field;
        field.nForm = m_nForm;
        // The type defaults to "text" and is lower-cased. A "checked" attribute counts even with
        // an empty value. Submit and button fields without a value read "Submit". Checkbox and
        // radio fields without one get "on".
        if (!FindAttribute(tag.attributes, L"type", field.strType))
            field.strType = L"text";
        field.strType = Lower(field.strType);
        FindAttribute(tag.attributes, L"name", field.strName);
        std::wstring checked;
        field.bChecked = FindAttribute(tag.attributes, L"checked", checked);
        bool bHasValue = FindAttribute(tag.attributes, L"value", field.strValue);
        if ((field.strType == L"submit" || field.strType == L"button") && !bHasValue)
            field.strValue = L"Submit";
        if ((field.strType == L"checkbox" || field.strType == L"radio") && !bHasValue)
            field.strValue = L"on";
        field.attributes = tag.attributes;
        bool bShown = field.strType == L"text" || field.strType == L"password" || field.strType == L"submit" ||
                      field.strType == L"search" || field.strType == L"button" || field.strType == L"email";
        // Other types, such as file, are skipped. Hidden, checkbox and radio fields go into
        // m_doc.fields for the form but get no piece in the block.
        if (!bShown && field.strType != L"hidden" && field.strType != L"checkbox" && field.strType != L"radio")
            return;
        AddField(field, bShown);
    }

    void AddField(const WebField& field, bool bShown)
    {
        // Every field goes into m_doc.fields. Only shown ones add a Field piece that refers to the
        // field by its index. m_bSpace is then false, so a blank after the field is written as a
        // space.
        m_doc.fields.push_back(field);
        if (!bShown)
            return;
        WebPiece piece;
        piece.kind = WebPiece::Field;
        piece.nField = int(m_doc.fields.size() - 1);
        Block().pieces.push_back(piece);
        m_bSpace = false;
    }

    WebDocument& m_doc;
    std::wstring m_strBase;
    // Nesting counts for inline styles and pre. A m_nHeading of 0 means the block is not a
    // heading.
    int m_nBold = 0, m_nItalic = 0, m_nUnderline = 0, m_nMono = 0, m_nPre = 0;
    int m_nHeading = 0, m_nIndent = 0;
    // Indexes into m_doc.links and m_doc.forms of the open link and form, or -1 when there is
    // none.
    int m_nLink = -1, m_nForm = -1;
    // Whether the output last ended in a blank, so that a following blank is dropped.
    bool m_bSpace = true;
    WebAttributes m_pendingAttributes;
    std::wstring m_strPendingName;
};

// Reads a tag starting at s[pos] == '<'; pos moves past it. False when it is not a tag (the '<' is text).
bool ReadTag(const std::wstring& s, size_t& pos, Tag& tag)
{
    size_t i = pos + 1;
    if (i < s.size() && s[i] == L'/')
    {
        tag.bEnd = true;
        ++i;
    }
    size_t nameStart = i;
    while (i < s.size() && IsNameChar(s[i]))
        ++i;
    // A '<' not followed by a name character, after an optional '/', is not a tag. In "a < b",
    // ParseHtml emits the '<' as text.
    if (i == nameStart)
        return false;
    tag.strName = Lower(s.substr(nameStart, i - nameStart));
    for (;;)
    {
        // Slashes between attributes are skipped, so "<br/>" and "<img src=x />" read as start
        // tags.
        while (i < s.size() && (IsSpace(s[i]) || s[i] == L'/'))
            ++i;
        if (i >= s.size() || s[i] == L'>')
            break;
        size_t an = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != L'>' && s[i] != L'=' && s[i] != L'/')
            ++i;
        if (i == an)
        {
            ++i; // a stray '=' or the like
            continue;
        }
        std::wstring name = Lower(s.substr(an, i - an)), value;
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        if (i < s.size() && s[i] == L'=')
        {
            ++i;
            while (i < s.size() && IsSpace(s[i]))
                ++i;
            // A quoted value runs to the matching quote and may hold blanks and '>'. An unclosed
            // quote takes the rest of the text. An unquoted value ends at a blank or '>'. An
            // attribute without '=' gets an empty value.
            if (i < s.size() && (s[i] == L'"' || s[i] == L'\''))
            {
                wchar_t q = s[i++];
                size_t end = s.find(q, i);
                if (end == std::wstring::npos)
                    end = s.size();
                value = s.substr(i, end - i);
                i = end < s.size() ? end + 1 : end;
            }
            else
            {
                size_t vs = i;
                while (i < s.size() && !IsSpace(s[i]) && s[i] != L'>')
                    ++i;
                value = s.substr(vs, i - vs);
            }
        }
        // Only the first 64 attributes are kept. The rest are read and dropped.
        if (tag.attributes.size() < 64)
            tag.attributes.emplace_back(name, DecodeEntities(value));
    }
    // An unclosed tag ends at the end of the text.
    pos = i < s.size() ? i + 1 : i;
    return true;
}

// Finds the end tag of a raw-text element ("</name", any case) from pos; npos when missing.
size_t FindEndTag(const std::wstring& s, size_t pos, const std::wstring& name)
{
    for (;;)
    {
        size_t lt = s.find(L"</", pos);
        if (lt == std::wstring::npos)
            return lt;
        // The name matches in any case and must be followed by a non-name character. So
        // "</scripts" does not end a script, but "</SCRIPT >" does.
        if (Lower(s.substr(lt + 2, name.size())) == name &&
            (lt + 2 + name.size() >= s.size() || !IsNameChar(s[lt + 2 + name.size()])))
            return lt;
        pos = lt + 2;
    }
}

} // namespace

std::wstring DecodeEntities(const std::wstring& s)
{
    std::wstring out;
    size_t i = 0;
    while (i < s.size())
    {
        if (s[i] != L'&')
        {
            out += s[i++];
            continue;
        }
        size_t semi = s.find(L';', i);
        // An entity needs a ';' within 10 characters of the '&'. Otherwise the '&' is kept and
        // scanning goes on at the next character.
        if (semi == std::wstring::npos || semi - i > 10)
        {
            out += s[i++];
            continue;
        }
        std::wstring name = s.substr(i + 1, semi - i - 1);
        unsigned long code = 0;
        bool bFound = false;
        if (name.size() > 1 && name[0] == L'#')
        {
            bool bHex = name[1] == L'x' || name[1] == L'X';
            const wchar_t* p = name.c_str() + (bHex ? 2 : 1);
            wchar_t* pEnd = NULL;
            code = wcstoul(p, &pEnd, bHex ? 16 : 10);
            // A numeric reference must be wholly digits, non-zero, at most 0x10FFFF and not a
            // surrogate. For example, "&#20013;" and "&#x4e2d;" both give U+4E2D.
            bFound = *p && pEnd && *pEnd == 0 && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        }
        else
            for (const NamedEntity& e : kEntities)
                if (name == e.pszName)
                {
                    code = e.c;
                    bFound = true;
                    break;
                }
        if (!bFound)
        {
            out += s[i++];
            continue;
        }
        // Code points above 0xFFFF become a UTF-16 pair. For 0x1F600: 0xF600 after the
        // subtraction, high unit 0xD800+0x3D = 0xD83D, low unit 0xDC00+0x200 = 0xDE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            out += wchar_t(0xD800 + (code >> 10));
            out += wchar_t(0xDC00 + (code & 0x3FF));
        }
        else
            out += wchar_t(code);
        i = semi + 1;
    }
    return out;
}

void ParseHtml(const std::wstring& s, const std::wstring& strBaseUrl, WebDocument& doc)
{
    // Text up to each '<' goes to the builder. The markup is then handled in this order: comment,
    // declaration, non-tag '<', end tag, raw-text element, start tag.
    CDocumentBuilder builder(doc, strBaseUrl);
    size_t pos = 0;
    while (pos < s.size())
    {
        size_t lt = s.find(L'<', pos);
        if (lt == std::wstring::npos)
            lt = s.size();
        if (lt > pos)
            builder.Text(s.substr(pos, lt - pos));
        pos = lt;
        if (pos >= s.size())
            break;
        if (s.compare(pos, 4, L"<!--") == 0)
        {
            // An unclosed comment hides the rest of the page.
            size_t end = s.find(L"-->", pos + 4);
            pos = end == std::wstring::npos ? s.size() : end + 3;
            continue;
        }
        // Declarations like "<!DOCTYPE html>" and "<?xml ...?>" are skipped up to the next '>'.
        if (pos + 1 < s.size() && (s[pos + 1] == L'!' || s[pos + 1] == L'?'))
        {
            size_t end = s.find(L'>', pos);
            pos = end == std::wstring::npos ? s.size() : end + 1;
            continue;
        }
        Tag tag;
        size_t next = pos;
        if (!ReadTag(s, next, tag))
        {
            builder.Text(L"<");
            ++pos;
            continue;
        }
        pos = next;
        if (tag.bEnd)
        {
            builder.EndTag(tag.strName);
            continue;
        }
        if (IsRawText(tag.strName))
        {
            // Raw-text content is taken up to its end tag without reading any tags inside it. A
            // missing end tag makes the rest of the page raw text and ends parsing.
            size_t end = FindEndTag(s, pos, tag.strName);
            std::wstring raw = s.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
            builder.SetPendingAttributes(tag);
            builder.RawText(tag.strName, raw);
            if (end == std::wstring::npos)
                break;
            size_t gt = s.find(L'>', end);
            pos = gt == std::wstring::npos ? s.size() : gt + 1;
            continue;
        }
        builder.StartTag(tag);
    }
    builder.Finish();
}

void PlainTextDocument(const std::wstring& strText, WebDocument& doc)
{
    // A plain-text page is one pre block. Each line is a mono text piece and each newline a break,
    // with CRs at line ends dropped. So "a\r\n\r\nb" gives text a, break, break, text b.
    WebBlock block;
    block.bPre = true;
    size_t pos = 0;
    while (pos <= strText.size())
    {
        size_t nl = strText.find(L'\n', pos);
        std::wstring line = strText.substr(pos, nl == std::wstring::npos ? std::wstring::npos : nl - pos);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty())
        {
            WebPiece piece;
            piece.strText = line;
            piece.nStyle = WEBSTYLE_MONO;
            block.pieces.push_back(piece);
        }
        if (nl == std::wstring::npos)
            break;
        WebPiece br;
        br.kind = WebPiece::Break;
        block.pieces.push_back(br);
        pos = nl + 1;
    }
    doc.blocks.push_back(block);
}
