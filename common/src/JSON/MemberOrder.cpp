#include "JSON/MemberOrder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace JSON {

namespace {

using Member = Object::Member;

// A tail member's sort key: its first 8 bytes as a big-endian number (zero padded), so most
// comparisons never read the key itself.
struct SortKey {
    uint64_t prefix;
    uint32_t length;
    uint32_t index;
};

inline uint64_t prefixOf(const char* p, uint32_t n) noexcept
{
    uint64_t v = 0;
    std::memcpy(&v, p, n < 8 ? n : 8);
    return __builtin_bswap64(v);
}

// Equal prefixes: the keys differ only past byte 8, or only in length.
inline int compareRest(const char* a, uint32_t an, const char* b, uint32_t bn) noexcept
{
    if (an > 8 && bn > 8) {
        int c = std::memcmp(a + 8, b + 8, std::min(an, bn) - 8);
        if (c)
            return c;
    }
    return an < bn ? -1 : (an > bn ? 1 : 0);
}

// Keeps its buffer for the next sorts on this thread unless it grew large.
struct Scratch {
    static constexpr size_t kKeep = size_t(1) << 20;
    void* data = nullptr;
    size_t size = 0;
    ~Scratch() { std::free(data); }
    void* get(size_t n) noexcept
    {
        if (n > size) {
            std::free(data);
            data = std::malloc(n);
            size = data ? n : 0;
        }
        return data;
    }
    void trim() noexcept
    {
        if (size > kKeep) {
            std::free(data);
            data = nullptr;
            size = 0;
        }
    }
};
thread_local Scratch t_scratch;

// Stable insertion into the head, without extra memory.
void orderInPlace(Member* m, uint32_t head, uint32_t size) noexcept
{
    for (uint32_t i = head; i < size; ++i) {
        Member x = m[i];
        uint32_t j = i;
        while (j > 0 && compareKeys(m[j - 1].name, m[j - 1].nameLength, x.name, x.nameLength) > 0) {
            m[j] = m[j - 1];
            --j;
        }
        m[j] = x;
    }
}

} // namespace

int compareKeys(const char* a, uint32_t an, const char* b, uint32_t bn) noexcept
{
    uint32_t n = an < bn ? an : bn;
    if (n) {
        // Most keys differ in their first byte.
        if (a[0] != b[0])
            return uint8_t(a[0]) < uint8_t(b[0]) ? -1 : 1;
        int c = std::memcmp(a, b, n);
        if (c)
            return c;
    }
    return an < bn ? -1 : (an > bn ? 1 : 0);
}

void orderMembers(Member* m, uint32_t head, uint32_t size) noexcept
{
    if (head >= size)
        return;
    uint32_t tail = size - head;
    size_t keysBytes = size_t(tail) * sizeof(SortKey);
    auto* buf = static_cast<char*>(t_scratch.get(keysBytes + size_t(size) * sizeof(Member)));
    if (!buf) {
        orderInPlace(m, head, size);
        return;
    }
    auto* keys = reinterpret_cast<SortKey*>(buf);
    auto* out = reinterpret_cast<Member*>(buf + keysBytes);
    for (uint32_t i = 0; i < tail; ++i) {
        const Member& t = m[head + i];
        keys[i] = SortKey{prefixOf(t.name, t.nameLength), t.nameLength, head + i};
    }
    std::sort(keys, keys + tail, [m](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        int c = compareRest(m[a.index].name, a.length, m[b.index].name, b.length);
        return c ? c < 0 : a.index < b.index;
    });
    // Merge with the head; on equal keys the head member arrived first.
    uint32_t h = 0, k = 0, o = 0;
    uint64_t headPrefix = head ? prefixOf(m[0].name, m[0].nameLength) : 0;
    while (h < head && k < tail) {
        const SortKey& t = keys[k];
        bool tailFirst = t.prefix != headPrefix
                             ? t.prefix < headPrefix
                             : compareRest(m[t.index].name, t.length, m[h].name, m[h].nameLength) < 0;
        if (tailFirst) {
            out[o++] = m[t.index];
            ++k;
        } else {
            out[o++] = m[h++];
            if (h < head)
                headPrefix = prefixOf(m[h].name, m[h].nameLength);
        }
    }
    while (h < head)
        out[o++] = m[h++];
    while (k < tail)
        out[o++] = m[keys[k++].index];
    std::memcpy(static_cast<void*>(m), out, size_t(size) * sizeof(Member));
    t_scratch.trim();
}

} // namespace JSON
