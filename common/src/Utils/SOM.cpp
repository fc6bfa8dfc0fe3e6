#include "Utils/SOM.h"

#include "Utils/FunctionSOMHandler.h"
#include "Utils/SOMSelfHandler.h"

namespace Utils {

namespace {
// Set on first use, never cleared.
SOM* s_instance = nullptr;
} // namespace

SOM::~SOM() = default;

SOM& SOM::instance()
{
    if (!s_instance) {
        s_instance = new SOM;
        s_instance->addHandler(new SOMSelfHandler);
    }
    return *s_instance;
}

void SOM::addHandler(Handler* handler)
{
    std::unique_ptr<Handler> h(handler);
    auto it = m_pending.begin();
    while (it != m_pending.end() && (*it)->createPriority <= h->createPriority) ++it;
    m_pending.insert(it, std::move(h));
}

bool SOM::addFunctionHandler(std::function<void()> fn, uint32_t priority)
{
    instance().addHandler(new FunctionSOMHandler(priority, priority, std::move(fn)));
    return true;
}

void SOM::createAll()
{
    while (!m_pending.empty()) {
        // A throwing create() leaves this handler and the rest pending.
        m_pending.front()->create();
        std::unique_ptr<Handler> h = std::move(m_pending.front());
        m_pending.pop_front();
        auto it = m_created.begin();
        while (it != m_created.end() && (*it)->destroyPriority >= h->destroyPriority) ++it;
        m_created.insert(it, std::move(h));
    }
}

void SOM::destroyAll()
{
    while (!m_created.empty()) {
        std::unique_ptr<Handler> h = std::move(m_created.front());
        m_created.pop_front();
        h->destroy();
    }
}

} // namespace Utils
