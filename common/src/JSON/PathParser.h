#pragma once
// JSON::PathParser: the listener that walks a JSON::PathMap while the reader reports a text, and
// JSON::SubPathParser, the one an open callback creates for a nested record. A PathParser lives
// on the stack of PathMap::parse; a SubPathParser lives from its open callback to the end of its
// object or array, when the reader pops and deletes it. One thread.
#include "JSON/DummyListener.h"
#include "JSON/Parser.h"
#include "JSON/PathMap.h"

namespace JSON {

class PathParser : public Parser::Listener {
public:
    PathParser(const PathMap& map, void* target, Parser* parser = nullptr) noexcept
        : m_node(&map.root()), m_target(target), m_parser(parser)
    {}

    void release() override {}
    void onValue(const Utils::StrSlice* value, Kind kind, const Utils::StrSlice* name) override;
    Listener* onObject(const Utils::StrSlice* name) override;
    Listener* onArray(const Utils::StrSlice* name) override;
    bool onEnd() override;

    // The reader in use (for its position), or null.
    Parser* parser() const noexcept { return m_parser; }
    void* target() const noexcept { return m_target; }

protected:
    friend class PathMap;
    Listener* enter(const Utils::StrSlice* name, char kind);

    const PathMap::Node* m_node;
    void* m_target;
    DummyListener m_dummy;
    Parser* m_parser;
};

class SubPathParser : public PathParser {
public:
    // Stores a new SubPathParser for map and target in slot (the Parser::Listener** slot an open
    // callback received); the reader then hands it the object or array that begins.
    static void create(const PathMap& map, void* target, void* slot);

    void release() override { delete this; }

private:
    using PathParser::PathParser;
};

} // namespace JSON
