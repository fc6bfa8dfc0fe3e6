/*
 * Builds a tree of nodes from path strings with callbacks, then runs the parser over a text with
 * that tree. add() splits a path at its colons and walks or extends the tree through child(), and
 * addLeaf() attaches an open, close or value call to the node reached. Bindings are taken in
 * order, since a path starting with + relies on the full path before it. A rejected binding is
 * logged and left out, not thrown. The set functions are ready-made value calls that write to a
 * field of the target.
 */
#include "JSON/PathMap.h"

#include "JSON/LeadingNumber.h"
#include "JSON/Parser.h"
#include "JSON/PathParser.h"
#include "Log/Log.h"

#include <cstring>

namespace JSON {

namespace {

inline bool is(Utils::StrSlice s, const char* text)
{
    return s.view() == text;
}

template <typename T>
T& field(void* target, void* data)
{
    // data carries a byte offset into target, not an address: with offset 8, setInt() writes the
    // four bytes from target + 8. T must be the type of the field at that offset.
    return *reinterpret_cast<T*>(static_cast<char*>(target) + reinterpret_cast<uintptr_t>(data));
}

} // namespace

PathMap::Binding PathMap::Binding::withText(const char* path, Callback callback, int64_t value, const char* text)
{
    Binding b(path, callback);
    // Tells paramFor() which parameter struct to build; the binding itself only carries the parts.
    b.param = Param::Text;
    b.text = text;
    b.a = value;
    return b;
}

PathMap::Binding PathMap::Binding::withPairText(const char* path, Callback callback, int64_t a, int64_t b,
                                                const char* text)
{
    Binding r(path, callback);
    r.param = Param::PairText;
    r.text = text;
    r.a = a;
    r.b = b;
    return r;
}

PathMap::Binding PathMap::Binding::withPair(const char* path, Callback callback, int64_t a, int64_t b)
{
    Binding r(path, callback);
    r.param = Param::Pair;
    r.a = a;
    r.b = b;
    return r;
}

PathMap::PathMap(std::initializer_list<Binding> bindings) : PathMap(bindings.begin(), bindings.size()) {}

PathMap::PathMap(const Binding* bindings, size_t count)
{
    for (size_t i = 0; i < count; ++i) add(bindings[i]);
}

PathMap::~PathMap() = default;

void* PathMap::paramFor(const Binding& b)
{
    uint32_t len = b.text ? uint32_t(std::strlen(b.text)) : 0;
    switch (b.param) {
    // The address is stored as the call's data, so these containers have to keep their elements in
    // place while later ones are added.
    case Binding::Param::Text: return &m_textParams.emplace_back(TextParam{b.text, len, b.a});
    case Binding::Param::PairText: return &m_pairTextParams.emplace_back(PairTextParam{b.text, len, b.b, b.a});
    case Binding::Param::Pair: return &m_pairParams.emplace_back(PairParam{b.b, b.a});
    case Binding::Param::None: break;
    }
    return b.data;
}

PathMap::Node* PathMap::child(Node* parent, Utils::StrSlice name, char kind)
{
    Node* last = nullptr;
    for (Node* c = parent->firstChild; c; c = c->nextSibling) {
        // An existing node keeps the kind it was made with; the kind argument counts only for a
        // new one.
        if (c->name == name.view()) return c;
        last = c;
    }
    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->name = name.str();
    node->kind = kind;
    Node* n = node.get();
    // m_nodes owns the node and the tree links are plain pointers. Storing it before linking means
    // a throw here leaves no dangling link.
    m_nodes.push_back(std::move(node));
    if (last)
        last->nextSibling = n;
    else
        parent->firstChild = n;
    return n;
}

void PathMap::add(const Binding& binding)
{
    Utils::StrSlice path(binding.path);
    if (!path.empty() && path[0] == '+') {
        // After a:b:c the path +d means a:b:d. m_last is not changed here, so several such paths
        // in a row attach to the same node.
        addLeaf(m_last, path.sub(1), binding, paramFor(binding), path);
        return;
    }
    if (path.empty()) {
        LOG_PNC("Invalid JSON path [%.*s]", int(path.size()), path.data() ? path.data() : "");
        return;
    }
    // Every ':' separates two pieces; empty pieces count.
    std::vector<Utils::StrSlice> pieces;
    int32_t start = 0;
    // Runs one step past the last character to close the final piece; a: gives the piece a and an
    // empty one.
    for (int32_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == ':') {
            pieces.push_back(path.sub(start, i - start));
            start = i + 1;
        }
    }
    Node* node = &m_root;
    size_t n = pieces.size();
    // The last piece is the leaf, so only the pieces before it become nodes.
    for (size_t i = 0; i + 1 < n; ++i) {
        Utils::StrSlice piece = pieces[i];
        Utils::StrSlice next = pieces[i + 1];
        Utils::StrSlice name;
        char kind = '{';
        // For items:[:{:id the first round makes an array node for items. This branch then makes
        // one object node for its elements and skips the { piece, which leaves id as the leaf.
        if (is(piece, "[")) {
            name = Utils::StrSlice("", 0);
            if (is(next, "{")) {
                // Each object element of the array above; a "{" piece that is not the leaf
                // only repeats that.
                if (i + 2 < n) ++i;
            } else {
                kind = '[';
            }
        } else if (is(piece, "*") || piece.empty()) {
            name = Utils::StrSlice("", 0);
            kind = is(next, "[") ? '[' : '{';
        } else if (piece[piece.size() - 1] == '[') {
            // Empty pieces were taken by the branch above, so a last character exists. list[:x
            // gives an array node named list with the leaf x.
            name = piece.sub(0, piece.size() - 1);
            kind = '[';
        } else if (is(next, "[")) {
            // For a:[ this makes a an array node, and the same [ is then the leaf that sets its
            // open call.
            name = piece;
            kind = '[';
        } else {
            name = piece;
            if (piece[piece.size() - 1] == '{') name = piece.sub(0, piece.size() - 1);
        }
        node = child(node, name, kind);
    }
    // Set before the leaf is checked, so a rejected leaf still moves the base for later + paths.
    m_last = node;
    addLeaf(node, pieces[n - 1], binding, paramFor(binding), path);
}

void PathMap::addLeaf(Node* node, Utils::StrSlice leaf, const Binding& b, void* data, Utils::StrSlice path)
{
    using Type = Callback::Type;
    int plen = int(path.size());
    const char* ptext = path.data();
    if (is(leaf, "]") || is(leaf, "}")) {
        if (b.callback.type != Type::Close) {
            LOG_PNC("Invalid JSON path [%.*s]", plen, ptext);
        } else if (node->close) {
            LOG_PNC("JSON path [%.*s] close call already defined", plen, ptext);
        } else {
            // A close call gets the node's open-call data: its own entry's data is not kept.
            node->close = b.callback.close;
        }
        return;
    }
    if (is(leaf, "[") || is(leaf, "{") || leaf.empty()) {
        if (b.callback.type != Type::Open) {
            LOG_PNC("Invalid JSON path [%.*s]", plen, ptext);
        } else if (node->open) {
            LOG_PNC("JSON path [%.*s] open call already defined", plen, ptext);
        } else {
            node->open = b.callback.open;
            node->openData = data;
        }
        return;
    }
    if (b.callback.type != Type::Value) {
        LOG_PNC("Invalid JSON path [%.*s]", plen, ptext);
        return;
    }
    std::string_view name = is(leaf, "*") ? std::string_view() : leaf.view();
    ValueCall* last = nullptr;
    // The same name twice, the empty one ("*") too, keeps the first call.
    for (ValueCall* c = node->values; c; c = c->next) {
        if (c->name == name) {
            LOG_PNC("JSON path [%.*s] value call already exists", plen, ptext);
            return;
        }
        last = c;
    }
    auto call = std::make_unique<ValueCall>(ValueCall{nullptr, b.callback.value, data, std::string(name)});
    if (last)
        last->next = call.get();
    else
        node->values = call.get();
    // m_calls owns the call; the node's list only links to it.
    m_calls.push_back(std::move(call));
}

void PathMap::parse(const PathMap& map, void* target, Utils::StrSlice text, bool decodeEscapes)
{
    static const Utils::StrSlice kElementName("", 0);
    PathParser root(map, target);
    Parser parser(&root, &kElementName);
    parser.decodeEscapes = decodeEscapes;
    // Has to be set before parse(). The parser's constructor needs root, so root can get the
    // parser's address only afterwards.
    root.m_parser = &parser;
    parser.parse(text);
}

void PathMap::setBool(void* target, void* data, Kind kind, Utils::StrSlice value)
{
    // As in the other set functions, null leaves the field as it was. Any text but true gives
    // false, 1 included.
    if (kind != Kind::Null) field<bool>(target, data) = value.view() == "true";
}

void PathMap::setInt(void* target, void* data, Kind kind, Utils::StrSlice value)
{
    // Read as unsigned and then cast, so the bit pattern 0xFFFFFFFF is stored as -1.
    if (kind != Kind::Null) field<int32_t>(target, data) = int32_t(leadingNumber<uint32_t>(value, true));
}

void PathMap::setUInt(void* target, void* data, Kind kind, Utils::StrSlice value)
{
    if (kind != Kind::Null) field<uint32_t>(target, data) = leadingNumber<uint32_t>(value, false);
}

void PathMap::setUInt64(void* target, void* data, Kind kind, Utils::StrSlice value)
{
    if (kind != Kind::Null) field<uint64_t>(target, data) = leadingNumber<uint64_t>(value, false);
}

void PathMap::setString(void* target, void* data, Kind kind, Utils::StrSlice value)
{
    // The text is copied because the slice is valid only during the call. Numbers and bare words
    // are stored as they are written.
    if (kind != Kind::Null)
        field<std::string>(target, data).assign(value.data() ? value.data() : "", size_t(value.size()));
}

} // namespace JSON
