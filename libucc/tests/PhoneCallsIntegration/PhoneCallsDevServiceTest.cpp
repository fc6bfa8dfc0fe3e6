// Phone-call packets pushed by the local service reach the client's phone-call manager on its UI
// queue, in order, over TLS on the virtual clock.
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"
#include "Utils/Format.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Calls/NetPCM.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace ClientTest;

namespace {

// The base manager (its post goes to the client's UI queue) recording the commands it is given.
class RecordingManager : public ZAZ::UI::APhoneCallManager {
public:
    using APhoneCallManager::APhoneCallManager;
    // Called on the client's UI queue while the test thread polls calls(), hence the lock inside
    // add().
    void onCallStarted(uint64_t id, uint32_t n) override { add(Utils::format("started %llu %u", ull(id), n)); }
    void onCallConnected(uint64_t id) override { add(Utils::format("connected %llu", ull(id))); }
    void onCallClose(uint64_t id, bool) override { add(Utils::format("close %llu", ull(id))); }
    void onPersonaReady(uint64_t) override { add("persona ready"); }
    std::vector<std::string> calls() const
    {
        // The copy is made under the lock, so the caller can compare it while further commands
        // arrive.
        std::lock_guard<std::mutex> g(m_mutex);
        return m_calls;
    }

private:
    static unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }
    void add(std::string s)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_calls.push_back(std::move(s));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

class CallingClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APhoneCallManager* createPhoneCallManager() override
    {
        // The client gets the manager as the return value; the member only keeps a plain pointer
        // so that the test can look into it.
        manager = new RecordingManager(netClient());
        return manager;
    }
    RecordingManager* manager = nullptr;
};

// A phone-call packet: command, call id, then zeros for the fixed part.
std::string phoneCall(uint16_t command, uint64_t callId)
{
    // The command sits in the first two bytes and the call id at offset 8, both copied in host
    // byte order. The 32 bytes exclude the packet header, and 40 is the packet type.
    std::string body(32, '\0');
    std::memcpy(body.data(), &command, 2);
    std::memcpy(body.data() + 8, &callId, 8);
    return DevService::Chat::Module::rawPacket(40, 0, 0, body);
}

} // namespace

TEST(PhoneCallsDevService, PushedCommandsReachTheManagerInOrder)
{
    const TestSupport::TempDir tmp("tk-calls");
    const std::string& dir = tmp.path;
    ASSERT_FALSE(dir.empty());
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    ASSERT_TRUE(TestSupport::startQuietChat(server, chat, dir));
    DevService::Chat::Module::Demo alice;
    for (const auto& d : chat->demoUsers())
        if (d.login == "alice") alice = d;

    DevChatSession<CallingClient> session;
    session.start("wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path, alice);
    auto& client = session.client;
    auto until = [&](const std::function<bool()>& pred) { return session.until(pred); };
    // The pushes are addressed to the user, so the session has to be up before the first one is
    // sent.
    ASSERT_TRUE(until([&] { return client->saw("ready"); }));
    chat->sendRaw(alice.id, phoneCall(ZAZ::UI::PC_START, 0x55)); // without key 40: number 0
    chat->sendRaw(alice.id, phoneCall(ZAZ::UI::PC_CONNECTED, 0x55));
    chat->sendRaw(alice.id, phoneCall(ZAZ::UI::PC_CLOSE, 0x55));
    // Four lines are the ready notice plus the three commands pushed above. The exact comparison
    // that follows also fixes their order.
    ASSERT_TRUE(until([&] { return client->manager->calls().size() >= 4; }));
    // The call id 0x55 is printed in decimal as 85.
    EXPECT_EQ(client->manager->calls(),
              (std::vector<std::string>{"persona ready", "started 85 0", "connected 85", "close 85"}));

    // The client goes first, so it does not see the server vanish; the test's own reference to the
    // chat module is dropped before the server object is destroyed.
    session.stop();
    server->stop();
    chat.reset();
    server.reset();
}
