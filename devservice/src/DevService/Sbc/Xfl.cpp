/*
 * Converts between the text of one message and its parsed form, either a frame with its elements
 * or a bare acknowledgement number. Parsing moves a single index, passed by reference, through the
 * small readers, and each successful one leaves it just past what it took. A failure at any depth
 * rejects the whole message, so a caller gets a complete result or nothing. Nothing is kept
 * between calls.
 */
#include "DevService/Sbc/Xfl.h"

#include <cctype>

namespace DevService::Sbc::Xfl {

namespace {

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be. A name
// may start with a digit or a dash here, looser than XML.
bool isName(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
}

void skipSpace(const std::string& s, size_t& i)
{
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

bool readName(const std::string& s, size_t& i, std::string& out)
{
    const size_t b = i;
    while (i < s.size() && isName(s[i])) ++i;
    out = s.substr(b, i - b);
    return !out.empty();
}

// A start tag at s[i] == '<': name and attributes; selfClosed when it ends in "/>".
bool readStartTag(const std::string& s, size_t& i, Element& e, bool& selfClosed)
{
    if (i >= s.size() || s[i] != '<') return false;
    ++i;
    if (!readName(s, i, e.name)) return false;
    // Each round takes one attribute or the end of the tag. Space between attributes is optional,
    // while a slash must be followed directly by the closing bracket.
    while (true) {
        skipSpace(s, i);
        if (i >= s.size()) return false;
        if (s[i] == '/') {
            if (i + 1 >= s.size() || s[i + 1] != '>') return false;
            i += 2;
            selfClosed = true;
            return true;
        }
        if (s[i] == '>') {
            ++i;
            selfClosed = false;
            return true;
        }
        std::string key;
        if (!readName(s, i, key)) return false;
        skipSpace(s, i);
        if (i >= s.size() || s[i] != '=') return false;
        ++i;
        skipSpace(s, i);
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        const char q = s[i++];
        // The value runs to the same quote character that opened it, so the other kind, or a
        // closing bracket, may stand inside it.
        const size_t end = s.find(q, i);
        if (end == std::string::npos) return false;
        std::string value;
        if (!unescape(s.substr(i, end - i), value)) return false;
        // A repeated attribute overwrites the earlier one: the last value wins.
        e.attrs[key] = value;
        i = end + 1;
    }
}

// Decimal digits only, within 32 bits.
bool number32(const std::string& v, uint32_t& out)
{
    // Ten digits at most keep the 64-bit sum from overflowing; the check after the loop then
    // refuses 4294967296 and up. Leading zeros count towards the ten.
    if (v.empty() || v.size() > 10) return false;
    uint64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(n);
    return true;
}

} // namespace

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. On false, out
// may hold the part decoded so far; it must not be the same string as text, since it is cleared
// first.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        const size_t semi = text.find(';', i);
        if (semi == std::string::npos) return false;
        const std::string ent = text.substr(i + 1, semi - i - 1);
        if (ent == "amp")
            out.push_back('&');
        else if (ent == "lt")
            out.push_back('<');
        else if (ent == "gt")
            out.push_back('>');
        else if (ent == "quot")
            out.push_back('"');
        else if (ent == "apos")
            out.push_back('\'');
        else if (ent.size() > 1 && ent[0] == '#') {
            unsigned long v = 0;
            const bool hex = ent[1] == 'x';
            const std::string digits = ent.substr(hex ? 2 : 1);
            // Six digits keep stoul far from its range limit; a longer reference is refused even
            // when it is only zero-padded.
            if (digits.empty() || digits.size() > 6) return false;
            for (char c : digits) {
                if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                    return false;
            }
            v = std::stoul(digits, nullptr, hex ? 16 : 10);
            if (v == 0 || v > 0x10FFFF) return false;
            // UTF-8
            if (v < 0x80)
                out.push_back(static_cast<char>(v));
            else if (v < 0x800) {
                // For example 233 (0xE9) gives the bytes C3 A9.
                out.push_back(static_cast<char>(0xC0 | (v >> 6)));
                out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            } else if (v < 0x10000) {
                // For example 0x20AC gives E2 82 AC.
                out.push_back(static_cast<char>(0xE0 | (v >> 12)));
                out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (v >> 18)));
                out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
            }
        } else {
            return false;
        }
        // Stops on the semicolon; the loop's own increment steps past it.
        i = semi;
    }
    return true;
}

// The apostrophe can stay as it is because element() puts attribute values in double quotes.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::optional<Frame> parseFrame(const std::string& m)
{
    size_t i = 0;
    Element top;
    bool self = false;
    // Even a frame without elements needs its separate end tag; the self-closing form is refused.
    if (!readStartTag(m, i, top, self) || top.name != "frame" || self) return std::nullopt;
    Frame f;
    const std::string ack = top.attr("ack");
    if (!number32(top.attr("id"), f.id) || (!ack.empty() && !number32(ack, f.ack))) return std::nullopt;
    while (true) {
        skipSpace(m, i);
        // In a truncated message this comparison fails at the end of the text, and readStartTag
        // then refuses it, which ends the loop.
        if (m.compare(i, 8, "</frame>") == 0) {
            i += 8;
            skipSpace(m, i);
            return i == m.size() ? std::optional<Frame>(std::move(f)) : std::nullopt;
        }
        Element e;
        if (!readStartTag(m, i, e, self)) return std::nullopt;
        if (!self) {
            // Text up to the matching end tag; nested elements of the same name are not used.
            const std::string endTag = "</" + e.name + ">";
            const size_t end = m.find(endTag, i);
            if (end == std::string::npos) return std::nullopt;
            const std::string raw = m.substr(i, end - i);
            // Escaped text cannot contain a bare "<", so one here means markup. Entities in such
            // raw text stay undecoded, left to whoever parses the children.
            if (raw.find('<') != std::string::npos)
                e.text = raw; // child elements (chatmsg): raw
            else if (!unescape(raw, e.text))
                return std::nullopt;
            i = end + endTag.size();
        }
        f.elements.push_back(std::move(e));
    }
}

std::optional<uint32_t> parseAck(const std::string& m)
{
    size_t i = 0;
    Element e;
    bool self = false;
    if (!readStartTag(m, i, e, self) || e.name != "ack" || !self) return std::nullopt;
    skipSpace(m, i);
    if (i != m.size()) return std::nullopt;
    uint32_t n = 0;
    if (!number32(e.attr("lrfId"), n)) return std::nullopt;
    return n;
}

// No text and empty text differ: the first gives a self-closing element, the second a start and an
// end tag. Names are written unescaped, so they must already be valid.
std::string element(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attrs,
                    const std::optional<std::string>& text)
{
    std::string out = "<" + name;
    for (const auto& [k, v] : attrs) out += " " + k + "=\"" + escape(v) + "\"";
    if (!text) return out + " />";
    return out + ">" + escape(*text) + "</" + name + ">";
}

// The body goes in unescaped, so it must be finished markup, such as the output of element().
std::string frame(uint32_t id, uint32_t ack, const std::string& body)
{
    return "<frame id=\"" + std::to_string(id) + "\" ack=\"" + std::to_string(ack) + "\">" + body + "</frame>";
}

std::string ack(uint32_t id)
{
    return "<ack lrfId=\"" + std::to_string(id) + "\" />";
}

} // namespace DevService::Sbc::Xfl
