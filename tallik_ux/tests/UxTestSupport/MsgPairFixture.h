#pragma once
// alice and bob against the local service, each with a client whose chats are the C interface's
// (ZAZ::UxChat in a ZAZ::UxChatsList, messages ZAZ::UxMessage); the lists' links record the
// message callbacks with their thread. Tests drive the chats through the exports.
#include "ChatPairSupport/ChatPairFixture.h"
#include "UxTestSupport/NativeText.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxChat.h"
#include "ZAZ/UxChatsList.h"
#include "ZAZ/UxMessage.h"
#include "tkd_api.h"

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace UxTest {

// One chat callback of a list's link: what, the list's context, the message's time stamp then,
// the onNewMessage flags and the thread it ran on.
struct MsgEvent {
    std::string what;
    int32_t context = 0;
    uint64_t ts = 0;
    uint32_t flags = 0;
    std::thread::id thread;
};

// The message callbacks of the chats lists' links, recorded in arrival order.
class MsgEvents {
public:
    static MsgEvents& get()
    {
        static MsgEvents events;
        return events;
    }
    static tkd_zaz_ChatsListLink linkFor(int32_t context)
    {
        tkd_zaz_ChatsListLink link{};
        link.context = context;
        link.callbacks.onNewMessage = [](int32_t c, int32_t, tkd_zaz_msg* m, uint32_t flags) {
            get().note("added", c, tkd_zaz_msg_info(m, 0).ts, flags);
        };
        link.callbacks.onMessageChanged = [](int32_t c, int32_t, tkd_zaz_msg* m) {
            get().note("changed", c, tkd_zaz_msg_info(m, 0).ts, 0);
        };
        link.callbacks.onMessageRemoved = [](int32_t c, int32_t, uint64_t id) { get().note("removed", c, id, 0); };
        return link;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    std::vector<MsgEvent> of(int32_t context) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<MsgEvent> out;
        for (const MsgEvent& e : m_events)
            if (e.context == context) out.push_back(e);
        return out;
    }
    size_t count(int32_t context, const std::string& what) const
    {
        size_t n = 0;
        for (const MsgEvent& e : of(context)) n += e.what == what ? 1 : 0;
        return n;
    }

private:
    void note(const char* what, int32_t context, uint64_t ts, uint32_t flags)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(MsgEvent{what, context, ts, flags, std::this_thread::get_id()});
    }
    mutable std::mutex m_mutex;
    std::vector<MsgEvent> m_events;
};

// A recording client whose personas have the interface's chats lists (ZAZ::UxChatsList of
// ZAZ::UxChat, whose messages are ZAZ::UxMessage).
class MsgClient : public ClientTest::RecordingClient {
public:
    using RecordingClient::RecordingClient;
    class Persona : public ClientTest::TestPersona {
    public:
        using TestPersona::TestPersona;
        ZAZ::UI::AChatsList* createChatsList() override { return new ZAZ::UxChatsList(m_netClient.get(), m_uid); }
    };
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new Persona(netClient(), uid); }
};

// alice's and bob's private chat, open at both ends; files go through the service's storage.
class MsgPairFixture : public ClientTest::ChatPairFixtureOf<MsgClient> {
protected:
    MsgPairFixture() { withStorage = true; }

    static constexpr int32_t kAlice = 1;
    static constexpr int32_t kBob = 2;

    void SetUp() override
    {
        MsgEvents::get().clear();
        ChatPairFixtureOf::SetUp();
        if (HasFatalFailure()) return;
        link(a, kAlice);
        link(b, kBob);
        theirs = dynamic_cast<ZAZ::UxChat*>(privateChat(b, bob, alice));
        ours = dynamic_cast<ZAZ::UxChat*>(privateChat(a, alice, bob, false));
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        b.w.ui.run([&] { theirs->open(false); });
        ASSERT_TRUE(b.until([&] { return theirs->isOpen(); }));
    }
    // The session's chats list reports to the link of that context.
    static void link(Session& s, int32_t context)
    {
        s.w.ui.run([&] {
            auto* list = dynamic_cast<ZAZ::UxChatsList*>(s.client->mainPersona()->chatsList());
            ASSERT_NE(list, nullptr);
            list->setLink(MsgEvents::linkFor(context));
        });
    }
    static std::vector<MsgEvent> events(int32_t context) { return MsgEvents::get().of(context); }
    static size_t count(int32_t context, const std::string& what) { return MsgEvents::get().count(context, what); }
    // Every callback of the context ran on the session's UI thread.
    static bool allOnUiThread(Session& s, int32_t context)
    {
        std::thread::id ui;
        s.w.ui.run([&] { ui = std::this_thread::get_id(); });
        const std::vector<MsgEvent> all = events(context);
        for (const MsgEvent& e : all)
            if (e.thread != ui) return false;
        return !all.empty();
    }
    std::string file(const std::string& name, const std::string& content)
    {
        const std::string path = dir.path + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // bob's newest message with that text, or null (UI thread).
    ZAZ::UI::AMessage* theirMessage(const std::string& t) const
    {
        for (ZAZ::UI::AMessage* m = theirs->messages().lastMessage(); m; m = m->prev)
            if (m->text == t) return m;
        return nullptr;
    }

    // alice's newest approved message with that text, or null (UI thread). The service's echo of a
    // message may arrive before its approval and take the pending message's place.
    ZAZ::UI::AMessage* ourMessage(const std::string& t) const
    {
        for (ZAZ::UI::AMessage* m = ours->messages().lastMessage(); m; m = m->prev)
            if (m->text == t && !m->isPending()) return m;
        return nullptr;
    }

    ZAZ::UxChat* ours = nullptr;
    ZAZ::UxChat* theirs = nullptr;
};

} // namespace UxTest
