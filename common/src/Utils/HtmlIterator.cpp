/*
 * Walks HTML text once from front to back and reports tags and character references one at a time,
 * passing over the plain text between them. The main loop finds a '<' or '&' and hands tags to one
 * of two parsers, which share the token and the read position with it. A parser that fails logs
 * the place and moves the position past the '<', so the loop always advances.
 */
#include "Utils/HtmlIterator.h"

#include "Log/Log.h"

namespace Utils {

namespace {

inline bool isWs(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline const char* skipWs(const char* p, const char* end) noexcept
{
    while (p < end && isWs(*p)) ++p;
    return p;
}

// A '/' that closes the tag: '/', optional whitespace, '>'.
inline bool closesTag(const char* p, const char* end) noexcept
{
    if (p >= end || *p != '/') return false;
    p = skipWs(p + 1, end);
    return p < end && *p == '>';
}

} // namespace

// The iterator keeps pointers into the caller's text, which must therefore outlive it. A negative
// length counts as empty.
HtmlIterator::HtmlIterator(StrSlice text) noexcept
    : m_pos(text.ptr), m_end(text.ptr ? text.ptr + (text.len > 0 ? text.len : 0) : nullptr)
{
    m_token.start = m_end;
}

void HtmlIterator::logNear(const char* format, const char* at) const
{
    // The text need not end in a null byte, so the log shows at most 16 bytes and never reads past
    // the end.
    const int n = static_cast<int>(m_end - at < 16 ? m_end - at : 16);
    TK_LOG(::Log::FLT, format, n, at);
}

// Returns a reference to the one token object, which the next call overwrites.
const HtmlIterator::Token& HtmlIterator::next()
{
    m_token.attributes.clear();
    m_token.name = StrSlice();
    while (m_pos < m_end) {
        const char* p = m_pos;
        if (*p == '&') {
            const char* q = p + 1;
            while (q < m_end && *q != ';') ++q;
            if (q < m_end) {
                m_token.start = p;
                m_token.name = StrSlice(p + 1, static_cast<int32_t>(q - p - 1));
                m_token.kind = CharRef;
                m_pos = q + 1;
                return m_token;
            }
            logNear("Bad HTML special char near [%.*s]", p);
            // Without a ';' in the rest of the text the walk ends here, and the caller gets
            // EndOfText.
            m_pos = m_end;
            continue;
        }
        if (*p != '<') {
            ++m_pos;
            continue;
        }
        const char* q = skipWs(p + 1, m_end);
        if (q == m_end) {
            logNear("Bad HTML start tag sequence near [%.*s]", p);
            m_pos = m_end;
            continue;
        }
        m_token.start = p;
        if (*q == '/' ? parseEndTag(q + 1) : parseStartTag(q)) return m_token;
        // A failed start tag may have left a name and some attributes behind.
        m_token.attributes.clear();
        m_token.name = StrSlice();
    }
    m_token.start = m_end;
    m_token.kind = EndOfText;
    return m_token;
}

bool HtmlIterator::parseEndTag(const char* q)
{
    const char* lt = m_token.start;
    q = skipWs(q, m_end);
    const char* name = q;
    while (q < m_end && !isWs(*q) && *q != '>') ++q;
    const char* nameEnd = q;
    q = skipWs(q, m_end);
    if (q < m_end && *q == '>') {
        m_token.name = StrSlice(name, static_cast<int32_t>(nameEnd - name));
        m_token.kind = EndTag;
        m_pos = q + 1;
        return true;
    }
    logNear("Bad HTML end tag near [%.*s]", lt);
    // For "</b x>" the walk resumes at the 'x'.
    m_pos = q; // after the bad part
    return false;
}

bool HtmlIterator::parseStartTag(const char* q)
{
    const char* lt = m_token.start;
    // Only whitespace, '>' and '/' end the name, so "<!-- a -->" comes out as a start tag named
    // "!--" with attributes "a" and "--".
    const char* name = q;
    while (q < m_end && !isWs(*q) && *q != '>' && *q != '/') ++q;
    m_token.name = StrSlice(name, static_cast<int32_t>(q - name));
    for (;;) {
        q = skipWs(q, m_end);
        if (q >= m_end) break;
        if (*q == '>') {
            m_token.kind = StartTag;
            m_pos = q + 1;
            return true;
        }
        if (*q == '/') {
            if (closesTag(q, m_end)) {
                m_token.kind = SelfClosingTag;
                m_pos = skipWs(q + 1, m_end) + 1;
                return true;
            }
            ++q; // a stray '/'
            continue;
        }
        // Attribute name: its first byte is none of the stop bytes, so it is never empty.
        const char* attr = q++;
        while (q < m_end && !isWs(*q) && *q != '=' && *q != '/' && *q != '>') ++q;
        Attribute a{StrSlice(attr, static_cast<int32_t>(q - attr)), StrSlice()};
        // Whitespace may stand on both sides of '='. Without a '=' the attribute keeps an empty
        // value, and q stays just after the name.
        const char* afterName = skipWs(q, m_end);
        if (afterName < m_end && *afterName == '=') {
            q = skipWs(afterName + 1, m_end);
            if (q >= m_end) break;
            if (*q == '"' || *q == '\'') {
                const char quote = *q++;
                const char* value = q;
                while (q < m_end && *q != quote) ++q;
                if (q >= m_end) break; // no closing quote
                a.value = StrSlice(value, static_cast<int32_t>(q - value));
                ++q;
            } else {
                // A '/' ends an unquoted value only where it closes the tag: "<a href=x/y/>" gives
                // the value "x/y" and a self-closing tag.
                const char* value = q;
                while (q < m_end && !isWs(*q) && *q != '>' && !closesTag(q, m_end)) ++q;
                a.value = StrSlice(value, static_cast<int32_t>(q - value));
            }
        }
        m_token.attributes.push_back(a);
    }
    logNear("Bad HTML start tag near [%.*s]", lt);
    // Resuming just after the '<' lets tags inside the bad part still be found: in "<a b='<i>" the
    // quote never closes, yet "<i>" is reported next.
    m_pos = lt + 1;
    return false;
}

} // namespace Utils
