/*
 * Runs one link preview load across two threads. load() on the UI thread posts io_start to the
 * loop, which sets the service origin, starts the page load and arms a deadline. Completion and
 * failure both go through postDone, which drops the deadline and posts ui_onDone back to the UI
 * thread, where the owner is told to check its previews.
 */
#include "ZAZ/UI/Chats/LinkPreviewParser.h"

#include "Log/Log.h"
#include "ASIO/HTTPPeerPolicy.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/Transport.h"
#include "ZAZ/UI/Session/LoopClock.h"
#include "ZAZ/UI/Chats/MsgPreProcessor.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <algorithm>
#include <cstdint>

namespace ZAZ::UI {

LinkPreviewParser::LinkPreviewParser(NetClient* netClient, MsgPreProcessor* owner, uint32_t timeoutSeconds)
    : OGMetaLoader(netClient->loop(), 0), m_owner(owner), m_netClient(netClient), m_timeoutSeconds(timeoutSeconds)
{}

LinkPreviewParser::~LinkPreviewParser() = default;

void LinkPreviewParser::load(const std::string& url)
{
    if (m_requested || done || !pageURL.empty()) return;
    m_requested = true;
    // The captured reference keeps the parser alive until the loop has run the step, even if the
    // owner lets go meanwhile.
    Ptr self(this);
    m_netClient->postToIO([self, url] { self->io_start(url); });
}

std::string LinkPreviewParser::io_serviceOrigin() const
{
    ZAZ::Client* session = m_netClient->session();
    if (!session || !session->impl()) return {};
    std::string url = session->impl()->transport().settings().url;
    if (url.rfind("wss://", 0) == 0)
        url.replace(0, 3, "https");
    else if (url.rfind("ws://", 0) == 0)
        url.replace(0, 2, "http");
    return ASIO::HTTPPeerPolicy::originOf(url);
}

void LinkPreviewParser::io_start(const std::string& url)
{
    // The chat server's origin is the service's own; any other must be public.
    setServiceOrigin(io_serviceOrigin());
    start(url);
    // A time-out of 0 means no deadline, and a load that has already ended inside start() needs
    // none.
    if (!m_timeoutSeconds || isFinished()) return;
    // The product is taken in 64 bits and then capped: 5,000,000 s would be 5,000,000,000 ms,
    // which does not fit the clock's 32-bit argument, so 4,294,967,295 is used.
    const uint64_t ms = std::min<uint64_t>(uint64_t{m_timeoutSeconds} * 1000, UINT32_MAX);
    Ptr self(this);
    m_deadline = m_netClient->clock().wait(static_cast<uint32_t>(ms), [self] {
        // Cleared before close(), so that a postDone reached from there does not cancel the wait
        // that is just firing.
        self->m_deadline = nullptr;
        if (self->isFinished()) return;
        LOG_DG2("OGMetaLoader time-out of %u s for [%s], close connection", self->m_timeoutSeconds,
                self->logName().c_str());
        self->close();
    });
}

void LinkPreviewParser::preset(const std::string& url, const std::string& title, const std::string& description,
                               const std::string& image)
{
    pageURL = url;
    ogTitle = title;
    ogDescription = description;
    ogImage = image;
    done = true;
}

void LinkPreviewParser::onCompleted()
{
    OGMetaLoader::onCompleted();
    postDone();
}

void LinkPreviewParser::onFailure()
{
    OGMetaLoader::onFailure();
    postDone();
}

void LinkPreviewParser::postDone()
{
    if (m_deadline) {
        m_deadline->cancel();
        m_deadline = nullptr;
    }
    if (!m_netClient->isAlive()) return;
    Ptr self(this);
    m_netClient->postToUI(0, [self] { self->ui_onDone(); });
}

void LinkPreviewParser::ui_onDone()
{
    done = true;
    if (!m_netClient->isAlive() || !m_owner) return;
    // A local reference holds the owner for the whole of checkDone, even if other references are
    // dropped during the call.
    RefObj::Ptr<MsgPreProcessor> owner(m_owner);
    owner->checkDone();
}

} // namespace ZAZ::UI
