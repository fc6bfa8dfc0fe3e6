#pragma once
// One client of a demo user of the local service, on its own loop, virtual clock and UI queue:
// connecting, waiting for a condition on the UI thread, and shutting down.
#include "ClientSupport/ClientHarness.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Roster.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ClientTest {

template <class Client = RecordingClient>
struct DevChatSession {
    World w;
    std::unique_ptr<Client> client;
    ZAZ::ClientConnectInfo settings;

    // Creates the client (network flags 3: users resolved, roster requested) and connects it.
    void start(const std::string& url, const DevService::Chat::Module::Demo& user)
    {
        settings.url = url;
        settings.login = user.login;
        settings.token = user.token;
        w.ui.run([&] {
            client = std::make_unique<Client>(w.io.loop, w.ui, w.clock, 3);
            client->init(user.id);
            client->connect(settings, false);
        });
    }
    // Disconnects and, once the session is down, connects again with the same settings.
    bool reconnect()
    {
        const size_t downs = count("state 0");
        w.ui.run([&] { client->disconnect(); });
        if (!until([&] { return count("state 0") > downs; })) return false;
        w.ui.run([&] { client->connect(settings, false); });
        return true;
    }
    // Settles until pred holds on the UI thread. Packets of other sessions arrive in real time:
    // the wait is bounded by kGuard, and the virtual clock moves at most 5 s meanwhile.
    bool until(const std::function<bool()>& pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            w.settle();
            bool done = false;
            w.ui.run([&] { done = pred(); });
            if (done) return true;
            if (i < 50) w.advance(100, 100);
            std::this_thread::yield();
        }
        return false;
    }
    size_t count(const std::string& event) const
    {
        const auto e = client->events();
        return static_cast<size_t>(std::count(e.begin(), e.end(), event));
    }
    void stop()
    {
        if (!client) return;
        w.ui.run([&] { client->shutdown(); });
        w.ui.markClosed();
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
    }
    ~DevChatSession() { stop(); }
};

// A roster group of the service with its record's first name as the group's name.
inline void addRosterGroup(DevService::Chat::Module& chat, uint64_t id, uint64_t owner, const std::string& name,
                           const std::vector<uint64_t>& members)
{
    DevService::Chat::RosterGroup g;
    g.id = id;
    g.owner = owner;
    g.firstName = name;
    chat.roster().putGroup(g);
    for (uint64_t m : members) chat.roster().addMember(id, m);
}
// The next count group-info requests are refused.
inline void refuseGroupInfo(DevService::Chat::Module& chat, int count)
{
    chat.roster().refuseGroupInfo(count, DevService::Chat::Forbidden, "refused");
}

} // namespace ClientTest
