/*
 * Turns colour markup into runs in two passes: Tokenize cuts the source into text and tags and
 * pairs the tags, then ParseRichText walks the tokens with a stack of styles. Pairing comes first
 * so that a tag without a partner is known to be plain text before any style is pushed.
 * StripRichText reads the same tokens, so both agree on what is visible. Tokens only view the
 * caller's string, while the results own their characters.
 */
#include "engine/ui/rich_text.h"

#include <optional>

namespace ke
{

namespace
{

struct Token
{
    enum Kind
    {
        Text,
        Open,
        Close
    } kind = Text;
    std::string_view text; // the source characters (a tag's own text when it stays literal)
    Color color;
    bool matched = false;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view s)
{
    // The two accepted lengths leave whole digit pairs after the '#', so s[i + 1] stays in range.
    // Six digits leave alpha at 1.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k)
    {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[k] = float(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

/// A tag starting at `s[0] == '<'`, or none when it is not one we know.
std::optional<Token> ReadTag(std::string_view s)
{
    // The first '>' ends the tag, so "<b<color=#FF0000>" is rejected as a whole and the scan then
    // finds the real tag at the second '<'.
    size_t end = s.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view inner = s.substr(1, end - 1);
    Token t;
    t.text = s.substr(0, end + 1);
    if (inner == "/color")
    {
        t.kind = Token::Close;
        return t;
    }
    constexpr std::string_view kOpen = "color=";
    if (inner.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    std::optional<Color> c = ParseHexColor(inner.substr(kOpen.size()));
    if (!c) return std::nullopt;
    t.kind = Token::Open;
    t.color = *c;
    return t;
}

std::vector<Token> Tokenize(std::string_view text)
{
    std::vector<Token> out;
    size_t textStart = 0;
    auto flush = [&](size_t upTo)
    {
        if (upTo > textStart)
            out.push_back({Token::Text, text.substr(textStart, upTo - textStart), {}, false});
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '<') continue;
        if (std::optional<Token> tag = ReadTag(text.substr(i)))
        {
            flush(i);
            out.push_back(*tag);
            // Stops on the '>' because the loop adds one more. A rejected '<' moves nothing and
            // stays in the surrounding text.
            i += tag->text.size() - 1;
            textStart = i + 1;
        }
    }
    flush(text.size());
    // Pair each close with the latest open before it that is still unpaired.
    std::vector<size_t> open;
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (out[i].kind == Token::Open) open.push_back(i);
        // With two opens and one close, the second open is paired and the first stays literal, as
        // does a close with nothing open.
        if (out[i].kind == Token::Close && !open.empty())
        {
            out[open.back()].matched = out[i].matched = true;
            open.pop_back();
        }
    }
    return out;
}

struct Style
{
    Color color;
    bool tagged;
};

void Append(std::vector<RichTextRun>& runs, std::string_view text, const Style& s)
{
    if (text.empty()) return;
    // Literal tags split the text into several tokens, which are joined again here. A tagged
    // stretch in the base colour still stays a separate run.
    if (!runs.empty() && runs.back().color == s.color && runs.back().tagged == s.tagged)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), s.color, s.tagged});
}

} // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text, Color base)
{
    std::vector<RichTextRun> runs;
    // The bottom entry is the base style. It is not popped, since a matched close comes after the
    // push of its own open.
    std::vector<Style> stack{{base, false}};
    for (const Token& t : Tokenize(text))
    {
        if (!t.matched)
        {
            Append(runs, t.text, stack.back());
            continue;
        }
        // Alpha is scaled by the base, not by the enclosing tag: 0.5 in a tag and 0.5 in the base
        // give 0.25 at any depth.
        if (t.kind == Token::Open)
            stack.push_back({{t.color.r, t.color.g, t.color.b, t.color.a * base.a}, true});
        else if (t.kind == Token::Close)
            stack.pop_back();
    }
    return runs;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    for (const Token& t : Tokenize(text))
        if (!t.matched) out += t.text;
    return out;
}

} // namespace ke
