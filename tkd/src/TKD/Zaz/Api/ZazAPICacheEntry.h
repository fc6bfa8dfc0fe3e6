#pragma once
// TKD::Zaz::Api::ZazAPICacheEntry: a shared result of the client API requests, by key: the last
// completed request (the value) with the time it arrived, and the request that runs or failed
// last (pending). Listeners hear of each outcome of the pending request. Lives as long as the
// window's UI.
#include "TKD/ListenerObjects.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace TKD::Zaz::Api {

class ZazAPIRequest;

class ZazAPICacheEntry {
public:
    using Listener = ListenerObject<>;

    explicit ZazAPICacheEntry(QString key) : m_key(std::move(key)) {}

    const QString& key() const { return m_key; }
    // Application time in whole seconds when the value arrived; 0 before.
    int64_t loadTime() const { return m_loadTime; }
    const std::shared_ptr<ZazAPIRequest>& value() const { return m_value; }
    const std::shared_ptr<ZazAPIRequest>& pending() const { return m_pending; }
    template <class T>
    std::shared_ptr<T> valueAs() const
    {
        return std::dynamic_pointer_cast<T>(m_value);
    }

    std::shared_ptr<Listener> createListener(std::function<void()> callback)
    {
        return m_listeners.create(std::move(callback));
    }
    void removeListener(const std::shared_ptr<Listener>& listener) { m_listeners.remove(listener); }

private:
    friend class ZazAPIRequest;

    QString m_key;
    int64_t m_loadTime = 0;
    std::shared_ptr<ZazAPIRequest> m_value;
    std::shared_ptr<ZazAPIRequest> m_pending;
    ListenerObjects<> m_listeners;
};

} // namespace TKD::Zaz::Api
