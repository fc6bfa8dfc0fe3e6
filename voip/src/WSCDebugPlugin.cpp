#include "WSCDebugPlugin.h"

#include "SBCInfo.h"
#include "WSChannel.h"

namespace qv {

WSCDebugPlugin& WSCDebugPlugin::instance()
{
    static WSCDebugPlugin* plugin = new WSCDebugPlugin();
    return *plugin;
}

void WSCDebugPlugin::addChannel(WSChannel* channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_channels.insert(channel);
}

void WSCDebugPlugin::removeChannel(WSChannel* channel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_channels.erase(channel);
}

bool WSCDebugPlugin::has(WSChannel* channel) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_channels.count(channel) != 0;
}

std::string WSCDebugPlugin::list() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::string out;
    for (WSChannel* c : m_channels) {
        c->describe(out);
        out += "\r\n";
    }
    return out;
}

bool WSCDebugPlugin::injectRT(uint32_t sid, const std::string& text)
{
    WSChannel* target = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (WSChannel* c : m_channels) {
            std::lock_guard<std::mutex> info(c->sbcInfo()->lock);
            if (c->sbcInfo()->sid == sid) target = c;
        }
    }
    if (!target) return false;
    target->onMessage(text);
    return true;
}

} // namespace qv
