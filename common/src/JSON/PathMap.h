#pragma once
// JSON::PathMap: binds paths of a JSON document to actions (store a scalar into a field of a
// record, call a function where an object or array begins or ends, hand a nested object to
// another map) and fills a record straight from the streaming reader with them. Built once
// (typically as a function-local static) and read-only afterwards, so parses on several threads
// may share it; the record belongs to the parsing thread.
//
//   static const JSON::PathMap map{
//       {"retcode", &JSON::PathMap::setInt, offsetof(Reply, retcode)},
//       {"session:id", &JSON::PathMap::setString, offsetof(Reply, sessionId)},
//       {"channels[:*", &onChannel},        // each element of the array channels
//       {"widgets:[:{", &onWidget},         // each object element of widgets (open call)
//   };
//   JSON::PathMap::parse(map, &reply, text, true);
#include "JSON/Kind.h"
#include "Utils/StrSlice.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace JSON {

class PathMap {
public:
    // A scalar: target is the record, data the binding's data (a field's byte offset for the
    // setters below; for a binding with the empty name, a pointer to the member name's slice).
    using ValueCallback = void (*)(void* target, void* data, Kind kind, Utils::StrSlice value);
    // An object or array begins: dataOrSlot is the binding's data when it has some, else a
    // Parser::Listener** slot holding the current path parser; storing another listener there
    // (SubPathParser::create) hands it the object or array. name is the member name.
    using OpenCallback = void (*)(void* target, void* dataOrSlot, const Utils::StrSlice* name);
    // An object or array ends: the binding's data when set, else the current path parser.
    using CloseCallback = void (*)(void* target, void* dataOrListener);

    // Parameter records the map owns, passed as the data of the bindings made by withText,
    // withPairText and withPair.
    struct TextParam {
        const char* text;
        uint32_t length;
        int64_t value;
    };
    struct PairTextParam {
        const char* text;
        uint32_t length;
        int64_t b;
        int64_t a;
    };
    struct PairParam {
        int64_t b;
        int64_t a;
    };

    // One of the three callback kinds.
    struct Callback {
        enum class Type : uint8_t { Value, Open, Close };
        Callback(ValueCallback f) noexcept : type(Type::Value), value(f) {}
        Callback(OpenCallback f) noexcept : type(Type::Open), open(f) {}
        Callback(CloseCallback f) noexcept : type(Type::Close), close(f) {}
        Type type;
        union {
            ValueCallback value;
            OpenCallback open;
            CloseCallback close;
        };
    };

    // One entry of the map's list: a path, its callback and the callback's data.
    struct Binding {
        Binding(const char* path, Callback callback, void* data = nullptr) noexcept
            : path(path), callback(callback), data(data)
        {}
        // data is a field's byte offset in the record.
        template <typename Offset, typename = std::enable_if_t<std::is_integral_v<Offset>>>
        Binding(const char* path, Callback callback, Offset fieldOffset) noexcept
            : path(path), callback(callback), data(reinterpret_cast<void*>(static_cast<uintptr_t>(fieldOffset)))
        {}

        // The data becomes a TextParam {text, its length, value}.
        static Binding withText(const char* path, Callback callback, int64_t value, const char* text);
        // The data becomes a PairTextParam {text, its length, b, a}.
        static Binding withPairText(const char* path, Callback callback, int64_t a, int64_t b, const char* text);
        // The data becomes a PairParam {b, a}.
        static Binding withPair(const char* path, Callback callback, int64_t a, int64_t b);

        enum class Param : uint8_t { None, Text, PairText, Pair };
        const char* path;
        Callback callback;
        void* data;
        Param param = Param::None;
        const char* text = nullptr;
        int64_t a = 0;
        int64_t b = 0;
    };

    struct ValueCall {
        ValueCall* next;
        ValueCallback callback;
        void* data;
        std::string name; // empty matches any name
    };

    // One object ('{') or array ('[') of the document's shape.
    struct Node {
        Node* parent = nullptr;
        ValueCall* values = nullptr;
        Node* firstChild = nullptr;
        Node* nextSibling = nullptr;
        CloseCallback close = nullptr;
        OpenCallback open = nullptr;
        void* openData = nullptr;
        std::string name; // empty matches any name
        char kind = '{';
    };

    PathMap(std::initializer_list<Binding> bindings);
    PathMap(const Binding* bindings, size_t count);
    PathMap(const PathMap&) = delete;
    PathMap& operator=(const PathMap&) = delete;
    ~PathMap();

    // Parses text through the map into target. Throws Exception on malformed text; fields
    // filled before the error stay filled.
    static void parse(const PathMap& map, void* target, Utils::StrSlice text, bool decodeEscapes);

    const Node& root() const noexcept { return m_root; }

    // Field setters (data = the field's byte offset). A null value leaves the field unchanged.
    // bool: true exactly for the text "true".
    static void setBool(void* target, void* data, Kind kind, Utils::StrSlice value);
    // int32_t: an optional '-' and the leading decimal digits, stopping at the first other byte.
    static void setInt(void* target, void* data, Kind kind, Utils::StrSlice value);
    // uint32_t, uint64_t: the leading decimal digits.
    static void setUInt(void* target, void* data, Kind kind, Utils::StrSlice value);
    static void setUInt64(void* target, void* data, Kind kind, Utils::StrSlice value);
    // std::string: the text.
    static void setString(void* target, void* data, Kind kind, Utils::StrSlice value);

private:
    void add(const Binding& binding);
    void addLeaf(Node* node, Utils::StrSlice leaf, const Binding& binding, void* data, Utils::StrSlice path);
    Node* child(Node* parent, Utils::StrSlice name, char kind);
    void* paramFor(const Binding& binding);

    Node m_root;
    Node* m_last = &m_root;
    std::vector<std::unique_ptr<Node>> m_nodes;
    std::vector<std::unique_ptr<ValueCall>> m_calls;
    std::deque<TextParam> m_textParams;
    std::deque<PairTextParam> m_pairTextParams;
    std::deque<PairParam> m_pairParams;
};

} // namespace JSON
