#pragma once
// Utils::LinkedMap<K, V>: a map by key whose items are also kept in insertion order, newest at the
// head, oldest at the tail. Serves as a bounded cache (drop the tail) and as a FIFO queue with
// look-up by key (take the tail). Not locked.
#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace Utils {

template <class K, class V>
class LinkedMap {
public:
    using Item = std::pair<K, V>;

    // Puts a new item at the head; false (and nothing changes) when the key is present.
    bool pushHead(const K& key, V value)
    {
        if (m_index.count(key)) return false;
        m_items.emplace_front(key, std::move(value));
        m_index.emplace(key, m_items.begin());
        return true;
    }
    V* find(const K& key)
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->second;
    }
    bool contains(const K& key) const { return m_index.count(key) != 0; }
    // Takes the item out wherever it is; false when absent.
    bool erase(const K& key, V* out = nullptr)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        if (out) *out = std::move(it->second->second);
        m_items.erase(it->second);
        m_index.erase(it);
        return true;
    }
    // Takes the oldest item out; false when empty.
    bool popTail(Item& out)
    {
        if (m_items.empty()) return false;
        out = std::move(m_items.back());
        m_index.erase(out.first);
        m_items.pop_back();
        return true;
    }
    void clear()
    {
        m_index.clear();
        m_items.clear();
    }

    size_t size() const noexcept { return m_items.size(); }
    bool empty() const noexcept { return m_items.empty(); }
    // Newest first.
    typename std::list<Item>::const_iterator begin() const { return m_items.begin(); }
    typename std::list<Item>::const_iterator end() const { return m_items.end(); }

private:
    std::list<Item> m_items;
    std::map<K, typename std::list<Item>::iterator> m_index;
};

} // namespace Utils
