/*
 * Turns channel values, calls and replies into bytes and back. Encoding appends to one growing
 * buffer, and appendValue() recurses through lists and maps. Decoding moves a Reader over the
 * caller's bytes, and its value() recurses the same way. A failed read returns false up through
 * the levels, and the decode functions turn it into nullopt, as they do when bytes remain after
 * the last value.
 */
#include "Channel/Codec.h"

#include <bit>
#include <cstring>

namespace Channel::Codec {

namespace {

// Seven bits go into each byte, the low group first, and the high bit says that more follow: 300
// gives AC 02. The do loop runs once even for 0, which must still take one byte.
void appendLength(Message& out, size_t n)
{
    uint64_t v = n;
    do {
        uint8_t b = v & 0x7F;
        v >>= 7;
        out.push_back(v ? b | 0x80 : b);
    } while (v);
}

// T is four or eight bytes wide, or the bit_cast does not compile. Shifting the unsigned bits
// gives the same byte order on every machine: int32_t -2 goes out as FE FF FF FF.
template <class T>
void appendLE(Message& out, T v)
{
    uint64_t u;
    if constexpr (sizeof(T) == 8)
        u = std::bit_cast<uint64_t>(v);
    else
        u = std::bit_cast<uint32_t>(v);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void appendText(Message& out, uint8_t tag, const uint8_t* p, size_t n)
{
    out.push_back(tag);
    appendLength(out, n);
    out.insert(out.end(), p, p + n);
}

// Reads values from a byte range; every read fails cleanly at the end of the input.
class Reader {
public:
    // Borrows the bytes without a copy, so they must outlive the reader.
    explicit Reader(std::span<const uint8_t> in) : m_p(in.data()), m_end(in.data() + in.size()) {}

    bool atEnd() const { return m_p == m_end; }
    size_t left() const { return static_cast<size_t>(m_end - m_p); }

    bool byte(uint8_t& b)
    {
        if (atEnd()) return false;
        b = *m_p++;
        return true;
    }

    bool length(uint32_t& n)
    {
        uint64_t v = 0;
        // Five groups can carry 35 bits, hence the 64-bit sum and the limit check after the last
        // group. FF FF FF FF 07 gives 0x7FFFFFFF and passes; with 08 at the end it is 0x8FFFFFFF
        // and fails. A fifth byte that still has its high bit set leaves the loop and fails too.
        for (int i = 0; i < 5; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                if (v > kMaxLength) return false;
                n = static_cast<uint32_t>(v);
                return true;
            }
        }
        return false;
    }

    template <class U>
    bool fixed(U& u)
    {
        if (left() < sizeof(U)) return false;
        u = 0;
        // The cast comes before the shift: a byte promoted to int could not be shifted by the 32
        // to 56 bits that the upper half of a uint64_t needs.
        for (size_t i = 0; i < sizeof(U); ++i) u |= static_cast<U>(m_p[i]) << (8 * i);
        m_p += sizeof(U);
        return true;
    }

    // On success p points into the input, so the caller copies what it wants to keep. Comparing n
    // with left() first avoids forming a pointer past the end.
    bool span(uint32_t n, const uint8_t*& p)
    {
        if (left() < n) return false;
        p = m_p;
        m_p += n;
        return true;
    }

    // out is assigned only after the whole value was read, so a failure leaves it as it was.
    bool value(Value& out, uint32_t depth)
    {
        uint8_t tag;
        if (!byte(tag)) return false;
        switch (tag) {
        case TagNull: out = Value(); return true;
        case TagFalse: out = Value(false); return true;
        case TagTrue: out = Value(true); return true;
        case TagInt32: {
            uint32_t u;
            if (!fixed(u)) return false;
            out = Value(static_cast<int32_t>(u));
            return true;
        }
        case TagInt64: {
            uint64_t u;
            if (!fixed(u)) return false;
            out = Value(static_cast<int64_t>(u));
            return true;
        }
        case TagDouble: {
            uint64_t u;
            if (!fixed(u)) return false;
            out = Value(std::bit_cast<double>(u));
            return true;
        }
        case TagString:
        case TagBytes: {
            uint32_t n;
            const uint8_t* p;
            if (!length(n) || !span(n, p)) return false;
            if (tag == TagString)
                out = Value(std::string(reinterpret_cast<const char*>(p), n));
            else
                out = Value(Bytes{std::vector<uint8_t>(p, p + n)});
            return true;
        }
        case TagList:
        case TagMap: {
            uint32_t n;
            // The outermost container has depth 0, so 64 may nest and a 65th is refused. This
            // bounds the recursion whatever the input holds.
            if (depth >= kMaxDepth || !length(n)) return false;
            // Each element takes one byte at least, each entry two: a count past the bytes
            // left is refused before anything is reserved.
            const uint64_t perItem = tag == TagList ? 1 : 2;
            // The product is 64 bits wide and cannot wrap. A map count of 3 with 5 bytes left
            // needs 6 and fails here.
            if (n * perItem > left()) return false;
            if (tag == TagList) {
                // Creates n null values, which the loop then fills in place.
                List list(n);
                for (Value& v : list)
                    if (!value(v, depth + 1)) return false;
                out = Value(std::move(list));
            } else {
                Map map(n);
                for (MapEntry& e : map)
                    if (!value(e.key, depth + 1) || !value(e.value, depth + 1)) return false;
                out = Value(std::move(map));
            }
            return true;
        }
        default: return false;
        }
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

} // namespace

// type() is the index of the alternative held, so in each case get() of the matching type is not
// null and may be dereferenced.
void appendValue(Message& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null: out.push_back(TagNull); break;
    case Value::Type::Bool: out.push_back(*v.get<bool>() ? TagTrue : TagFalse); break;
    case Value::Type::Int32:
        out.push_back(TagInt32);
        appendLE(out, *v.get<int32_t>());
        break;
    case Value::Type::Int64:
        out.push_back(TagInt64);
        appendLE(out, *v.get<int64_t>());
        break;
    case Value::Type::Double:
        out.push_back(TagDouble);
        appendLE(out, *v.get<double>());
        break;
    case Value::Type::String: {
        const std::string& s = *v.get<std::string>();
        appendText(out, TagString, reinterpret_cast<const uint8_t*>(s.data()), s.size());
        break;
    }
    case Value::Type::Bytes: {
        const auto& b = v.get<Bytes>()->data;
        appendText(out, TagBytes, b.data(), b.size());
        break;
    }
    case Value::Type::List: {
        const List& l = *v.get<List>();
        out.push_back(TagList);
        appendLength(out, l.size());
        for (const Value& e : l) appendValue(out, e);
        break;
    }
    case Value::Type::Map: {
        const Map& m = *v.get<Map>();
        out.push_back(TagMap);
        appendLength(out, m.size());
        // Entries keep their stored order, and equal keys are all written.
        for (const MapEntry& e : m) {
            appendValue(out, e.key);
            appendValue(out, e.value);
        }
        break;
    }
    }
}

Message encodeValue(const Value& v)
{
    Message out;
    appendValue(out, v);
    return out;
}

// Null arguments still take their one byte, because decodeCall() reads two values: method "hi"
// without arguments is 06 02 68 69 00.
Message encodeCall(const MethodCall& call)
{
    Message out;
    appendValue(out, Value(call.method));
    appendValue(out, call.args);
    return out;
}

Message encodeReply(const Reply& reply)
{
    Message out;
    switch (reply.kind) {
    // Leaves out empty, which decodeReply() reads as not implemented.
    case Reply::Kind::NotImplemented: break;
    case Reply::Kind::Success:
        out.push_back(ReplySuccess);
        appendValue(out, reply.value);
        break;
    case Reply::Kind::Error:
        out.push_back(ReplyError);
        appendValue(out, Value(reply.code));
        // An empty message travels as null; decodeReply() leaves the message empty for it, so both
        // forms read back alike.
        appendValue(out, reply.message.empty() ? Value() : Value(reply.message));
        appendValue(out, reply.details);
        break;
    }
    return out;
}

std::optional<Value> decodeValue(std::span<const uint8_t> in)
{
    Reader r(in);
    Value v;
    if (!r.value(v, 0) || !r.atEnd()) return std::nullopt;
    return v;
}

std::optional<MethodCall> decodeCall(std::span<const uint8_t> in)
{
    Reader r(in);
    Value name;
    MethodCall call;
    // The order counts: the name is known to be a string before it is dereferenced below, and
    // atEnd() means something only after both values were read.
    if (!r.value(name, 0) || !name.get<std::string>() || !r.value(call.args, 0) || !r.atEnd()) return std::nullopt;
    call.method = std::move(*name.get<std::string>());
    return call;
}

std::optional<Reply> decodeReply(std::span<const uint8_t> in)
{
    Reader r(in);
    // Past this check there is at least one byte, so the tag read that follows cannot fail.
    if (r.atEnd()) return Reply::notImplemented();
    uint8_t tag = 0;
    (void)r.byte(tag);
    Reply reply;
    if (tag == ReplySuccess) {
        reply.kind = Reply::Kind::Success;
        if (!r.value(reply.value, 0)) return std::nullopt;
    } else if (tag == ReplyError) {
        reply.kind = Reply::Kind::Error;
        Value code, message;
        if (!r.value(code, 0) || !code.get<std::string>() || !r.value(message, 0) || !r.value(reply.details, 0))
            return std::nullopt;
        // Null and string are the only types accepted for the message; any other fails the whole
        // reply.
        if (!message.isNull() && !message.get<std::string>()) return std::nullopt;
        reply.code = std::move(*code.get<std::string>());
        if (message.get<std::string>()) reply.message = std::move(*message.get<std::string>());
    } else {
        return std::nullopt;
    }
    if (!r.atEnd()) return std::nullopt;
    return reply;
}

} // namespace Channel::Codec
