#pragma once
// Channel::Value: one value of the method channel's tagged codec: null, bool, int32, int64,
// double, UTF-8 string, bytes, list or map (keys are values too, in the order sent). A plain
// value type; copies are deep.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Channel {

class Value;
struct MapEntry;

struct Bytes {
    std::vector<uint8_t> data;
    bool operator==(const Bytes&) const = default;
};
using List = std::vector<Value>;
using Map = std::vector<MapEntry>;

class Value {
public:
    // The order of the alternatives is the order of Type.
    enum class Type : uint8_t { Null, Bool, Int32, Int64, Double, String, Bytes, List, Map };
    using Data = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, Bytes, List, Map>;

    // Defined below MapEntry: the variant needs every alternative complete.
    Value();
    Value(bool b);
    Value(int32_t i);
    Value(int64_t i);
    Value(double d);
    Value(std::string s);
    Value(const char* s);
    Value(Bytes b);
    Value(List l);
    Value(Map m);

    Type type() const { return static_cast<Type>(data.index()); }
    bool isNull() const { return type() == Type::Null; }
    template <class T>
    const T* get() const
    {
        return std::get_if<T>(&data);
    }
    template <class T>
    T* get()
    {
        return std::get_if<T>(&data);
    }
    // The value of the map entry whose key is the string key; null when this is no map or the
    // key is missing.
    const Value* find(const std::string& key) const;

    bool operator==(const Value& other) const;

    Data data;
};

struct MapEntry {
    Value key;
    Value value;
    bool operator==(const MapEntry&) const = default;
};

inline Value::Value() = default;
inline Value::Value(bool b) : data(b) {}
inline Value::Value(int32_t i) : data(i) {}
inline Value::Value(int64_t i) : data(i) {}
inline Value::Value(double d) : data(d) {}
inline Value::Value(std::string s) : data(std::move(s)) {}
inline Value::Value(const char* s) : data(std::string(s)) {}
inline Value::Value(Bytes b) : data(std::move(b)) {}
inline Value::Value(List l) : data(std::move(l)) {}
inline Value::Value(Map m) : data(std::move(m)) {}

inline const Value* Value::find(const std::string& key) const
{
    const Map* m = get<Map>();
    if (!m) return nullptr;
    for (const MapEntry& e : *m)
        if (const std::string* k = e.key.get<std::string>(); k && *k == key) return &e.value;
    return nullptr;
}

inline bool Value::operator==(const Value& other) const
{
    return data == other.data;
}

} // namespace Channel
