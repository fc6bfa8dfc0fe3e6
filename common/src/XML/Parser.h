#pragma once
// XML::Parser: reads one document from an input stream character by character and drives the
// listeners of its SAX stack. The accepted language: elements, attributes in double quotes,
// comments and character data; text is passed on undecoded, attribute values are decoded.
// One parser per document; one thread.
#include "XML/InputStream.h"
#include "XML/Position.h"
#include "XML/SAXStack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace XML {

class AttributesStorage;
class Listener;

class Parser : public SAXStack::PreProcessor {
public:
    // A tag plug-in sees tag events offered to the parser as a pre-processor.
    class TagPlugin {
    public:
        virtual ~TagPlugin() = default;
        virtual bool onStartTag(const std::string& name, const AttributesStorage& attributes, Parser& parser) = 0;
        virtual bool onEndTag(const std::string& name, Parser& parser) = 0;
        virtual void detach(Parser& parser) = 0;
    };

    Parser() = default;
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    // Detaches every plug-in; the SAX stack then releases the listeners left on it.
    ~Parser() override;

    // Reads the stream with root as the bottom listener (released by the stack when popped).
    // Returns the 0-based position of the last character read. Throws XML::XMLException, and
    // Exception for an end tag with no open element.
    uint32_t parse(InputStream& stream, Listener* root);
    // The same over a buffer named "XML Data".
    uint32_t parseBuffer(const void* data, uint32_t length, Listener* root);

    void addPlugin(TagPlugin* plugin) { m_plugins.push_back(plugin); }

    bool onStartTag(const std::string& name, const AttributesStorage& attributes) override;
    bool onEndTag(const std::string& name) override;

    SAXStack& stack() { return m_stack; }
    const Position& position() const { return m_pos; }

private:
    bool readChar(char& c);
    char next();
    // Skips blanks from c (c itself included); returns the first other character.
    char skipBlanks(char c);
    // Like skipBlanks over fresh input, but false instead of throwing at the end of the input.
    bool skipBlanksOrEnd(char& c);
    // Reads a name that starts with c; c is left at the first character after it.
    std::string readName(char& c);
    void readMarkup();
    void readComment();
    void readEndTag();
    void readStartTag(char c, uint32_t line);
    [[noreturn]] void badChar(char c) const;
    [[noreturn]] void fail(const char* text) const;

    Position m_pos;
    bool m_pendingNewline = false;
    InputStream* m_stream = nullptr;
    std::vector<TagPlugin*> m_plugins;
    SAXStack m_stack;
};

} // namespace XML
