/*
 * Makes the echo controls for one channel and gives each the same switch, fetched once from the
 * channel at construction.
 */
#include "VoE/EchoControlFactory.h"

#include "Log/Log.h"
#include "VoE/Channel.h"
#include "VoE/EchoControl.h"

namespace qv::VoE {

EchoControlFactory::EchoControlFactory(Channel* channel)
    : m_channel(channel), m_on(channel ? channel->echoControlSwitch() : nullptr)
{
    LOG_DBG("VoE::EchoControlFactory::ctor(this=%p,ch=%p)", static_cast<void*>(this), static_cast<void*>(channel));
}

EchoControlFactory::~EchoControlFactory()
{
    LOG_DBG("VoE::EchoControlFactory::dtor(this=%p)", static_cast<void*>(this));
}

std::unique_ptr<Media::Audio::Processing::EchoControl> EchoControlFactory::create(int sampleRate)
{
    LOG_DBG("VoE::EchoControlFactory::Create(this=%p,ch=%p,sr=%d)", static_cast<void*>(this),
            static_cast<void*>(m_channel), sampleRate);
    // The control takes its own shared reference to the switch, so the flag stays valid even if
    // the factory goes first.
    return std::make_unique<EchoControl>(sampleRate, m_channel, m_on);
}

} // namespace qv::VoE
