#pragma once
// The driver's fixture: the signed-in session of the demo account started through the exports
// only, as the UI does it: the session's, the lists' and the client's links, then the start; the
// callbacks write journal lines ("client ready", "state <n>", "persona added <id>", "subscription
// <id>", "sessions changed", "revoked <id>", "blocked <reason>", "recent", "select chat"). Each
// family's driver steps use the client handle (client()) and add their own links and lines.
#include "UxServiceSupport/UxServiceFixture.h"

#include <functional>
#include <string>

namespace UxDriver {

using UxService::Journal;
using UxService::Str;
using UxService::str;

namespace Lines {

inline void blocked(const char* reason, uint32_t length)
{
    Journal::get().add("blocked " + std::string(reason, length));
}
inline void recent()
{
    Journal::get().add("recent");
}
inline void callClosed(uint64_t first, uint64_t second)
{
    Journal::get().add("call closed " + std::to_string(first) + ":" + std::to_string(second));
}
inline void selectChat(tkd_zaz_chat*)
{
    Journal::get().add("select chat");
}
inline void subscription(uint64_t id)
{
    Journal::get().add("subscription " + std::to_string(id));
}
inline void revoked(uint32_t id)
{
    Journal::get().add("revoked " + std::to_string(id));
}
inline void sessionsChanged()
{
    Journal::get().add("sessions changed");
}
inline void state(int32_t, int32_t code)
{
    Journal::get().add("state " + std::to_string(code));
}
inline void ready(int32_t)
{
    Journal::get().add("client ready");
}
inline void personaAdded(int32_t, uint64_t id)
{
    Journal::get().add("persona added " + std::to_string(id));
}
inline void personaRemoved(int32_t, uint64_t id)
{
    Journal::get().add("persona removed " + std::to_string(id));
}

} // namespace Lines

class DriverFixture : public UxService::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const auto& d : chat->demoUsers())
            if (d.login == "bob") bob = d;
    }
    void TearDown() override
    {
        if (session) stopSession();
        Fixture::TearDown();
    }

    // Signs the demo account in on this desk and starts its session; true once the client is ready.
    bool startSession()
    {
        storeIdentity();
        static const tkd_us_UxLink sessionLink{Lines::blocked, Lines::recent, Lines::callClosed, Lines::selectChat};
        static const tkd_sl_Link subscriptionsLink{Lines::subscription};
        static const tkd_dsl_Link deviceSessionsLink{Lines::revoked, Lines::sessionsChanged};
        tkd_zaz_ClientLink clientLink{};
        clientLink.context = 1;
        clientLink.callbacks.onStateChanged = Lines::state;
        clientLink.callbacks.onClientReady = Lines::ready;
        clientLink.callbacks.onPersonaAdded = Lines::personaAdded;
        clientLink.callbacks.onPersonaRemoved = Lines::personaRemoved;
        onUi([&] {
            session = tkd_us_create(&sessionLink);
            subscriptions = tkd_us_subscriptions(session);
            deviceSessions = tkd_us_deviceSessions(session);
            m_client = tkd_us_ucClient(session);
            tkd_sl_setLink(subscriptions, &subscriptionsLink);
            tkd_dsl_setLink(deviceSessions, &deviceSessionsLink);
            tkd_zaz_cli_setLink(m_client, &clientLink);
            Str id(std::to_string(api->demoSubscriptionId())), ws(tokens.wsToken), url(talkURL);
            tkd_us_start(session, id.h(), ws.h(), url.h());
        });
        return session && waitLine("client ready");
    }
    // tkd_us_stop on the UI thread; the handles are gone afterwards.
    // afterStop runs on the UI thread right after tkd_us_stop, in the same task.
    void stopSession(const std::function<void()>& afterStop = {})
    {
        onUi([&] {
            tkd_us_stop(session);
            if (afterStop) afterStop();
        });
        session = nullptr;
        subscriptions = nullptr;
        deviceSessions = nullptr;
        m_client = nullptr;
    }
    tkd_zaz_cli* client() const { return m_client; }
    uint64_t demo() const { return static_cast<uint64_t>(api->demoSubscriptionId()); }

    tkd_us* session = nullptr;
    tkd_sl* subscriptions = nullptr;
    tkd_dsl* deviceSessions = nullptr;
    DevService::Chat::Module::Demo bob;

private:
    tkd_zaz_cli* m_client = nullptr;
};

} // namespace UxDriver
