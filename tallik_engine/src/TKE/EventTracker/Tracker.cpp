/*
 * Queues usage events, posts them as one document and renews the tracking session when it has
 * outlived its lifetime. The public hooks post tasks to the event loop, where the queue, the
 * session id and the user's data are used, so these need no lock. A session check runs when a user
 * session starts or the idle state changes; a renewal queues an initiation event and sends it at
 * once. Sending builds a request, adds a token where allowed, and empties the queue whatever the
 * outcome.
 */
#include "TKE/EventTracker/Tracker.h"

#include "Auth/BearerHTTP.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/Request.h"

#include <openssl/rand.h>

#include <atomic>
#include <ctime>
#include <exception>

namespace TKE::EventTracker {

namespace {

std::atomic<Tracker*> g_tracker{nullptr};

} // namespace

Tracker::Tracker(ASIO::EventLoop* loop) : m_events(makeRef<EventArray>()), m_loop(loop)
{
    LOG_DBG("Tracker[%p]::Tracker()", static_cast<void*>(this));
    g_tracker.store(this, std::memory_order_release);
}

Tracker::~Tracker()
{
    LOG_DBG("Tracker[%p]::~Tracker()", static_cast<void*>(this));
    Tracker* self = this;
    // A newer tracker may have taken the pointer, so it is cleared only when it still names this
    // one.
    g_tracker.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

Tracker* Tracker::instance() noexcept
{
    return g_tracker.load(std::memory_order_acquire);
}

ASIO::EventLoop* Tracker::eventLoop() const
{
    // A loop given at construction wins. Otherwise the engine thread is looked up on each call,
    // and null means that there is currently nowhere to post.
    return m_loop ? m_loop : EngineThread::instance();
}

int64_t Tracker::now() const
{
    return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

void Tracker::configure(const std::string& url, uint32_t sessionLifetime, const std::string& clientName)
{
    m_url = url;
    m_sessionLifetime = sessionLifetime;
    m_client = clientName;
}

void Tracker::trackEvent(const std::string& category, const std::string& action, const std::string& banner)
{
    // Unlike the session hooks, an event is posted also while the application stops.
    ASIO::EventLoop* loop = eventLoop();
    if (!loop) return;
    // The texts are captured by value because the task runs after the caller's strings may be
    // gone. The captured this holds no reference, so the tracker must outlive its posted tasks.
    loop->post([this, category, action, banner] { m_events->add(generateEvent(category, action, banner)); });
    // Relies on the loop running tasks in the order posted: the event has to be queued before the
    // sending.
    loop->post([this] { send(); });
}

void Tracker::onUserSessionStarted(uint64_t subscriptionId, const std::string& bearerToken, const std::string& deviceId)
{
    ASIO::EventLoop* loop = eventLoop();
    if (!loop || !Application::isRunning()) return;
    loop->post([this, loop, subscriptionId, bearerToken, deviceId] {
        m_subscriptionId = subscriptionId;
        m_bearerToken = bearerToken;
        m_deviceId = deviceId;
        m_userSession = true;
        // The user's data is stored first, so an initiation event made by the check carries the
        // new subscription and device. Running is tested again because the application may have
        // begun to stop since the task was posted.
        if (Application::isRunning()) loop->post([this] { checkSession(); });
    });
}

void Tracker::onUserSessionStopped()
{
    ASIO::EventLoop* loop = eventLoop();
    if (!loop || !Application::isRunning()) return;
    // The device id and the tracking session stay; only the subscription and the token belong to
    // the user session.
    loop->post([this] {
        m_subscriptionId = 0;
        m_bearerToken.clear();
        m_userSession = false;
    });
}

void Tracker::onIdleStateChanged()
{
    ASIO::EventLoop* loop = eventLoop();
    if (!loop || !Application::isRunning()) return;
    loop->post([this] { checkSession(); });
}

Event::Ptr Tracker::generateEvent(const std::string& category, const std::string& action, const std::string& banner)
{
    LOG_EVT("TKE::EventTracker generate event [%s] category [%s]", action.c_str(), category.c_str());
    auto event = makeRef<Event>();
    event->timestamp = now();
    event->category = category;
    event->action = action;
    event->banner = banner;
    event->client = m_client;
    event->message = "tallik event";
    event->sessionId = m_sessionId;
    return event;
}

Event::Ptr Tracker::createInitiationEvent()
{
    Event::Ptr base = generateEvent("initiation", "session_gen", std::string());
    // The base event supplies the time, client name and current session id, so a new session id
    // must be set before this method is called.
    auto event = makeRef<InitiationEvent>(*base);
    event->osPlatform = "win";
    event->osVersion = Application::osVersion().toString();
    Application* app = Application::instance();
    event->appVersion = (app ? app->version : Utils::Version()).toString();
    event->deviceId = m_deviceId;
    event->subscriptionId = std::to_string(m_subscriptionId);
    return event;
}

std::string Tracker::currentToken() const
{
    // Outside a user session no token is sent. Within one, the accessToken hook comes first, then
    // a non-empty stored token, then the one given when the session started.
    if (!m_userSession) return std::string();
    if (accessToken) return accessToken();
    // The token owner writes every refreshed token into the stored identity.
    Application* app = Application::instance();
    if (app && app->config()) {
        IdentitySection identity;
        app->config()->loadSection(identity);
        if (!identity.access_token.empty()) return identity.access_token;
    }
    return m_bearerToken;
}

EventRequest::Ptr Tracker::buildRequest()
{
    std::string text = m_events->document(now());
    ASIO::EventLoop* loop = eventLoop();
    if (text.empty() || m_url.empty() || !loop) return nullptr;
    // A new request already has a count of 1; adopt takes that reference over instead of adding a
    // second one.
    auto request = EventRequest::Ptr::adopt(new EventRequest(*loop));
    try {
        request->setURL(m_url);
    } catch (const std::exception& e) {
        LOG_FLT("TKE::EventTracker: %s", e.what());
        return nullptr;
    }
    request->setIOTimeout(ioTimeoutSec);
    request->setMethod(ASIO::BaseHTTPLoader::POST);
    request->setBody(std::move(text), "application/json");
    std::string token = currentToken();
    if (!token.empty()) {
        // The token goes along only to the API's own origin. For another host the request is still
        // sent, without it.
        if (REST::isApiOrigin(request->getURL()))
            request->setPlugin(new Auth::BearerHTTP(token), true);
        else
            LOG_WRN("TKE::EventTracker: access token left out of a request to another host");
    }
    return request;
}

void Tracker::send()
{
    EventRequest::Ptr request = buildRequest();
    if (request) {
        try {
            request->run();
        } catch (const std::exception& e) {
            LOG_FLT("TKE::EventTracker: %s", e.what());
        }
    }
    // Runs also when no request could be built or starting it threw, so undelivered events are
    // discarded, not retried.
    m_events->clear();
}

std::string Tracker::formatUuid(std::array<uint8_t, 16> b)
{
    // Sets the version 4 and variant bits of a random UUID: 0xAB in byte 6 becomes 0x4B, and 0xFF
    // in byte 8 becomes 0xBF. The array is passed by value, so the caller's bytes stay unchanged.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits: 32 digits and 4
        // hyphens fill the 36 reserved characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0x0F]);
    }
    return out;
}

void Tracker::checkSession()
{
    if (!Application::isRunning()) return;
    int64_t t = now();
    // The age must exceed the lifetime: with a lifetime of 1800, a session of 1800 seconds stays
    // and one of 1801 is renewed. A clock set back gives a negative age and also keeps it.
    if (!(double(t - m_sessionStart) > double(m_sessionLifetime))) return;
    bool callActive = false;
    if (isCallActive) {
        callActive = isCallActive();
    } else if (Application* app = Application::instance()) {
        callActive = app->isAnyCallActive();
    }
    // A call in progress keeps its session id; the renewal waits for a later check.
    if (callActive) return;
    std::array<uint8_t, 16> bytes{};
    bool random = randomBytes ? randomBytes(bytes.data(), bytes.size())
                              : RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
    if (!random) {
        LOG_FLT("TKE::EventTracker: no random bytes for a new session; the session stays");
        return;
    }
    // Id and start time change together, and only after random bytes were obtained. Both come
    // before the initiation event, which copies the new id.
    m_sessionId = formatUuid(bytes);
    m_sessionStart = t;
    m_events->add(createInitiationEvent());
    send();
    // Reached only after a renewal, so the subscription check follows the same rhythm as new
    // sessions.
    if (Application* app = Application::instance()) app->checkSubscription();
}

} // namespace TKE::EventTracker
