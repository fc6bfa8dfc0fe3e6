#pragma once
// alice and bob against the local service, each with a client whose chats make the C interface's
// messages (ZAZ::UxMessage) and record, on the UI queue's thread, what their history reports.
// Tests drive the chats through the exports only.
#include "ChatPairSupport/ChatPairFixture.h"
#include "UxTestSupport/NativeText.h"
#include "ZAZ/UI/AChatsList.h"
#include "ZAZ/UxMessage.h"
#include "tkd_api.h"

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace UxTest {

// One history report of a chat: what, the message's time stamp then, and whether it ran on the
// UI queue's thread.
struct MsgEvent {
    std::string what;
    uint64_t ts = 0;
    bool onUiThread = false;
};

class MsgChat : public ZAZ::UI::AChat {
public:
    MsgChat(ZAZ::UI::AChatInfo* info, ZAZ::UI::APersona* owner, ClientTest::TestUiQueue& ui)
        : AChat(info, owner), m_ui(ui)
    {
    }
    ZAZ::UI::AMessage* createMessage(const ZAZ::UI::MessageInfo& info) override { return new ZAZ::UxMessage(info); }
    void onMessageAdded(ZAZ::UI::AMessage* m, bool) override { note("added", m); }
    void onMessageSent(ZAZ::UI::AMessage* m, uint64_t formerTS) override
    {
        ZAZ::UxMessage::dropTextPiecesOf(m);
        note("sent", m);
        AChat::onMessageSent(m, formerTS);
    }
    void onMessageChanged(ZAZ::UI::AMessage* m, uint32_t) override
    {
        ZAZ::UxMessage::dropTextPiecesOf(m);
        note("changed", m);
    }
    void onMessageRemoved(ZAZ::UI::AMessage* m) override
    {
        ZAZ::UxMessage::dropTextPiecesOf(m);
        note("removed", m);
    }
    std::vector<MsgEvent> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t count(const std::string& what) const
    {
        size_t n = 0;
        for (const MsgEvent& e : events()) n += e.what == what ? 1 : 0;
        return n;
    }

private:
    void note(const char* what, const ZAZ::UI::AMessage* m)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(MsgEvent{what, m->sentTS, m_ui.onThread()});
    }
    ClientTest::TestUiQueue& m_ui;
    mutable std::mutex m_mutex;
    std::vector<MsgEvent> m_events;
};

class MsgClient : public ClientTest::RecordingClient {
public:
    MsgClient(ASIO::EventLoop& loop, ClientTest::TestUiQueue& ui, ZAZ::UI::LoopClock::Ptr clock, uint32_t flags = 3)
        : RecordingClient(loop, ui, std::move(clock), flags), m_ui(ui)
    {
    }
    class List : public ZAZ::UI::AChatsList {
    public:
        List(ZAZ::UI::NetClient* nc, uint64_t uid, ClientTest::TestUiQueue& ui) : AChatsList(nc, uid), m_ui(ui) {}
        ZAZ::UI::AChat* createChat(ZAZ::UI::AChatInfo* info) override { return new MsgChat(info, owner(), m_ui); }

    private:
        ClientTest::TestUiQueue& m_ui;
    };
    class Persona : public ClientTest::TestPersona {
    public:
        Persona(ZAZ::UI::NetClient* nc, uint64_t uid, ClientTest::TestUiQueue& ui) : TestPersona(nc, uid), m_ui(ui) {}
        ZAZ::UI::AChatsList* createChatsList() override { return new List(m_netClient.get(), m_uid, m_ui); }

    private:
        ClientTest::TestUiQueue& m_ui;
    };
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new Persona(netClient(), uid, m_ui); }

private:
    ClientTest::TestUiQueue& m_ui;
};

// alice's and bob's private chat, open at both ends; files go through the service's storage.
class MsgPairFixture : public ClientTest::ChatPairFixtureOf<MsgClient> {
protected:
    MsgPairFixture() { withStorage = true; }

    void SetUp() override
    {
        ChatPairFixtureOf::SetUp();
        if (HasFatalFailure()) return;
        theirs = static_cast<MsgChat*>(privateChat(b, bob, alice));
        ours = static_cast<MsgChat*>(privateChat(a, alice, bob, false));
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        b.w.ui.run([&] { theirs->open(false); });
        ASSERT_TRUE(b.until([&] { return theirs->isOpen(); }));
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

    MsgChat* ours = nullptr;
    MsgChat* theirs = nullptr;
};

} // namespace UxTest
