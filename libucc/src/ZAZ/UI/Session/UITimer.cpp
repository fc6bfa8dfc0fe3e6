#include "ZAZ/UI/Session/UITimer.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "ZAZ/UI/Session/AClient.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Session/NetClient.h"

namespace ZAZ::UI {

namespace {

// A single-shot timer that runs a function object.
class FUITimer : public UITimer {
public:
    FUITimer(NetClient* netClient, uint32_t channel, std::function<void()> fn)
        : UITimer(netClient, channel), m_fn(std::move(fn))
    {
        m_singleShot = true;
    }

    bool onTimer() override
    {
        m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

} // namespace

UITimer::UITimer(NetClient* netClient, uint32_t channel) : m_netClient(netClient), m_channel(channel) {}

UITimer::~UITimer()
{
    if (m_wait) m_wait->cancel();
}

void UITimer::start(uint32_t ms)
{
    m_active = true;
    Ptr self(this);
    m_netClient->postToIO([self, ms] { self->io_arm(ms); });
}

void UITimer::stop()
{
    m_active = false;
    Ptr self(this);
    m_netClient->postToIO([self] { self->io_arm(0); });
}

void UITimer::setInterval(uint32_t ms)
{
    Ptr self(this);
    m_netClient->postToIO([self, ms] { self->m_interval.store(ms, std::memory_order_release); });
}

void UITimer::singleShot(NetClient* netClient, uint32_t channel, uint32_t ms, std::function<void()> fn)
{
    auto timer = makeRef<FUITimer>(netClient, channel, std::move(fn));
    timer->start(ms);
}

void UITimer::io_arm(uint32_t ms)
{
    ++m_generation;
    if (m_wait) {
        // A pending wait ends as a cancelled one, as a stop or a restart does.
        LOG_WRN("ZAZ::UI timer error: %s", "Operation canceled");
        m_wait->cancel();
        m_wait = nullptr;
    }
    if (!m_netClient->isAlive()) return;
    m_interval.store(ms, std::memory_order_release);
    if (ms == 0) return;
    Ptr self(this);
    uint64_t generation = m_generation;
    m_wait = m_netClient->clock().wait(ms, [self, generation] { self->io_expired(generation); });
}

void UITimer::io_expired(uint64_t generation)
{
    if (generation != m_generation) return;
    m_wait = nullptr;
    if (!m_netClient->isAlive() || interval() == 0) return;
    Ptr self(this);
    if (m_channel == 0) {
        m_netClient->postToUI(0, [self] { self->ui_shot(); });
    } else {
        auto [c2, serves] = m_netClient->findClient2(m_channel);
        if (!c2 || !serves) return;
        m_netClient->postToUI(m_channel, [self] { self->ui_shot(); });
    }
    if (!m_singleShot) io_arm(interval());
}

bool UITimer::ownerAlive() const
{
    if (m_channel == 0) return m_netClient->isAlive();
    return m_netClient->findClient2(m_channel).second;
}

void UITimer::ui_shot()
{
    if (!m_active || !ownerAlive()) return;
    Ptr keep(this);
    if (onTimer()) return;
    m_active = false;
    if (!m_singleShot) {
        Ptr self(this);
        m_netClient->postToIO([self] { self->io_arm(0); });
    }
}

} // namespace ZAZ::UI
