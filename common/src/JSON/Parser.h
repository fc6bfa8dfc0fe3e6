#pragma once
// JSON::Parser: one-pass reader of one JSON text that reports to a stack of listeners. Throws
// Exception (with the position and an excerpt) on any error; events reported before the error
// stay reported. The input must stay unchanged during the parse. One thread.
#include "JSON/Kind.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JSON {

class Array;
class Object;

class Parser {
public:
    // Receives the events of one object or array (and of the nested scopes it does not hand
    // to another listener). Slices are valid only during the call.
    class Listener {
    public:
        Listener() = default;
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;
        virtual ~Listener() = default;

        // Called when the parser pops or discards the listener; the base deletes it.
        virtual void release();
        // A scalar; name is the member name in an object, the parser's element name in an array.
        virtual void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name);
        // A nested object or array begins: a listener for its content, or null to take it here.
        // Default: counts the depth up and returns null.
        virtual Listener* onObject(const Utils::StrSlice* name);
        virtual Listener* onArray(const Utils::StrSlice* name);
        // The current object or array ends; true when it was this listener's own scope.
        // Default: counts the depth down, true when it was 1.
        virtual bool onEnd();

        // The parser keeps its stack of listeners itself: a tree node carries no link of it.
        int32_t depth = 1;
    };

    // Objects and arrays nested deeper than this are refused.
    static constexpr uint32_t kDefaultMaxDepth = 512;

    // root becomes the only listener on the stack; elementName is passed as the name of values,
    // objects and arrays inside arrays (may be null).
    explicit Parser(Listener* root, const Utils::StrSlice* elementName = nullptr, uint32_t maxDepth = kDefaultMaxDepth);
    // The same with a JSON::TreeBuilder of the parser's own filling root.
    explicit Parser(Object* root, const Utils::StrSlice* elementName = nullptr, uint32_t maxDepth = kDefaultMaxDepth);
    explicit Parser(Array* root, const Utils::StrSlice* elementName = nullptr, uint32_t maxDepth = kDefaultMaxDepth);
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    // Releases every listener still on the stack.
    ~Parser();

    // True when a document was read, false for an empty or blank text (nothing reported).
    bool parse(Utils::StrSlice text);
    // Offset of the next unread byte of the text being parsed.
    uint32_t position() const noexcept { return static_cast<uint32_t>(m_cur - m_begin); }

    // Whether backslash escapes in strings are decoded; else each backslash and the byte after it
    // are reported as they stand, unchecked.
    bool decodeEscapes = true;

private:
    // Takes a builder of its own as the root listener.
    Parser(std::unique_ptr<Listener> builder, const Utils::StrSlice* elementName, uint32_t maxDepth);
    void parseObjectBody();
    void parseArrayBody();
    void parseValue(const Utils::StrSlice* name);
    void parseNested(bool object, const Utils::StrSlice* name);
    // Reads a string after its opening quote into out, decoding into buf when needed.
    void parseString(Utils::StrSlice& out, std::string& buf);
    const char* decodeEscapesInto(const char* p, std::string& buf);
    const char* skipEscapes(const char* p);
    const char* parseHex4(const char* p, uint32_t& unit);
    // Throws (releasing listener) when the stack cannot grow.
    void push(Listener* listener);
    void end();
    Listener* top();

    [[noreturn]] void failIncomplete() const;
    [[noreturn]] void failBadChar(const char* at) const;
    [[noreturn]] void failExpected(const char* at, char expected) const;
    [[noreturn]] void failTooDeep(const char* at) const;

    Utils::StrSlice m_name;
    std::string m_nameBuf;
    Utils::StrSlice m_value;
    std::string m_valueBuf;
    const Utils::StrSlice* m_elementName;
    // The tree builder the parser made for its root, or null.
    Listener* m_builder = nullptr;
    // The listeners of the open scopes, the innermost last.
    std::vector<Listener*> m_stack;
    const char* m_begin = nullptr;
    const char* m_cur = nullptr;
    const char* m_end = nullptr;
    uint32_t m_length = 0;
    uint32_t m_level = 0;
    uint32_t m_maxDepth;
};

// Parses text into listener with escapes decoded.
void parseInto(Parser::Listener* listener, Utils::StrSlice text);
// Parses text into the object or array (through a JSON::TreeBuilder) with escapes decoded.
void parseInto(Object* root, Utils::StrSlice text);
void parseInto(Array* root, Utils::StrSlice text);

} // namespace JSON
