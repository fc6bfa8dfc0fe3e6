#pragma once
// Test support of the chat server's message areas: alice (two sessions) and bob in their private
// chat, message and transaction bytes, history answers gathered by request id, and a check that a
// session got nothing further (a ping answer comes next).
#include "ChatIntegration/ChatTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace MessagesTest {

using namespace ChatTest;

// A message-family packet of the private chat (a, b): the fixed part with the time stamp of the
// message it replaces (0: a new one), then the entries.
inline std::string record(uint32_t type, uint32_t flags, uint32_t rid, uint64_t a, uint64_t b, uint64_t replaced,
                          const std::string& entries)
{
    Body body;
    body.raw(le64(a) + le64(b)).raw(le32(0xFFFFFFFF)).zeros(60).raw(entries);
    std::string p = packet(type, flags, rid, body.b);
    p.replace(56, 8, le64(replaced));
    return p;
}

inline std::string text(const std::string& p, uint32_t id, size_t offset = 96)
{
    const std::vector<Entry> es = entries(p, offset);
    const Entry* e = find(es, id);
    return e ? e->value : std::string();
}

// The answer to request rid: the packets before the final one, and the final one.
struct Answer {
    std::vector<std::string> items;
    std::string last;
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const std::string& p : items) out.push_back(text(p, 15));
        return out;
    }
    uint64_t num(uint32_t id) const
    {
        const std::vector<Entry> es = entries(last, 16);
        const Entry* e = find(es, id);
        return e ? e->num() : 0;
    }
};

inline Answer answer(ChatClient& c, uint32_t rid)
{
    Answer a;
    while (auto p = c.next()) {
        if (ridOf(*p) != rid) {
            c.kept.push_back(*p);
            continue;
        }
        if (flagsOf(*p) & 0x2u) {
            a.last = *p;
            break;
        }
        a.items.push_back(*p);
    }
    EXPECT_FALSE(a.last.empty()) << "no final answer to request " << rid;
    return a;
}

// True when the next packet the session reads is the answer to a ping sent now.
inline bool nothingElse(ChatClient& c)
{
    c.write(pingPacket(1));
    auto p = c.next();
    return p && typeOf(*p) == 3;
}

class ChatFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        svc = std::make_unique<Service>(dir.path);
        alice = svc->id("alice");
        bob = svc->id("bob");
        a = std::make_unique<ChatClient>(svc->server);
        a2 = std::make_unique<ChatClient>(svc->server);
        b = std::make_unique<ChatClient>(svc->server);
        a->login("/chat", "alice", svc->token("alice"));
        a2->login("/chat", "alice", svc->token("alice"));
        b->login("/chat", "bob", svc->token("bob"));
    }

    // alice posts; the Ok's entry id (4 the message, 11 the version); every session gets the echo.
    uint64_t post(const std::string& bytes, uint32_t id = 4)
    {
        a->write(bytes);
        const Answer ok = answer(*a, ridOf(bytes));
        EXPECT_EQ(typeOf(ok.last), 1u);
        return ok.num(id);
    }
    uint64_t send(const std::string& body, const std::string& meta = {})
    {
        Body e;
        e.str(15, body);
        if (!meta.empty()) e.str(16, meta);
        const uint64_t stamp = post(record(18, 0, ++rid, alice, bob, 0, e.b));
        for (ChatClient* c : {a.get(), a2.get(), b.get()}) EXPECT_TRUE(c->take(18));
        return stamp;
    }
    Answer history(ChatClient& c, uint8_t kind, const std::string& entries)
    {
        c.write(historyPacket(++rid, kind, entries));
        return answer(c, rid);
    }

    TempDir dir;
    std::unique_ptr<Service> svc;
    uint64_t alice = 0, bob = 0;
    std::unique_ptr<ChatClient> a, a2, b;
    uint32_t rid = 1000;
};

} // namespace MessagesTest
