#pragma once
// qv::SSE::AgentStream: what every screen-share stream adapter does alike on top of its Qorvane
// stream: the agent slot, changed on the stream's task thread, and the calls that only forward to
// it. A host stream (Remote = false) hands the agent its local painter and posts properties; a
// participant's stream hands the remote painter. `who` names the adapter in log lines.
#include "Log/Log.h"
#include "SSE/AgentSlot.h"

#include <utility>

namespace qv::SSE {

template <class Base, bool Remote>
class AgentStream : public Base {
public:
    void setAgent(ScreenSharingEngine::Agent* agent)
    {
        this->run([this, agent] {
            m_agent.change(agent, m_who, this, this->m_stream != nullptr, this->m_myUserId, painterHolder());
        });
    }

    // False without a DP stream.
    bool sendProperty(uint32_t id, const uint8_t* data, uint32_t size)
        requires(!Remote)
    {
        if (this->postProperty(id, data, size)) return true;
        LOG_WRN("%s[%p] ignore stream property %u, QV stream is NULL", m_who, static_cast<void*>(this), id);
        return false;
    }

protected:
    template <class... Args>
    explicit AgentStream(const char* who, Args&&... args) : Base(std::forward<Args>(args)...), m_who(who)
    {
    }

    void app_attachQVStream(DP::Net::QVStream* stream) override
    {
        Base::app_attachQVStream(stream);
        // A host tells the agent on an attach only; a participant's view on a detach too.
        m_agent.attached(Remote || stream != nullptr, this->m_myUserId);
    }
    void app_onNodeData(uint32_t fromUserId, const uint8_t* data, uint32_t size) override
    {
        m_agent.nodeData(m_who, this, fromUserId, data, size);
    }
    void resizePainter(uint32_t painterId, int32_t width, int32_t height, uint32_t background) override
    {
        Base::resizePainter(painterId, width, height, background);
        m_agent.painterReady(painterHolder());
    }
    void app_onDrawInfo(const WhiteBoard::LocalPainter::Nearest& info) override { m_agent.drawInfo(info); }
    void app_onWhiteBoardChanged() override { m_agent.whiteBoardChanged(); }

    ScreenSharingEngine::Painter painterHolder() const
    {
        ScreenSharingEngine::Painter p;
        if constexpr (Remote)
            p.remote = this->m_painter;
        else
            p.local = this->m_painter;
        return p;
    }

    AgentSlot m_agent;
    const char* const m_who;
};

} // namespace qv::SSE
