/*
 * Reads one JSON text in a single forward pass and reports its contents as events to a stack of
 * listeners. parse() expects an outer object or array, then the body functions and parseValue()
 * call each other recursively, sharing the cursor m_cur, which moves towards m_end. Scalars go to
 * the listener on top of the stack; a nested scope may push a listener of its own, and end() pops
 * one when its onEnd() returns true. The root listener leaves the stack with the outer scope, so a
 * Parser reads one document.
 */
#include "JSON/Parser.h"

#include "Exception.h"
#include "JSON/TreeBuilder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSON {

namespace {

// Byte classes: white space, bare-word characters (first and following).
enum : uint8_t { kWs = 1, kWordStart = 2, kWordChar = 4, kDigit = 8 };

// Table built at compile time, one byte of class bits per character value. Digits carry kWordChar
// but not kWordStart, so a1 is one bare word while 1a starts as a number. Values the constructor
// does not set belong to no class.
constexpr struct ByteClasses {
    uint8_t c[256] = {};
    constexpr ByteClasses()
    {
        c[uint8_t(' ')] = c[uint8_t('\t')] = c[uint8_t('\n')] = c[uint8_t('\r')] = kWs;
        for (int i = 'A'; i <= 'Z'; ++i) c[i] = kWordStart | kWordChar;
        for (int i = 'a'; i <= 'z'; ++i) c[i] = kWordStart | kWordChar;
        c[uint8_t('_')] = kWordStart | kWordChar;
        for (int i = '0'; i <= '9'; ++i) c[i] = kWordChar | kDigit;
    }
} kClasses;

inline bool is(char ch, uint8_t cls)
{
    // char may be signed, so without the cast a byte from 0x80 up would give a negative index. cls
    // may combine several classes; one shared bit is enough.
    return kClasses.c[uint8_t(ch)] & cls;
}

inline const char* skipWs(const char* p, const char* e)
{
    if (p == e || !is(*p, kWs)) return p;
    ++p;
    if (p == e || !is(*p, kWs)) return p;
#if defined(__SSE2__)
    // Indentation runs are long in pretty-printed texts.
    while (e - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i ws =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
        // Each mask bit stands for one byte, and after the inversion a set bit means not white
        // space. If the block starts with two spaces and a quote, the lowest set bit is 2 and the
        // result is p + 2. The zero test is needed because __builtin_ctz(0) is undefined.
        unsigned m = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
        if (m) return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p != e && is(*p, kWs)) ++p;
    return p;
}

// First quotation mark or backslash at or after p, or e.
inline const char* scanString(const char* p, const char* e)
{
#if defined(__SSE2__)
    // A block is loaded only while 16 bytes remain, so nothing past e is read; the plain loop
    // below handles the rest.
    while (e - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
        unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (m) return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p != e && *p != '"' && *p != '\\') ++p;
    return p;
}

// First byte at or after p that is neither a digit nor '.', or e.
inline const char* scanNumber(const char* p, const char* e)
{
#if defined(__SSE2__)
    // Signs and exponent letters end the run and are left to parseValue(): for 12.5e3 the result
    // points at the e.
    while (e - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed compares: bytes from 0x80 are below '0'.
        __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
        __m128i part = _mm_or_si128(digit, _mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
        unsigned m = ~static_cast<unsigned>(_mm_movemask_epi8(part)) & 0xFFFFu;
        if (m) return p + __builtin_ctz(m);
        p += 16;
    }
#endif
    while (p != e && (is(*p, kDigit) || *p == '.')) ++p;
    return p;
}

// A character of a \u escape as a digit, untested: up to '9' it counts c - '0', up to '`' c - 55
// (A-F give 10-15), any other c - 87 (a-f give 10-15). Other characters give other values.
inline uint32_t hexDigitValue(char ch)
{
    const uint32_t c = uint8_t(ch);
    if (c <= '9') return c - '0';
    if (c <= '`') return c - 55;
    return c - 87;
}

// Appends cp as UTF-8: the first byte holds the length marker and the top bits, each further byte
// holds six bits. 0x20AC falls in the three-byte range and becomes E2 82 AC. decodeEscapesInto()
// builds at most 0x10FFFF, so four bytes are enough.
inline void appendUtf8(std::string& out, uint32_t cp)
{
    char b[4];
    size_t n;
    if (cp < 0x80) {
        b[0] = char(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = char(0xC0 | (cp >> 6));
        b[1] = char(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = char(0xE0 | (cp >> 12));
        b[1] = char(0x80 | ((cp >> 6) & 0x3F));
        b[2] = char(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = char(0xF0 | (cp >> 18));
        b[1] = char(0x80 | ((cp >> 12) & 0x3F));
        b[2] = char(0x80 | ((cp >> 6) & 0x3F));
        b[3] = char(0x80 | (cp & 0x3F));
        n = 4;
    }
    out.append(b, n);
}

inline Utils::StrSlice slice(const char* p, const char* e)
{
    return Utils::StrSlice(p, static_cast<int32_t>(e - p));
}

} // namespace

// ---- Listener defaults ----

void Parser::Listener::release()
{
    // Requires a listener made with new. One that lives elsewhere, such as on the caller's stack,
    // has to override release().
    delete this;
}

void Parser::Listener::onValue(const Utils::StrSlice*, Kind, const Utils::StrSlice*) {}

Parser::Listener* Parser::Listener::onObject(const Utils::StrSlice*)
{
    ++depth;
    return nullptr;
}

Parser::Listener* Parser::Listener::onArray(const Utils::StrSlice*)
{
    ++depth;
    return nullptr;
}

bool Parser::Listener::onEnd()
{
    // Compares the value before the decrement. With one nested object open depth is 2, so the
    // inner end returns false and leaves 1, and the next end returns true.
    return depth-- == 1;
}

// ---- Parser ----

Parser::Parser(Listener* root, const Utils::StrSlice* elementName, uint32_t maxDepth)
    : m_elementName(elementName), m_maxDepth(maxDepth)
{
    m_stack.reserve(16);
    push(root);
}

Parser::Parser(Object* root, const Utils::StrSlice* elementName, uint32_t maxDepth)
    : Parser(std::make_unique<TreeBuilder>(*root), elementName, maxDepth)
{
}

Parser::Parser(Array* root, const Utils::StrSlice* elementName, uint32_t maxDepth)
    : Parser(std::make_unique<TreeBuilder>(*root), elementName, maxDepth)
{
}

Parser::Parser(std::unique_ptr<Listener> builder, const Utils::StrSlice* elementName, uint32_t maxDepth)
    : m_elementName(elementName), m_maxDepth(maxDepth)
{
    // Reserves while the unique_ptr still owns the builder, so a throw here frees it. The
    // push_back() after builder.release() then finds room and cannot throw.
    m_stack.reserve(16);
    m_builder = builder.release();
    m_stack.push_back(m_builder);
}

Parser::~Parser()
{
    // Entries remain here after an error, after a blank text or when parse() was not called.
    while (!m_stack.empty()) {
        Listener* l = m_stack.back();
        m_stack.pop_back();
        l->release();
    }
    // Must follow the loop, which may still call release() on the builder.
    delete m_builder;
}

// The small steps of every event are inline: the library is position independent, where only
// inline functions are inlined across calls.
inline void Parser::push(Listener* listener)
{
    if (!listener) return;
    try {
        m_stack.push_back(listener);
    } catch (...) {
        // The stack did not take the pointer, so the destructor would not find it.
        listener->release();
        throw;
    }
}

inline Parser::Listener* Parser::top()
{
    // Reached when the last listener was popped before the text ended, for instance by an onEnd()
    // that returned true for a nested scope.
    if (m_stack.empty()) throwException("Parser::onValue() - empty listener");
    return m_stack.back();
}

inline void Parser::end()
{
    Listener* l = top();
    if (l->onEnd()) {
        // Popped before release(), which may delete the listener, so the stack never holds a
        // dangling pointer.
        m_stack.pop_back();
        l->release();
    }
}

bool Parser::parse(Utils::StrSlice text)
{
    m_begin = text.data() ? text.data() : "";
    m_length = text.size() > 0 ? static_cast<uint32_t>(text.size()) : 0;
    m_end = m_begin + m_length;
    // Reset here because an exception skips the matching decrements.
    m_level = 0;
    m_cur = skipWs(m_begin, m_end);
    // Blank text sends no event and leaves the root on the stack, so the same Parser can still
    // read a document.
    if (m_cur == m_end) return false;
    const char* first = m_cur++;
    m_cur = skipWs(m_cur, m_end);
    if (*first != '{' && *first != '[') failBadChar(first);
    // The outer scope is level 1: with a limit of 2, [[1]] passes and [[[1]]] fails at the third
    // bracket. The limit also bounds the recursion depth.
    if (++m_level > m_maxDepth) failTooDeep(first);
    // No onObject() or onArray() is sent for the outer bracket: the root listener already stands
    // for that scope, which is why depth starts at 1.
    if (*first == '{')
        parseObjectBody();
    else
        parseArrayBody();
    --m_level;
    m_cur = skipWs(m_cur, m_end);
    if (m_cur != m_end) failBadChar(m_cur);
    if (!m_stack.empty()) throwException("Listeners remain after JSON was parsed");
    return true;
}

void Parser::parseObjectBody()
{
    // Allows a closing brace only in place of the first member, so {} is accepted and {"a":1,}
    // fails at the brace.
    bool first = true;
    for (;;) {
        m_cur = skipWs(m_cur, m_end);
        if (m_cur == m_end) failIncomplete();
        const char* at = m_cur++;
        if (*at == '"') {
            parseString(m_name, m_nameBuf);
        } else if (is(*at, kWordStart)) {
            while (m_cur != m_end && is(*m_cur, kWordChar)) ++m_cur;
            if (m_cur == m_end) failIncomplete();
            m_name = slice(at, m_cur);
        } else if (*at == '}' && first) {
            end();
            return;
        } else {
            failBadChar(at);
        }
        m_cur = skipWs(m_cur, m_end);
        if (m_cur == m_end) failIncomplete();
        if (*m_cur != ':') failExpected(m_cur, ':');
        m_cur = skipWs(m_cur + 1, m_end);
        // A nested object overwrites m_name, so parseValue() has to pass the name to the listener
        // before it reads the nested body.
        parseValue(&m_name);
        m_cur = skipWs(m_cur, m_end);
        if (m_cur == m_end) failIncomplete();
        at = m_cur++;
        if (*at == '}') {
            end();
            return;
        }
        if (*at != ',') failBadChar(at);
        first = false;
    }
}

void Parser::parseArrayBody()
{
    bool first = true;
    for (;;) {
        m_cur = skipWs(m_cur, m_end);
        if (m_cur == m_end) failIncomplete();
        // After a comma the bracket goes to parseValue() instead, which rejects it, so [1,] fails.
        if (*m_cur == ']' && first) {
            ++m_cur;
            end();
            return;
        }
        parseValue(m_elementName);
        m_cur = skipWs(m_cur, m_end);
        if (m_cur == m_end) failIncomplete();
        const char* at = m_cur++;
        if (*at == ']') {
            end();
            return;
        }
        if (*at != ',') failBadChar(at);
        first = false;
    }
}

void Parser::parseValue(const Utils::StrSlice* name)
{
    if (m_cur == m_end) failIncomplete();
    const char* at = m_cur;
    char c = *m_cur++;
    if (c == '"') {
        // m_valueBuf is separate from m_nameBuf, so decoding a value leaves a decoded name intact
        // until onValue() has received both.
        parseString(m_value, m_valueBuf);
        top()->onValue(&m_value, Kind::String, name);
    } else if (c == '-' || is(c, kDigit)) {
        // Digits and dots as they come (no grammar check), then an optional exponent, which
        // needs a digit before it.
        const char* p = scanNumber(m_cur, m_end);
        // For 1.5e+3 the scan stops at the e, then the sign and the digits are taken. After a
        // minus, find_if() looks for a digit, so in -e5 the e is not taken as an exponent.
        if (p != m_end && (*p == 'e' || *p == 'E') &&
            (c != '-' || std::find_if(m_cur, p, [](char d) { return is(d, kDigit); }) != p)) {
            ++p;
            if (p != m_end && (*p == '+' || *p == '-')) ++p;
            if (p == m_end) failIncomplete();
            if (!is(*p, kDigit)) failBadChar(p);
            while (p != m_end && is(*p, kDigit)) ++p;
        }
        // A comma or closing bracket has to follow a number, so meeting the end here means the
        // text is cut off.
        if (p == m_end) failIncomplete();
        m_cur = p;
        m_value = slice(at, p);
        top()->onValue(&m_value, Kind::Number, name);
    } else if (is(c, kWordStart)) {
        while (m_cur != m_end && is(*m_cur, kWordChar)) ++m_cur;
        if (m_cur == m_end) failIncomplete();
        m_value = slice(at, m_cur);
        size_t n = size_t(m_cur - at);
        Kind kind = Kind::Word;
        // The length is compared first, so memcmp() reads nothing beyond the word; nullx has five
        // characters and stays Kind::Word.
        if (n == 4 && std::memcmp(at, "null", 4) == 0)
            kind = Kind::Null;
        else if ((n == 4 && std::memcmp(at, "true", 4) == 0) || (n == 5 && std::memcmp(at, "false", 5) == 0))
            kind = Kind::Boolean;
        top()->onValue(&m_value, kind, name);
    } else if (c == '{' || c == '[') {
        if (++m_level > m_maxDepth) failTooDeep(at);
        Listener* t = top();
        // The new listener is pushed before the body is read, so the events of the nested scope,
        // its end included, go to it.
        push(c == '{' ? t->onObject(name) : t->onArray(name));
        if (c == '{')
            parseObjectBody();
        else
            parseArrayBody();
        --m_level;
    } else {
        failBadChar(at);
    }
}

void Parser::parseString(Utils::StrSlice& out, std::string& buf)
{
    const char* start = m_cur;
    const char* p = scanString(start, m_end);
    if (p == m_end) failIncomplete();
    if (*p == '"') {
        out = slice(start, p);
    } else if (decodeEscapes) {
        // The stretch before the first backslash goes in first; assign() also drops what an
        // earlier string left in buf.
        buf.assign(start, size_t(p - start));
        p = decodeEscapesInto(p, buf);
        out = Utils::StrSlice(buf.data(), static_cast<int32_t>(buf.size()));
    } else {
        p = skipEscapes(p);
        out = slice(start, p);
    }
    // p is at the closing quote in all three cases.
    m_cur = p + 1;
}

// p is at a backslash; returns the closing quotation mark. Each backslash and the byte after it
// stay as they are, unchecked.
const char* Parser::skipEscapes(const char* p)
{
    for (;;) {
        if (m_end - p < 2) failIncomplete();
        // Stepping over two bytes keeps an escaped quote from ending the string: in a\"b" the scan
        // resumes at b.
        p = scanString(p + 2, m_end);
        if (p == m_end) failIncomplete();
        if (*p == '"') return p;
    }
}

// p is at a backslash; decodes from there into buf and returns the closing quotation mark.
const char* Parser::decodeEscapesInto(const char* p, std::string& buf)
{
    for (;;) {
        if (m_end - p < 2) failIncomplete();
        char e = p[1];
        p += 2;
        // An escape without a case below yields its own character, which covers the quote, the
        // backslash and the slash; \q gives q.
        char plain = e;
        switch (e) {
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            uint32_t unit;
            p = parseHex4(p, unit);
            uint32_t cp = unit;
            // A unit of the surrogate range takes the next \u unit as its other half; the two
            // halves are combined as they come.
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (p == m_end) failIncomplete();
                if (*p != '\\') failExpected(p, '\\');
                if (p + 1 == m_end) failIncomplete();
                if (p[1] != 'u') failExpected(p + 1, 'u');
                uint32_t second;
                p = parseHex4(p + 2, second);
                cp = 0x10000 + (((unit & 0x3FF) << 10) | (second & 0x3FF));
            }
            appendUtf8(buf, cp);
            break;
        }
        default: break;
        }
        if (e != 'u') buf.push_back(plain);
        const char* q = scanString(p, m_end);
        if (q == m_end) failIncomplete();
        buf.append(p, size_t(q - p));
        if (*q == '"') return q;
        p = q;
    }
}

const char* Parser::parseHex4(const char* p, uint32_t& unit)
{
    // The four characters are taken as they come; the code unit keeps 16 bits.
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        if (p + i == m_end) failIncomplete();
        // For 00e9 unit runs through 0, 0, 14 and 14 * 16 + 9 = 233, which is 0xE9.
        unit = unit * 16 + hexDigitValue(p[i]);
    }
    unit &= 0xFFFF;
    return p + 4;
}

// ---- Errors ----

void Parser::failIncomplete() const
{
    // The excerpt is the tail of the text, at most its last 16 bytes.
    uint32_t n = m_length < 16 ? m_length : 16;
    throwExceptionf("JSON error: incomplete document, more chars required at position %u [%.*s]", m_length, int(n),
                    m_end - n);
}

namespace {
struct Excerpt {
    uint32_t pos;
    int len;
    const char* from;
};
// Takes up to 9 bytes before at and 7 from at onwards, cut to the text. With idx 20 in a text of
// 100 bytes it covers offsets 11 to 26, and pos is 21 because it counts from 1.
Excerpt excerptAt(const char* begin, uint32_t length, const char* at)
{
    uint32_t idx = uint32_t(at - begin);
    uint32_t from = idx >= 9 ? idx - 9 : 0;
    uint32_t to = idx + 7 < length ? idx + 7 : length;
    return Excerpt{idx + 1, int(to - from), begin + from};
}
} // namespace

// at must lie inside the text because *at is read; the callers test for m_end first.
void Parser::failBadChar(const char* at) const
{
    Excerpt x = excerptAt(m_begin, m_length, at);
    throwExceptionf("JSON error: bad char '%c' at pos %u [%.*s]", *at, x.pos, x.len, x.from);
}

void Parser::failExpected(const char* at, char expected) const
{
    Excerpt x = excerptAt(m_begin, m_length, at);
    throwExceptionf("JSON error: bad char '%c' at pos %u [%.*s], expected '%c'", *at, x.pos, x.len, x.from, expected);
}

void Parser::failTooDeep(const char* at) const
{
    Excerpt x = excerptAt(m_begin, m_length, at);
    throwExceptionf("JSON error: nesting deeper than %u levels at pos %u [%.*s]", m_maxDepth, x.pos, x.len, x.from);
}

void parseInto(Parser::Listener* listener, Utils::StrSlice text)
{
    // The parser releases the listener when its scope ends or, after an error, in its destructor.
    // One that keeps the base release() is gone after this call.
    Parser parser(listener);
    parser.parse(text);
}

void parseInto(Object* root, Utils::StrSlice text)
{
    // Declared before the parser so that it outlives it: after an error the parser's destructor
    // still calls release() on the builder.
    TreeBuilder builder(*root);
    Parser parser(&builder);
    parser.parse(text);
}

void parseInto(Array* root, Utils::StrSlice text)
{
    TreeBuilder builder(*root);
    Parser parser(&builder);
    parser.parse(text);
}

} // namespace JSON
