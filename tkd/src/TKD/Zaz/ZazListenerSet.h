#pragma once
// TKD::Zaz::ZazListenerSet<T>: an insertion-ordered set of listeners (shared listener objects or
// participant pointers). Adding one that is there, or removing one that is not, changes nothing;
// forEach tells a copy, so a listener may add or remove listeners while being told.
// Thread: its UI thread only.
#include <algorithm>
#include <utility>
#include <vector>

namespace TKD::Zaz {

template <class T>
class ZazListenerSet {
public:
    void add(T item)
    {
        if (!item || contains(item)) return;
        m_items.push_back(std::move(item));
    }
    void remove(const T& item)
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end()) m_items.erase(it);
    }
    bool contains(const T& item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }
    size_t size() const { return m_items.size(); }

    // Calls fn on each listener in order of adding; one removed meanwhile is skipped.
    template <class Fn>
    void forEach(Fn fn) const
    {
        const std::vector<T> copy = m_items;
        for (const T& item : copy)
            if (contains(item)) fn(item);
    }

private:
    std::vector<T> m_items;
};

} // namespace TKD::Zaz
