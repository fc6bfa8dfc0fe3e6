#pragma once
// TKE::EventTracker::Tracker: posts usage events to the web API's "track_events" at once, one
// request per event, each carrying the current tracking session id. A session is renewed (random
// version-4 UUID, initiation event, then the application's subscription check) at a user-session
// start or on leaving idle once it is older than its lifetime and no call is active. While a user
// session runs, each request carries the identity's current access token, and only to the API's
// own origin. One per process (instance()), owned by the application.
// Thread: configure on the platform thread before start; the hooks from any thread (they post and
// drop work once the application's running flag is clear); everything else on its loop.
#include "TKE/AppHooks.h"
#include "TKE/EventTracker/EventArray.h"
#include "TKE/EventTracker/EventRequest.h"
#include "TKE/EventTracker/InitiationEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace TKE::EventTracker {

class Tracker : public Hooks::Tracker {
public:
    static constexpr uint32_t kIOTimeoutSec = 30;

    // loop: where the work runs; null: the engine thread.
    explicit Tracker(ASIO::EventLoop* loop = nullptr);
    ~Tracker() override;
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    void configure(const std::string& url, uint32_t sessionLifetime, const std::string& clientName) override;

    void trackEvent(const std::string& category, const std::string& action, const std::string& banner);
    void onUserSessionStarted(uint64_t subscriptionId, const std::string& bearerToken, const std::string& deviceId);
    void onUserSessionStopped();
    void onIdleStateChanged();

    // Loop thread.
    virtual EventRequest::Ptr buildRequest();
    virtual Event::Ptr generateEvent(const std::string& category, const std::string& action, const std::string& banner);
    virtual Event::Ptr createInitiationEvent();

    // "xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx" of 16 random bytes.
    static std::string formatUuid(std::array<uint8_t, 16> bytes);

    // Parameters (set before start): the wall clock in seconds (null: time()), the random source
    // (null: RAND_bytes; false: no bytes), whether a call is active (null: the application's call
    // sessions), the access token of the signed-in identity (null: the stored identity's).
    std::function<int64_t()> clock;
    std::function<bool(uint8_t*, size_t)> randomBytes;
    std::function<bool()> isCallActive;
    std::function<std::string()> accessToken;
    // I/O time-out of the event requests.
    uint32_t ioTimeoutSec = kIOTimeoutSec;

    const std::string& sessionId() const noexcept { return m_sessionId; }
    int64_t sessionStart() const noexcept { return m_sessionStart; }

    static Tracker* instance() noexcept;

private:
    ASIO::EventLoop* eventLoop() const;
    int64_t now() const;
    void send();
    void checkSession();
    std::string currentToken() const;

    std::string m_sessionId;
    std::string m_url;
    std::string m_client;
    int64_t m_sessionStart = 0;
    int64_t m_sessionLifetime = 0;
    uint64_t m_subscriptionId = 0;
    // The token handed at the session start: used only when no identity token can be read.
    std::string m_bearerToken;
    std::string m_deviceId;
    bool m_userSession = false;
    EventArray::Ptr m_events;
    ASIO::EventLoop* m_loop = nullptr;
};

} // namespace TKE::EventTracker
