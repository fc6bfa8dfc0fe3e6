#include "TKE/AudioPreview.h"

#include "Log/Log.h"
#include "TKE/Conf/CallEnv.h"

namespace TKE {

AudioPreview::AudioPreview()
{
    LOG_MA1("TKE::AudioPreview[%p]::AudioPreview()", static_cast<void*>(this));
}

AudioPreview::~AudioPreview()
{
    if (m_client)
        LOG_PNC("TKE::AudioPreview[%p] destroy with active client %p", static_cast<void*>(this),
                static_cast<void*>(m_client.get()));
    LOG_MA1("TKE::AudioPreview[%p]::~AudioPreview()", static_cast<void*>(this));
}

template <class F>
void AudioPreview::toClient(F f)
{
    Conf::CallEnv& env = Conf::CallEnv::get();
    if (!env.postToEngine) return;
    Ptr self(this);
    env.postToEngine([self, f] { f(*self); });
}

void AudioPreview::start()
{
    Conf::CallEnv& env = Conf::CallEnv::get();
    if (!env.voipStarted || !env.voipStarted()) return;
    toClient([](AudioPreview& p) { p.createClient(); });
}

void AudioPreview::stop()
{
    toClient([](AudioPreview& p) { p.destroyClient(); });
}

void AudioPreview::createClient()
{
    if (m_client) return;
    m_client = std::make_unique<Conf::APClient>(this);
    m_client->start();
}

void AudioPreview::destroyClient()
{
    if (!m_client) return;
    m_client->stop();
    m_client.reset();
}

void AudioPreview::setInDevice(const std::string& id)
{
    toClient([id](AudioPreview& p) {
        if (p.m_client) p.m_client->openInDevice(id);
    });
}

void AudioPreview::setOutDevice(const std::string& id)
{
    toClient([id](AudioPreview& p) {
        if (p.m_client) p.m_client->openOutDevice(id);
    });
}

void AudioPreview::testOutDevice(const std::string& id)
{
    LOG_DBG("TKE:: test audio out device [%s]", id.c_str());
    toClient([id](AudioPreview& p) {
        if (p.m_client) p.m_client->testOutDevice(id);
    });
}

} // namespace TKE
