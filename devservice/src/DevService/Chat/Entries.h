#pragma once
// DevService::Chat::Entries: key/value entries written into a byte text, for answers whose packet
// class has no writer for a type (signed 64-bit values) or whose entries are cut into several
// packets. Each writer appends one entry; group() and end() open and close a group.
#include <cstdint>
#include <cstring>
#include <string>

namespace DevService::Chat {

class Entries {
public:
    Entries& u32(uint32_t id, uint32_t v) { return key(id, 3).le(v); }
    Entries& s32(uint32_t id, int32_t v) { return key(id, 4).le(static_cast<uint32_t>(v)); }
    Entries& u64(uint32_t id, uint64_t v) { return key(id, 5).le(v); }
    Entries& s64(uint32_t id, int64_t v) { return key(id, 8).le(static_cast<uint64_t>(v)); }
    Entries& str(uint32_t id, const std::string& s)
    {
        if (s.size() <= 254) {
            key(id, 1);
            m_bytes.push_back(static_cast<char>(s.size()));
        } else {
            key(id, 2).le(static_cast<uint32_t>(s.size()));
        }
        m_bytes += s;
        return *this;
    }
    // Only when not empty.
    Entries& text(uint32_t id, const std::string& s) { return s.empty() ? *this : str(id, s); }
    Entries& group(uint32_t id) { return key(id, 0); }
    Entries& end() { return key(0, 0); }
    Entries& raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    const std::string& bytes() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }

private:
    Entries& key(uint32_t id, uint32_t type) { return le((id & 0xFFFFFF) | type << 24); }
    template <class T>
    Entries& le(T v)
    {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        m_bytes.append(b, sizeof(T));
        return *this;
    }

    std::string m_bytes;
};

} // namespace DevService::Chat
