#pragma once
// TKD::ListenerObject / ListenerObjects: listener objects made from one callback, kept by the
// caller to remove them again, told in the order they were added. Adding one twice or removing
// one that is absent changes nothing; a listener added or removed while the set is told takes
// effect from the next event. Thread: its UI thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace TKD {

template <class... A>
class ListenerObject {
public:
    explicit ListenerObject(std::function<void(A...)> callback) : m_callback(std::move(callback)) {}
    void tell(A... args) const
    {
        if (m_callback) m_callback(args...);
    }

private:
    std::function<void(A...)> m_callback;
};

template <class... A>
class ListenerObjects {
public:
    using Listener = ListenerObject<A...>;

    std::shared_ptr<Listener> create(std::function<void(A...)> callback)
    {
        auto listener = std::make_shared<Listener>(std::move(callback));
        m_list.push_back(listener);
        return listener;
    }
    void add(const std::shared_ptr<Listener>& listener)
    {
        if (listener && std::find(m_list.begin(), m_list.end(), listener) == m_list.end()) m_list.push_back(listener);
    }
    void remove(const std::shared_ptr<Listener>& listener)
    {
        if (!listener) return;
        m_list.erase(std::remove(m_list.begin(), m_list.end(), listener), m_list.end());
    }
    void notify(A... args) const
    {
        const auto copy = m_list;
        for (const auto& l : copy) l->tell(args...);
    }
    size_t size() const { return m_list.size(); }

private:
    std::vector<std::shared_ptr<Listener>> m_list;
};

} // namespace TKD
