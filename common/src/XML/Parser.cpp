#include "XML/Parser.h"

#include "XML/AttributesStorage.h"
#include "XML/BufferInputStream.h"
#include "XML/Escape.h"
#include "XML/Listener.h"
#include "XML/XMLException.h"

namespace XML {

namespace {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

inline bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

} // namespace

Parser::~Parser()
{
    for (TagPlugin* p : m_plugins) p->detach(*this);
    m_plugins.clear();
}

bool Parser::onStartTag(const std::string& name, const AttributesStorage& attributes)
{
    for (TagPlugin* p : m_plugins)
        if (p->onStartTag(name, attributes, *this)) return true;
    return false;
}

bool Parser::onEndTag(const std::string& name)
{
    for (TagPlugin* p : m_plugins)
        if (p->onEndTag(name, *this)) return true;
    return false;
}

void Parser::fail(const char* text) const
{
    throw XMLException(text, m_stack.docName, m_pos);
}

void Parser::badChar(char c) const
{
    std::string text = "Bad char ' '";
    text[10] = c;
    throw XMLException(std::move(text), m_stack.docName, m_pos);
}

bool Parser::readChar(char& c)
{
    do {
        if (m_stream->read(c) <= 0) return false;
        ++m_pos.absPos;
        ++m_pos.linePos;
    } while (c == '\r');
    if (m_pendingNewline) {
        ++m_pos.line;
        m_pos.linePos = 0;
        m_pendingNewline = false;
    }
    if (c == '\n') m_pendingNewline = true;
    return true;
}

char Parser::next()
{
    char c;
    if (!readChar(c)) fail("end of input");
    return c;
}

char Parser::skipBlanks(char c)
{
    while (isBlank(c)) c = next();
    return c;
}

bool Parser::skipBlanksOrEnd(char& c)
{
    do {
        if (!readChar(c)) return false;
    } while (isBlank(c));
    return true;
}

std::string Parser::readName(char& c)
{
    if (!isNameStart(c)) badChar(c);
    std::string name(1, c);
    while (isNameChar(c = next())) name += c;
    return name;
}

uint32_t Parser::parseBuffer(const void* data, uint32_t length, Listener* root)
{
    BufferInputStream in(data, length);
    return parse(in, root);
}

uint32_t Parser::parse(InputStream& stream, Listener* root)
{
    m_stream = &stream;
    m_stack.docName = stream.name();
    m_stack.push(root);
    m_pos = Position{};
    m_pendingNewline = false;

    char c;
    bool more = skipBlanksOrEnd(c);
    while (more) {
        if (c != '<') badChar(c);
        readMarkup();
        if (m_stack.openElements() == 0 || m_stack.listenerCount() == 0) {
            // After the document element only blanks may follow.
            if (!m_stack.allowTrailing && skipBlanksOrEnd(c)) badChar(c);
            break;
        }
        Listener* top = m_stack.top();
        while ((more = readChar(c)) && c != '<') top->onChar(c);
    }
    if (m_stack.checkClean && m_stack.openElements() > 0 && m_stack.listenerCount() > 0)
        fail("Handler stack not clean!");
    return m_pos.absPos;
}

void Parser::readMarkup()
{
    uint32_t tagLine = m_pos.line;
    char c = next();
    if (c == '!')
        readComment();
    else if (c == '/')
        readEndTag();
    else
        readStartTag(c, tagLine);
}

void Parser::readComment()
{
    for (int i = 0; i < 2; ++i) {
        char c = next();
        if (c != '-') badChar(c);
    }
    unsigned dashes = 0;
    for (;;) {
        char c = next();
        if (c == '-')
            dashes = dashes < 2 ? dashes + 1 : 2;
        else if (c == '>' && dashes >= 2)
            return;
        else
            dashes = 0;
    }
}

void Parser::readEndTag()
{
    char c = skipBlanks(next());
    std::string name = readName(c);
    c = skipBlanks(c);
    if (c != '>') badChar(c);
    m_stack.setPosition(m_pos);
    m_stack.endTag(name);
}

void Parser::readStartTag(char c, uint32_t line)
{
    c = skipBlanks(c);
    std::string name = readName(c);
    AttributesStorage attributes(static_cast<int32_t>(line), m_stack.docName);
    std::string value;
    for (;;) {
        c = skipBlanks(c);
        if (c == '>') {
            m_stack.setPosition(m_pos);
            m_stack.startTag(name, attributes);
            return;
        }
        if (c == '/') {
            c = skipBlanks(next());
            if (c != '>') badChar(c);
            m_stack.setPosition(m_pos);
            m_stack.startTag(name, attributes);
            m_stack.endTag(name);
            return;
        }
        std::string attr = readName(c);
        c = skipBlanks(c);
        if (c != '=') badChar(c);
        c = skipBlanks(next());
        if (c != '"') badChar(c);
        value.clear();
        while ((c = next()) != '"') value += c;
        std::string decodedValue;
        decodeEntities(decodedValue, value);
        attributes.set(attr, std::move(decodedValue));
        c = next();
    }
}

} // namespace XML
