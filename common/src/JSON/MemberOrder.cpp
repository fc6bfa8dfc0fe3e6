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

// Tails up to this size are sorted by insertion, which needs no buffer of its own.
constexpr uint32_t kInsertionSort = 24;
// Tails from this size are spread into buckets first.
constexpr uint32_t kSpreadFrom = 4096;
constexpr unsigned kBucketBits = 11;
constexpr uint32_t kBuckets = 1u << kBucketBits;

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

bool orderMembers(Member* m, uint32_t head, uint32_t size) noexcept
{
    if (head >= size)
        return false;
    uint32_t tail = size - head;
    size_t itemBytes = size_t(tail) * sizeof(SortItem);
    bool spread = tail >= kSpreadFrom;
    // The prefixes alone first when the tail is spread into buckets, then the items, then the
    // merged members when there is a head.
    size_t prefixBytes = spread ? size_t(tail) * sizeof(uint64_t) : 0;
    auto* buf = static_cast<char*>(
        t_scratch.get(prefixBytes + itemBytes + (head ? size_t(size) * sizeof(Member) : 0)));
    if (!buf) {
        orderInPlace(m, head, size);
        return true;
    }
    auto* prefixes = reinterpret_cast<uint64_t*>(buf);
    auto* items = reinterpret_cast<SortItem*>(buf + prefixBytes);
    uint64_t lo = ~uint64_t(0), hi = 0;
    for (uint32_t i = 0; i < tail && spread; ++i) {
        prefixes[i] = prefixOf(m[head + i].name, m[head + i].nameLength);
        lo = std::min(lo, prefixes[i]);
        hi = std::max(hi, prefixes[i]);
    }
    bool equalKeys = false;
    auto less = [&equalKeys](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        int c = compareRest(a.member.name, a.member.nameLength, b.member.name, b.member.nameLength);
        equalKeys |= c == 0;
        return c < 0;
    };
    // Stable: equal keys keep their arrival order.
    auto sortRange = [&less](SortItem* first, SortItem* last) {
        if (last - first <= kInsertionSort) {
            for (SortItem* i = first + 1; i < last; ++i) {
                SortItem x = *i;
                SortItem* j = i;
                for (; j > first && less(x, j[-1]); --j)
                    *j = j[-1];
                *j = x;
            }
        } else {
            std::stable_sort(first, last, less);
        }
    };
    if (spread && lo != hi) {
        // Large tails: first into buckets by the prefix bits after those all keys share (a
        // stable counting pass), then each bucket on its own, in cache.
        unsigned shift = unsigned(__builtin_clzll(lo ^ hi));
        auto bucketOf = [shift](uint64_t p) { return uint32_t((p << shift) >> (64 - kBucketBits)); };
        uint32_t starts[kBuckets + 1] = {};
        for (uint32_t i = 0; i < tail; ++i)
            ++starts[bucketOf(prefixes[i]) + 1];
        for (uint32_t b = 0; b < kBuckets; ++b)
            starts[b + 1] += starts[b];
        uint32_t next[kBuckets];
        std::memcpy(next, starts, sizeof(next));
        for (uint32_t i = 0; i < tail; ++i)
            items[next[bucketOf(prefixes[i])]++] = SortItem{prefixes[i], m[head + i]};
        for (uint32_t b = 0; b < kBuckets; ++b)
            sortRange(items + starts[b], items + starts[b + 1]);
    } else {
        for (uint32_t i = 0; i < tail; ++i) {
            const Member& t = m[head + i];
            items[i] = SortItem{spread ? prefixes[i] : prefixOf(t.name, t.nameLength), t};
        }
        sortRange(items, items + tail);
    }
    if (!head) {
        for (uint32_t i = 0; i < tail; ++i)
            m[i] = items[i].member;
        t_scratch.trim();
        return equalKeys;
    }
    // Merge with the head; on equal keys the head member arrived first.
    auto* out = reinterpret_cast<Member*>(buf + prefixBytes + itemBytes);
    uint32_t h = 0, k = 0, o = 0;
    uint64_t headPrefix = prefixOf(m[0].name, m[0].nameLength);
    while (h < head && k < tail) {
        const SortItem& t = items[k];
        bool tailFirst = t.prefix < headPrefix;
        if (t.prefix == headPrefix) {
            int c = compareRest(t.member.name, t.member.nameLength, m[h].name, m[h].nameLength);
            equalKeys |= c == 0;
            tailFirst = c < 0;
        }
        if (tailFirst) {
            out[o++] = items[k++].member;
        } else {
            out[o++] = m[h++];
            if (h < head)
                headPrefix = prefixOf(m[h].name, m[h].nameLength);
        }
    }
    while (h < head)
        out[o++] = m[h++];
    while (k < tail)
        out[o++] = items[k++].member;
    std::memcpy(static_cast<void*>(m), out, size_t(size) * sizeof(Member));
    t_scratch.trim();
    return equalKeys;
}

} // namespace JSON
