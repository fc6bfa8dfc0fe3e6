// The "zaz_" debug-console commands on a console session over an in-memory stream, with fake
// clients and resolvers standing in for the network sides of UI clients.
#include "ZAZ/ZAZDbgPlugin.h"

#include "TestSupport/AsioTestSupport.h"
#include "Protocols/AppDebug.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Format.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <map>

namespace {

using TestSupport::TestStream;

struct FakeChat : ZAZ::DbgChatInfo {
    explicit FakeChat(std::string t) : text(std::move(t)) {}
    void describe(std::string& out) const override { out += "ChatInfo[" + text + "]\r\n"; }
    std::string text;
};

struct FakeResolver : ZAZ::DbgResolver {
    explicit FakeResolver(uint64_t o) : owner(o) {}
    uint64_t ownerId() const override { return owner; }
    void dump(std::string& t) override
    {
        t += Utils::format("Resolver dump %llu\r\nline 2\r\n", (unsigned long long)owner);
    }
    void dumpSummary(std::string& t) override
    {
        t += Utils::format("Resolver dump %llu\r\n", (unsigned long long)owner);
    }
    void dumpUser(uint64_t u, std::string& t) override
    {
        t += Utils::format("User %llu not found\r\n", (unsigned long long)u);
    }
    void dumpGroup(uint64_t g, std::string& t) override
    {
        t += Utils::format("Group %llu not found\r\n", (unsigned long long)g);
    }
    ZAZ::DbgChatInfo* findChatInfo(const ZAZ::UserChatID& key) override
    {
        lookups.push_back(key);
        auto it = chats.find(key);
        return it == chats.end() ? nullptr : &it->second;
    }
    void invalidateChat(ZAZ::DbgChatInfo* chat) override { invalidated.push_back(chat); }
    void reset() override { ++resets; }

    uint64_t owner;
    std::map<ZAZ::UserChatID, FakeChat> chats;
    std::vector<ZAZ::UserChatID> lookups;
    std::vector<ZAZ::DbgChatInfo*> invalidated;
    int resets = 0;
};

// Network loop and UI thread are both the test's context.
class FakeClient : public ZAZ::DbgClient {
public:
    FakeClient(boost::asio::io_context& ctx, uint32_t id, bool ui) : m_ctx(ctx), m_id(id), ui(ui)
    {
        resolverList.push_back(std::make_unique<FakeResolver>(42));
    }
    uint32_t id() const override { return m_id; }
    uint64_t signedInUser() const override { return 42; }
    void postToNetwork(std::function<void()> task) override { boost::asio::post(m_ctx, std::move(task)); }
    uint32_t cupEntryCount() override { return 2; }
    void cupDump(std::string& t) override
    {
        t += "Entry 1 priority 5, calls: 1, messages: 2\r\nEntry 2 priority 1, calls: 0, messages: 0\r\n";
    }
    void dump(std::string& t) override { t += Utils::format("ZAZ::UI::NetClient id #%u\r\n", m_id); }
    bool hasUIClient() const override { return ui; }
    std::vector<ZAZ::DbgResolver*> resolvers() override
    {
        std::vector<ZAZ::DbgResolver*> out;
        for (auto& r : resolverList) out.push_back(r.get());
        return out;
    }
    ZAZ::DbgResolver* needResolver(uint64_t persona) override
    {
        for (auto& r : resolverList)
            if (r->owner == persona) return r.get();
        resolverList.push_back(std::make_unique<FakeResolver>(persona));
        return resolverList.back().get();
    }
    void forceTokenRefresh() override { ++refreshes; }
    void postToUI(std::function<void()> task) override
    {
        EXPECT_TRUE(ui);
        boost::asio::post(m_ctx, std::move(task));
    }
    bool dumpUIClient(std::string& t) override
    {
        t += "Connection url: [wss://x], login: [alice], passowrd: [********]\r\n";
        return true;
    }
    bool dumpPersona(uint64_t persona, std::string& t) override
    {
        if (persona != 42) return false;
        t += "Persona 42 chats: 0, roster size: 0, tmp users: 0, contacts: 0\r\n";
        return true;
    }
    bool describeUIChat(const ZAZ::UserChatID& key, std::string& t) override
    {
        if (key.chatId != uiChat) return false;
        t += "ChatInfo[ui]\r\n";
        return true;
    }

    std::vector<std::unique_ptr<FakeResolver>> resolverList;
    UCP::ChatID uiChat;
    int refreshes = 0;

private:
    boost::asio::io_context& m_ctx;
    uint32_t m_id;
    bool ui;
};

class DbgCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZAZ::ZAZDbgPlugin::selected() = nullptr;
        stream = TestStream::create(ctx, new Protocols::AppDebug(1024));
        stream->connect();
        ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->written.find("cmd> ") != std::string::npos; }));
        stream->written.clear();
        one = makeRef<FakeClient>(ctx, 1, true);
        two = makeRef<FakeClient>(ctx, 2, false);
        plugin.addClient(one.get());
        plugin.addClient(two.get());
    }
    void TearDown() override
    {
        ZAZ::ZAZDbgPlugin::selected() = nullptr;
        plugin.removeClient(one.get());
        plugin.removeClient(two.get());
        stream->peerClose();
        TestSupport::drain(ctx);
    }
    // Runs one console line and returns what the console wrote up to its next prompt.
    std::string run(const std::string& line)
    {
        stream->written.clear();
        stream->feed(line + "\r\n");
        EXPECT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->written.find("cmd> ") != std::string::npos; }))
            << line;
        std::string out = stream->written;
        out.erase(out.find("cmd> "));
        return out;
    }

    TestSupport::LogCapture log;
    boost::asio::io_context ctx;
    std::shared_ptr<TestStream> stream;
    ZAZ::ZAZDbgPlugin plugin;
    RefObj::Ptr<FakeClient> one, two;
};

TEST_F(DbgCommands, SelectionAndListing)
{
    EXPECT_EQ(run("zaz_info"), "ERROR: ZAZ client not selected\r\n");
    EXPECT_EQ(run("zaz_cup_info"), "ERROR: ZAZ client not selected\r\n");
    const auto* lo = std::min(one.get(), two.get());
    const auto* hi = std::max(one.get(), two.get());
    EXPECT_EQ(run("zaz_list"),
              Utils::format("Client #%u %p\r\nClient #%u %p\r\n", lo->id(), (void*)lo, hi->id(), (void*)hi));
    EXPECT_EQ(run("zaz_select 2"), "Client 2 selected\r\n");
    EXPECT_EQ(ZAZ::ZAZDbgPlugin::selected().get(), two.get());
    EXPECT_EQ(run("zaz_select 0"), "");
    EXPECT_FALSE(ZAZ::ZAZDbgPlugin::selected());
    run("zaz_select 1");
    EXPECT_EQ(run("zaz_select"), "ERROR: Requested vector element 0 but size is 0\r\n");
    EXPECT_FALSE(ZAZ::ZAZDbgPlugin::selected()) << "dropped before the argument is read";
    EXPECT_EQ(run("zaz_select 7"), "Client 7 not found\r\n");
    EXPECT_FALSE(ZAZ::ZAZDbgPlugin::selected());
    EXPECT_EQ(run("ZAZ_LIST"), "ERROR: Unknown command 'ZAZ_LIST'. Try 'help'\r\n");
    // A selected client stays usable after it unregistered.
    run("zaz_select 1");
    plugin.removeClient(one.get());
    EXPECT_EQ(run("zaz_force_ac_refresh"), "DONE\r\n");
    EXPECT_EQ(one->refreshes, 1);
    EXPECT_EQ(run("zaz_cup_info 99"), "Contacts Users Priority (2):\r\nEntry 1 priority 5, calls: 1, messages: 2\r\n"
                                      "Entry 2 priority 1, calls: 0, messages: 0\r\n");
}

TEST_F(DbgCommands, InfoAndResolverCommands)
{
    run("zaz_select 1");
    EXPECT_EQ(run("zaz_info"),
              "ZAZ::UI::NetClient id #1\r\nConnection url: [wss://x], login: [alice], passowrd: [********]\r\n");
    one->needResolver(7);
    one->needResolver(8);
    EXPECT_EQ(run("zaz_resolver_info"), "Resolver dump 42\r\nline 2\r\n"
                                        "\r\n-----------------------------------------------------\r\n\r\n"
                                        "Resolver dump 7\r\nline 2\r\n"
                                        "\r\n-----------------------------------------------------\r\n\r\n"
                                        "Resolver dump 8\r\nline 2\r\n");
    EXPECT_EQ(run("zaz_persona_list"), "Resolver dump 42\r\nResolver dump 7\r\nResolver dump 8\r\n");
    EXPECT_EQ(run("zaz_resolver_user 12"), "User 12 not found\r\nUser 12 not found\r\nUser 12 not found\r\n");
    EXPECT_EQ(run("zaz_resolver_group"), "ERROR: Requested vector element 0 but size is 0\r\n");
    EXPECT_EQ(run("zaz_persona_info 42x"),
              "Resolver dump 42\r\nline 2\r\n\r\n  -----------------------------------------\r\n\r\n"
              "Persona 42 chats: 0, roster size: 0, tmp users: 0, contacts: 0\r\n");
    EXPECT_EQ(run("zaz_persona_info 9"),
              "Resolver dump 9\r\nline 2\r\n\r\n  -----------------------------------------\r\n\r\n");
    EXPECT_EQ(one->resolverList.size(), 4u) << "created for the persona";
    EXPECT_EQ(run("zaz_chat_test01"), "");
    EXPECT_EQ(one->resolverList[0]->resets, 1);

    // Without UI client the commands end with their network text.
    run("zaz_select 2");
    EXPECT_EQ(run("zaz_info"), "ZAZ::UI::NetClient id #2\r\n");
    EXPECT_EQ(run("zaz_persona_info 9"), "");
    EXPECT_EQ(two->resolverList.size(), 1u);
}

TEST_F(DbgCommands, ChatCommands)
{
    run("zaz_select 1");
    FakeResolver& main = *one->resolverList[0];
    main.chats.emplace(ZAZ::UserChatID(UCP::ChatID{3, 5}, 42), FakeChat("p35"));
    EXPECT_EQ(run("zaz_chat_info p:5:3"), "Resolver 42ChatInfo[p35]\r\n\r\nChat P:3:5@42 not found in UI client\r\n");
    one->uiChat = UCP::ChatID{0x1A, 0x2B};
    EXPECT_EQ(run("zaz_chat_info G:1A:2B"), "\r\nUIClient ChatInfo[ui]\r\n");
    EXPECT_EQ(main.lookups.back(), ZAZ::UserChatID(UCP::ChatID{0x1A, 0x2B}, 42));
    EXPECT_EQ(run("zaz_chat_info 0011223344556677-8899-aabb-ccdd-eeff00112233"),
              "\r\nChat P:0:0@42 not found in UI client\r\n");

    main.chats.emplace(ZAZ::UserChatID(UCP::ChatID{3, 5}, 9), FakeChat("unresolved"));
    EXPECT_EQ(run("zaz_chat_invalidate p:3:5@9"), "");
    EXPECT_EQ(one->resolverList.size(), 2u);
    FakeResolver& persona = *one->resolverList[1];
    EXPECT_EQ(persona.lookups.back(), ZAZ::UserChatID(UCP::ChatID{3, 5}, 9));
    EXPECT_TRUE(persona.invalidated.empty()) << "that resolver does not hold the chat";
    main.owner = 9; // the chat is held by the resolver of owner 9 from now on
    one->resolverList.erase(one->resolverList.begin() + 1);
    EXPECT_EQ(run("zaz_chat_invalidate P:3:5@9"), "");
    ASSERT_EQ(main.invalidated.size(), 1u);
    EXPECT_EQ(static_cast<FakeChat*>(main.invalidated[0])->text, "unresolved");
    EXPECT_EQ(run("zaz_chat_invalidate nothing"), "");
    EXPECT_EQ(one->resolverList.back()->owner, 0u);
    EXPECT_EQ(one->resolverList.back()->lookups.back(), ZAZ::UserChatID());
}

TEST(DbgChatId, Forms)
{
    struct Case {
        const char* text;
        uint64_t first;
        uint64_t second;
    };
    const Case cases[] = {
        {"p:5:3", 3, 5},
        {"p:+1 555:3", 3, 0x0100000000000000ull | 1555},
        {"p:0x1100000000000001:1", 0, 1}, // decimal parts: 0 and 1
        {"p:5", 0, 0},
        {"p:5:3:1", 0, 0},
        {"G:1A:2B", 0x1A, 0x2B},
        {"P:5:A", 5, 10},
        {"P:5", 0, 0},
        {"G:zz:1", 0, 1},
        {"0100000000000010"
         "0200000000000000",
         0x1000000000000001ull, 2},
        {"01000000-0000-0010-0200-000000000000", 0x1000000000000001ull, 2},
        {"01000000-000-00010-0200-000000000000", 0, 0},
        {"0100000000000010020000000000000", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const UCP::ChatID id = ZAZ::ZAZDbgPlugin::parseChatId(c.text);
        EXPECT_EQ(id.first, c.first) << c.text;
        EXPECT_EQ(id.second, c.second) << c.text;
    }
}

TEST(DbgHelp, HelpTextInOnePiece)
{
    boost::asio::io_context ctx;
    auto stream = TestStream::create(
        ctx, new TestSupport::RecordingProtocol(std::make_shared<TestSupport::RecordingProtocol::Counters>()));
    stream->connect();
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; }));
    ZAZ::ZAZDbgPlugin plugin;
    plugin.help(stream.get());
    ASSERT_TRUE(TestSupport::pumpUntil(ctx, [&] { return !stream->writes.empty(); }));
    EXPECT_EQ(stream->writes.size(), 1u);
    const std::string& h = stream->written;
    EXPECT_EQ(h.rfind("--- ZAZ plugin commands ---\r\n", 0), 0u);
    EXPECT_NE(h.find("\r\n                      '0' for \"unselect\".\r\n"), std::string::npos);
    EXPECT_NE(h.find("  zaz_force_ac_refresh - force refresh acess token\r\n"), std::string::npos);
    EXPECT_EQ(h.find("zaz_chat_test01"), std::string::npos);
    size_t lines = 0;
    for (size_t p = h.find("\r\n"); p != std::string::npos; p = h.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 15u);
    stream->peerClose();
    TestSupport::drain(ctx);
}

} // namespace
