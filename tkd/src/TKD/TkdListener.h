#pragma once
// TKD::TkdListener: a listener object holding one callback without arguments, made by a model's
// createListener and kept by the caller to remove it later; an empty callback is skipped.
#include "TKD/TkdOrderedSet.h"

#include <functional>
#include <memory>

namespace TKD {

class TkdListener {
public:
    explicit TkdListener(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void tell() const
    {
        if (m_fn) m_fn();
    }

private:
    std::function<void()> m_fn;
};

using TkdListenerPtr = std::shared_ptr<TkdListener>;

// A change notifier's listener set.
class TkdListeners {
public:
    TkdListenerPtr create(std::function<void()> fn)
    {
        auto l = std::make_shared<TkdListener>(std::move(fn));
        m_set.add(l);
        return l;
    }
    void remove(const TkdListenerPtr& l)
    {
        if (l) m_set.remove(l);
    }
    void tell() const
    {
        m_set.forEach([](const TkdListenerPtr& l) { l->tell(); });
    }

private:
    TkdOrderedSet<TkdListenerPtr> m_set;
};

} // namespace TKD
