#include "JSON/MemberOrder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace JSON {

namespace {

using Member = Object::Member;

// A tail member with its first 8 bytes as a big-endian number (zero padded), so most comparisons
// never read the key itself, and sorting moves whole members instead of gathering them after.
struct SortItem {
    uint64_t prefix;
    Member member;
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
        if (c) return c;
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

// Runs up to this size are sorted by insertion, which needs no buffer of its own.
constexpr uint32_t kInsertionSort = 24;
// Tails from this size are sorted by the bytes of their prefixes (radix), the rest by comparison.
constexpr uint32_t kRadixFrom = 256;
// Runs below this size that a radix pass left are sorted by comparison.
constexpr uint32_t kRadixRun = 48;

// Stable insertion into the head, without extra memory.
void orderInPlace(Member* m, uint32_t head, uint32_t size) noexcept
{
    for (uint32_t i = head; i < size; ++i) {
        Member x = m[i];
        uint32_t j = i;
        while (j > 0 && compareKeys(m[j - 1].name, m[j - 1].nameLength(), x.name, x.nameLength()) > 0) {
            m[j] = m[j - 1];
            --j;
        }
        m[j] = x;
    }
}

// Stable sort by less of the n items at items[0, n) or at other[0, n) (inFinal tells which
// holds them): they end up in items, the other array serving the radix passes. The prefixes'
// bytes above byte are the same in all of them.
template <class Less>
void sortItems(SortItem* items, SortItem* other, uint32_t n, unsigned byte, bool inFinal, const Less& less)
{
    // One pass per byte of the prefix, most significant first: the items into 256 runs by that
    // byte (in arrival order, so stable) in the other array, then each run on its own by the next
    // bytes. Keys that share the whole prefix are ordered by comparison.
    for (;;) {
        SortItem* cur = inFinal ? items : other;
        if (n < kRadixRun || byte == 8) {
            if (n <= kInsertionSort) {
                for (SortItem* i = cur + 1; i < cur + n; ++i) {
                    SortItem x = *i;
                    SortItem* j = i;
                    for (; j > cur && less(x, j[-1]); --j) *j = j[-1];
                    *j = x;
                }
            } else {
                std::stable_sort(cur, cur + n, less);
            }
            if (!inFinal) std::memcpy(static_cast<void*>(items), other, size_t(n) * sizeof(SortItem));
            return;
        }
        const unsigned shift = 56 - 8 * byte;
        uint32_t starts[257] = {};
        for (uint32_t i = 0; i < n; ++i) ++starts[((cur[i].prefix >> shift) & 0xFF) + 1];
        // A byte all keys share needs no pass.
        if (starts[((cur[0].prefix >> shift) & 0xFF) + 1] == n) {
            ++byte;
            continue;
        }
        for (unsigned b = 0; b < 256; ++b) starts[b + 1] += starts[b];
        uint32_t next[256];
        std::memcpy(next, starts, sizeof(next));
        SortItem* to = inFinal ? other : items;
        for (uint32_t i = 0; i < n; ++i) to[next[(cur[i].prefix >> shift) & 0xFF]++] = cur[i];
        for (unsigned b = 0; b < 256; ++b) {
            uint32_t size = starts[b + 1] - starts[b];
            if (size == 1 && inFinal)
                items[starts[b]] = other[starts[b]];
            else if (size > 1)
                sortItems(items + starts[b], other + starts[b], size, byte + 1, !inFinal, less);
        }
        return;
    }
}

} // namespace

bool orderMembers(Member* m, uint32_t head, uint32_t size) noexcept
{
    if (head >= size) return false;
    uint32_t tail = size - head;
    const Member* t = m + head;
    bool radix = tail >= kRadixFrom;
    // Large tails: the first pass runs from the members straight into the items, on the first
    // byte in which the keys' prefixes differ (the bytes above it all keys share), so the radix
    // passes after it need a buffer only as large as the largest run it left.
    unsigned byte = 8;
    uint32_t starts[257] = {};
    uint32_t largest = 0;
    if (radix) {
        uint64_t lo = ~uint64_t(0), hi = 0;
        for (uint32_t i = 0; i < tail; ++i) {
            uint64_t p = prefixOf(t[i].name, t[i].nameLength());
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        if (lo != hi) {
            byte = unsigned(__builtin_clzll(lo ^ hi)) / 8;
            for (uint32_t i = 0; i < tail; ++i)
                ++starts[((prefixOf(t[i].name, t[i].nameLength()) >> (56 - 8 * byte)) & 0xFF) + 1];
            for (unsigned b = 0; b < 256; ++b) {
                largest = std::max(largest, starts[b + 1]);
                starts[b + 1] += starts[b];
            }
        }
    }
    // The items, then the merged members when there is a head, then the radix passes' buffer.
    size_t itemBytes = size_t(tail) * sizeof(SortItem);
    size_t outBytes = head ? size_t(size) * sizeof(Member) : 0;
    auto* buf = static_cast<char*>(t_scratch.get(itemBytes + outBytes + size_t(largest) * sizeof(SortItem)));
    if (!buf) {
        orderInPlace(m, head, size);
        return true;
    }
    auto* items = reinterpret_cast<SortItem*>(buf);
    auto* tmp = reinterpret_cast<SortItem*>(buf + itemBytes + outBytes);
    bool equalKeys = false;
    auto less = [&equalKeys](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        int c = compareRest(a.member.name, a.member.nameLength(), b.member.name, b.member.nameLength());
        equalKeys |= c == 0;
        return c < 0;
    };
    // Stable: equal keys keep their arrival order.
    if (byte < 8) {
        uint32_t next[256];
        std::memcpy(next, starts, sizeof(next));
        for (uint32_t i = 0; i < tail; ++i) {
            uint64_t p = prefixOf(t[i].name, t[i].nameLength());
            items[next[(p >> (56 - 8 * byte)) & 0xFF]++] = SortItem{p, t[i]};
        }
        for (unsigned b = 0; b < 256; ++b) {
            uint32_t n = starts[b + 1] - starts[b];
            if (n > 1) sortItems(items + starts[b], tmp, n, byte + 1, true, less);
        }
    } else {
        for (uint32_t i = 0; i < tail; ++i) items[i] = SortItem{prefixOf(t[i].name, t[i].nameLength()), t[i]};
        sortItems(items, tmp, tail, 8, true, less);
    }
    if (!head) {
        for (uint32_t i = 0; i < tail; ++i) m[i] = items[i].member;
        t_scratch.trim();
        return equalKeys;
    }
    // Merge with the head; on equal keys the head member arrived first.
    auto* out = reinterpret_cast<Member*>(buf + itemBytes);
    uint32_t h = 0, k = 0, o = 0;
    uint64_t headPrefix = prefixOf(m[0].name, m[0].nameLength());
    while (h < head && k < tail) {
        const SortItem& t = items[k];
        bool tailFirst = t.prefix < headPrefix;
        if (t.prefix == headPrefix) {
            int c = compareRest(t.member.name, t.member.nameLength(), m[h].name, m[h].nameLength());
            equalKeys |= c == 0;
            tailFirst = c < 0;
        }
        if (tailFirst) {
            out[o++] = items[k++].member;
        } else {
            out[o++] = m[h++];
            if (h < head) headPrefix = prefixOf(m[h].name, m[h].nameLength());
        }
    }
    while (h < head) out[o++] = m[h++];
    while (k < tail) out[o++] = items[k++].member;
    std::memcpy(static_cast<void*>(m), out, size_t(size) * sizeof(Member));
    t_scratch.trim();
    return equalKeys;
}

} // namespace JSON
