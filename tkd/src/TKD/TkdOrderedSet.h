#pragma once
// TKD::TkdOrderedSet<T>: an insertion-ordered set of listeners (participant pointers or listener
// objects). Adding one twice keeps one entry; removing one that is absent changes nothing. Telling
// goes over a copy, so a listener may add or remove listeners while the set is told.
// Thread: its UI thread only.
#include <algorithm>
#include <vector>

namespace TKD {

template <class T>
class TkdOrderedSet {
public:
    void add(const T& item)
    {
        if (!contains(item)) m_items.push_back(item);
    }
    void remove(const T& item)
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end()) m_items.erase(it);
    }
    bool contains(const T& item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }
    // The members in the order they were added; a copy.
    std::vector<T> snapshot() const { return m_items; }
    template <class Fn>
    void forEach(Fn fn) const
    {
        for (const T& item : snapshot()) fn(item);
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

private:
    std::vector<T> m_items;
};

} // namespace TKD
