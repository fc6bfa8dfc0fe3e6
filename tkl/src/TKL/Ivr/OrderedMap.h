/*
 * Keeps key and value pairs in a vector and finds them by linear search, which suits the few
 * entries of a call flow and preserves their order. Keys stay unique as long as entries are added
 * through put().
 */
#pragma once
// TKL::Ivr::OrderedMap: a small insertion-ordered map of the call-flow records. Putting an existing
// key replaces its value in place; a new key goes last. Copies are deep.
#include <algorithm>
#include <utility>
#include <vector>

namespace TKL::Ivr {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    const V* find(const K& key) const
    {
        auto it = locate(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    // The pointer leads into the vector: adding a new key or removing an entry can make it
    // invalid.
    V* find(const K& key)
    {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    V& put(const K& key, V value)
    {
        // Replacing assigns to the existing value, so the entry keeps its place and pointers to it
        // stay valid.
        if (V* v = find(key)) return *v = std::move(value);
        return m_entries.emplace_back(key, std::move(value)).second;
    }
    bool remove(const K& key)
    {
        auto it = locate(key);
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    // Meant for changing values in place; a changed key is not checked against the others.
    std::vector<Entry>& entries() { return m_entries; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // Order counts: the same pairs put in a different order compare unequal.
    bool operator==(const OrderedMap&) const = default;

private:
    typename std::vector<Entry>::const_iterator locate(const K& key) const
    {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> m_entries;
};

} // namespace TKL::Ivr
