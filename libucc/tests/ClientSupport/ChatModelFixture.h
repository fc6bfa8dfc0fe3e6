#pragma once
// A client without a server whose chats list makes recording chats: the chat model's own logic
// (order, members, typing, calls, drops) runs on the test's UI queue and virtual clock.
#include "ClientSupport/ClientHarness.h"
#include "ZAZ/ChatNotification.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AChatsList.h"

#include <atomic>
#include <string>
#include <vector>

namespace ClientTest {

// A chat that records its events as text lines.
class RecordingChat : public ZAZ::UI::AChat {
public:
    RecordingChat(ZAZ::UI::AChatInfo* info, ZAZ::UI::APersona* owner, std::atomic<int>& alive)
        : AChat(info, owner), m_alive(alive)
    {
        ++m_alive;
    }
    ~RecordingChat() override { --m_alive; }

    void onMemberTyping(ZAZ::UI::AMember* m) override
    {
        events.push_back("typing " + std::to_string(m->userId()) + (m->isTyping() ? " on" : " off"));
    }
    void onMemberUpload(ZAZ::UI::AMember* m, const ZAZ::UI::AMember::UploadInfo& s) override
    {
        events.push_back("upload " + std::to_string(m->userId()) + " " + std::to_string(s.status));
    }
    void onMemberMRSChanged(ZAZ::UI::AMember* m) override { events.push_back("mrs " + std::to_string(m->userId())); }
    void onMemberJoinedChanged(ZAZ::UI::AMember* m) override
    {
        events.push_back("joined " + std::to_string(m->userId()));
    }
    void onMemberCallState(uint64_t uid, uint32_t state) override
    {
        events.push_back("callState " + std::to_string(uid) + " " + std::to_string(state));
    }
    void onCallStarted(ZAZ::UI::MRXCallInfo*, const ZAZ::ChatID&) override { events.push_back("callStarted"); }
    void onCallUpdated(ZAZ::UI::MRXCallInfo*) override { events.push_back("callUpdated"); }
    void onCallFinished(ZAZ::UI::MRXCallInfo*) override { events.push_back("callFinished"); }
    void onPinnedChanged() override { events.push_back("pinned"); }
    void onActiveChanged() override { events.push_back("active"); }
    void onDropped() override { events.push_back("dropped"); }
    void onBlocked() override { events.push_back("blocked"); }
    void onStarted() override { events.push_back("started"); }
    void onReadMarkChanged() override { ++readMarkChanges; }

    std::vector<std::string> events;
    // How often the own read mark moved (kept out of events).
    int readMarkChanges = 0;

private:
    std::atomic<int>& m_alive;
};

class RecordingChatsList : public ZAZ::UI::AChatsList {
public:
    RecordingChatsList(ZAZ::UI::NetClient* nc, uint64_t owner) : AChatsList(nc, owner) {}

    ZAZ::UI::AChat* createChat(ZAZ::UI::AChatInfo* info) override { return new RecordingChat(info, owner(), alive); }
    void onOrderChanged() override { ++orderChanges; }

    // The chat ids' second words from the head.
    std::vector<uint64_t> order() const
    {
        std::vector<uint64_t> out;
        for (ZAZ::UI::AChat* c = head(); c; c = c->orderNext) out.push_back(c->chatId().chatId.second);
        return out;
    }

    std::atomic<int> alive{0};
    int orderChanges = 0;
};

class ChatModelPersona : public TestPersona {
public:
    using TestPersona::TestPersona;
    ZAZ::UI::AChatsList* createChatsList() override { return new RecordingChatsList(m_netClient.get(), m_uid); }
};

class ChatModelClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new ChatModelPersona(netClient(), uid); }
};

class ChatModelFixture : public ::testing::Test {
protected:
    static constexpr uint64_t kOwn = 10;

    void SetUp() override
    {
        w.ui.run([&] {
            client = std::make_unique<ChatModelClient>(w.io.loop, w.ui, w.clock, netFlags);
            client->init(kOwn);
            list.reset(static_cast<RecordingChatsList*>(client->mainPersona()->chatsList()));
        });
        w.settle();
    }
    void TearDown() override
    {
        w.ui.run([&] {
            list = nullptr;
            client->shutdown();
            w.ui.markClosed();
        });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
    }

    // A resolved chat info of a group chat (second word id) with members and a last-activity time.
    RefObj::Ptr<ZAZ::UI::AChatInfo> groupInfo(uint64_t id, uint64_t activity, std::vector<uint64_t> members = {})
    {
        auto info =
            RefObj::Ptr<ZAZ::UI::AChatInfo>::adopt(list->createChatInfo(ZAZ::ChatID(0x1000000000000000ull, id), 0));
        info->touch(activity, false, nullptr);
        for (uint64_t uid : members) info->data.members[uid];
        info->setResolved(true);
        return info;
    }
    RecordingChat* addGroup(uint64_t id, uint64_t activity, std::vector<uint64_t> members = {})
    {
        return static_cast<RecordingChat*>(list->addChat(groupInfo(id, activity, std::move(members)).get()));
    }
    // A notification from sender with that text.
    static RefObj::Ptr<ZAZ::ChatNotification> notice(uint64_t sender, const std::string& text, bool own = false)
    {
        auto n = makeRef<ZAZ::ChatNotification>();
        n->senderId = sender;
        n->own = own;
        n->text = text;
        return n;
    }

    World w;
    std::unique_ptr<ChatModelClient> client;
    RefObj::Ptr<RecordingChatsList> list;
    uint32_t netFlags = 0; // the network client's option bits; a fixture may set them in its constructor
};

} // namespace ClientTest
