// Captures the chat packets a client receives from the local service in a short conversation
// (logins, a private chat, a room with a join and a subject, histories, recent chats, user data,
// read and typing notices, server pings) and writes them as seeds: each packet whole for the
// packet reader, and as type byte, flags word and body for the packet processors (responses in
// the processors' history mode). Files it wrote before (named dev_*) are replaced.
//   capture_chat_seeds <processors seed folder> <reader seed folder>
// The service runs in-process on an ephemeral loopback port; the client sessions run on this
// thread. Exits 1 when a step did not complete or too few packets came.
#include "ASIO/EventLoop.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/NullClientListener.h"
#include "TestSupport/Pump.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/BasePacket.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PacketProcessors.h"
#include "ZAZ/ProgressStatus.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::pumpUntil;
using UCP::BaseProtocol;
using UCP::PKT::BasePacket;

constexpr std::chrono::milliseconds kLimit{10000};
// The processors' target takes inputs up to this size.
constexpr size_t kProcessorsMax = 0x10000;

// Every packet the client's framing creates, kept until its body has been read into it.
std::array<BaseProtocol::Factory, BaseProtocol::kTypeCount> g_factories{};
std::vector<BasePacket*> g_received;

BasePacket* recordingFactory(const uint8_t* header)
{
    BasePacket* p = g_factories[BasePacket::headerType(header)](header);
    p->addRef();
    g_received.push_back(p);
    return p;
}

void recordReceivedPackets()
{
    UCP::registerPacketFactories();
    ZAZ::registerPacketProcessors();
    for (uint32_t t = 0; t < BaseProtocol::kTypeCount; ++t) {
        g_factories[t] = BaseProtocol::factories[t];
        if (g_factories[t]) BaseProtocol::factories[t] = &recordingFactory;
    }
}

// Counts finished requests and heard messages.
class Listener : public TestSupport::NullClientListener {
public:
    void zazRequestSent(uint32_t) override { ++sent; }
    void zazRequestDone(uint32_t) override { ++done; }
    void zazChatMessage(uint32_t, RefObj::Ptr<ZAZ::ChatMessage>&) override { ++messages; }
    void zazStartRoomProgress(uint32_t, uint32_t, ZAZ::ProgressStatus* r) override { room = r->objectId; }
    uint32_t sent = 0, done = 0, messages = 0;
    UCP::ChatID room;
};

struct Session {
    uint64_t id = 0;
    Listener* listener = nullptr;
    RefObj::Ptr<ZAZ::Client> client;
    ZAZ::ClientImpl* impl = nullptr;
};

class Conversation {
public:
    explicit Conversation(const std::string& dir)
    {
        if (!TestSupport::startQuietChat(m_server, m_chat, dir)) throw std::runtime_error("CA not accepted");
    }
    ~Conversation()
    {
        for (Session* s : {&alice, &bob}) {
            if (!s->client) continue;
            s->client->disconnect();
            pumpUntil(
                loop, [&] { return s->impl->state() == ZAZ::Disconnected; }, kLimit);
            s->client.reset();
        }
        TestSupport::drain(loop);
        m_server->stop();
    }

    void open(Session& s, const std::string& login)
    {
        for (const auto& d : m_chat->demoUsers()) {
            if (d.login != login) continue;
            s.id = d.id;
            s.listener = new Listener();
            s.client = makeRef<ZAZ::Client>(loop, s.listener, std::string("CAPTURE_1.0.0"));
            s.impl = s.client->impl();
            ZAZ::ClientConnectInfo i;
            i.url = "wss://127.0.0.1:" + std::to_string(m_server->port()) + m_chat->settings().path;
            i.login = d.login;
            i.token = d.token;
            s.client->connect(i);
            step("login " + login, [&] { return s.impl->state() == ZAZ::Established && s.listener->done > 0; });
            return;
        }
        throw std::runtime_error("no demo user " + login);
    }

    // Runs action, then until the session has sent count more requests and every one is done.
    void requests(Session& s, const std::string& what, uint32_t count, const std::function<void()>& action)
    {
        const uint32_t before = s.listener->sent;
        action();
        step(what, [&] {
            return s.listener->sent >= before + count && s.listener->sent == s.listener->done &&
                   s.impl->transport().pendingCount() == 0;
        });
    }
    void step(const std::string& what, const std::function<bool()>& cond)
    {
        if (!pumpUntil(loop, cond, kLimit)) {
            std::fprintf(stderr, "capture: step '%s' did not complete\n", what.c_str());
            ok = false;
        }
    }
    uint32_t say(ZAZ::BaseChat& chat, Session& peer, const std::string& text)
    {
        auto m = makeRef<ZAZ::ChatMessage>();
        m->text = text;
        const uint32_t before = peer.listener->messages;
        const uint32_t cookie = chat.sendMessage(*m);
        step("message " + text, [&] { return peer.listener->messages > before; });
        return cookie;
    }

    void run()
    {
        open(alice, "alice");
        open(bob, "bob");
        const UCP::ChatID privateId = DevService::Chat::Module::privateChatId(alice.id, bob.id);
        std::unique_ptr<ZAZ::BaseChat> a, b;
        for (Session* s : {&alice, &bob}) {
            requests(*s, "load chat", 1, [&] { s->client->loadChat(0, privateId, 0); });
            (s == &alice ? a : b) = s->client->getChat({privateId, s->id});
        }
        if (!a || !b) throw std::runtime_error("private chat not loaded");
        say(*a, bob, "hello bob");
        say(*b, alice, "hi alice \xE2\x98\x95, all well?");
        a->sendReadStatus(1);
        a->sendNotification("typing", true, 1);
        say(*a, bob, std::string(300, 'x'));

        ZAZ::RoomStartParams params;
        params.members = {bob.id};
        params.subject = "team";
        requests(alice, "room", 1, [&] { alice.client->startRoom(0, params); });
        const UCP::ChatID roomId = alice.listener->room;
        step("room", [&] { return bob.impl->chatManager().findGroupChat({roomId, bob.id}) != nullptr; });
        auto ra = alice.client->getChat({roomId, alice.id});
        auto rb = bob.client->getChat({roomId, bob.id});
        if (!ra || !rb) throw std::runtime_error("room not known");
        say(*ra, bob, "room opened");
        say(*rb, alice, "bob here");
        auto* group = dynamic_cast<ZAZ::GroupChat*>(ra.get());
        if (!group) throw std::runtime_error("room is no group chat");
        for (const auto& d : m_chat->demoUsers())
            if (d.login == "carol") requests(alice, "join", 1, [&] { group->join(d.id); });
        requests(alice, "subject", 1, [&] { group->setSubject("team two", std::string("about")); });
        say(*ra, bob, "welcome carol");

        for (Session* s : {&alice, &bob}) {
            requests(*s, "histories", 4, [&] {
                s->client->loadHistory(0, privateId, 0, 50, 0);
                s->client->loadHistory(0, roomId, 0, 50, 0);
                s->client->syncHistory(0, 0, roomId);
                s->client->loadRecentChats(0, 0, 20, 0);
            });
            const uint8_t bytes[] = {1, 2, 3, 4, 5};
            requests(*s, "user data", 1, [&] { s->client->sendUserData(7, 9, bytes, sizeof bytes); });
            s->client->requestUserData(7);
            s->client->requestObjectInfo(s == &alice ? bob.id : alice.id, 0, 0);
            s->client->setStatus(2, "away");
        }
        // A server ping, then a request whose answer comes after it.
        m_chat->pingAll(1);
        requests(alice, "flush time", 1, [&] { alice.client->requestFlushTime(); });
    }

    ASIO::EventLoop loop{false};
    Session alice, bob;
    bool ok = true;

private:
    std::unique_ptr<DevService::Server> m_server;
    std::shared_ptr<DevService::Chat::Module> m_chat;
};

std::string hex8(uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// FNV-1a: a stable file name per content.
uint64_t hashOf(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

void clearOld(const fs::path& dir)
{
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("dev_", 0) == 0) fs::remove(e.path());
}

size_t writeSeed(const fs::path& dir, std::set<std::string>& seen, uint32_t type, const std::string& bytes)
{
    if (!seen.insert(bytes).second) return 0;
    std::ofstream(dir / ("dev_" + std::to_string(type) + "_" + hex8(hashOf(bytes))), std::ios::binary) << bytes;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <processors seed folder> <reader seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path processors = argv[1], reader = argv[2];
    clearOld(processors);
    clearOld(reader);
    recordReceivedPackets();

    char tmpl[] = "/tmp/capture-chat-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    bool ok;
    {
        Conversation c(tmpl);
        c.run();
        ok = c.ok;
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);

    std::set<std::string> seenReader, seenProcessors;
    size_t readerSeeds = 0, processorSeeds = 0, oks = 0;
    for (BasePacket* p : g_received) {
        const std::string whole(reinterpret_cast<const char*>(p->data()), p->size());
        p->release();
        if (whole.size() < BasePacket::kHeaderSize) continue;
        uint32_t length, flags, type;
        std::memcpy(&length, whole.data(), 4);
        std::memcpy(&flags, whole.data() + 4, 4);
        std::memcpy(&type, whole.data() + 8, 4);
        if (length != whole.size()) continue; // a packet whose body never came
        readerSeeds += writeSeed(reader, seenReader, type, whole);
        if (whole.size() - 16 + 5 > kProcessorsMax || type >= 0x40) continue;
        // The processors' target: a pick byte (the type, or for a response 0x80 and up: an Ok
        // answering each history kind in turn, or an answer of an even type), the flags, the body.
        uint8_t pick;
        if (!(flags & BasePacket::Response))
            pick = static_cast<uint8_t>(type);
        else if (type == 1)
            pick = static_cast<uint8_t>(0x81 + 2 * (oks++ % 6));
        else if (type % 2 == 0)
            pick = static_cast<uint8_t>(0x80 | type);
        else
            continue;
        std::string input(1, static_cast<char>(pick));
        input.append(whole, 4, 4);
        input.append(whole, 16, std::string::npos);
        processorSeeds += writeSeed(processors, seenProcessors, type, input);
    }
    std::printf("capture: %zu packets, %zu reader seeds, %zu processor seeds\n", g_received.size(), readerSeeds,
                processorSeeds);
    return ok && readerSeeds >= 20 ? 0 : 1;
}
