#pragma once
// TKD::Zaz::ZazOrderedSet<T>: the chat models' insertion-ordered listener sets. Adding a member
// twice keeps one entry, removing an absent one changes nothing; telling goes over a copy, so a
// listener may add or remove members while the set is told. Thread: its UI thread only.
#include <algorithm>
#include <vector>

namespace TKD::Zaz {

template <class T>
class ZazOrderedSet {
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
    template <class Fn>
    void forEach(Fn fn) const
    {
        const std::vector<T> copy = m_items;
        for (const T& item : copy)
            if (contains(item)) fn(item);
    }
    size_t size() const { return m_items.size(); }

private:
    std::vector<T> m_items;
};

} // namespace TKD::Zaz
