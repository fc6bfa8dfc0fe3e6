/*
 * Sets up two UI contexts over one fake core, so that a test can send a request from window 2 and
 * read what window 1 did as plain strings. SetUp scripts the native side first, starts the session
 * on top of it, then adds meetings, installs the request handler and starts window 2. The calls,
 * some native functions, the session listener and the handler's hooks write to the same seen list,
 * so its order is the order of events across them.
 */
#pragma once
// Window 1 with a started user session (personas 100 and 200, each with two numbers, a hosted and
// a guest meeting, a call history, stand-in calls) and the main window's request handler, window 2
// beside it in the same process; the fake core carries requests between them. Every hook of the
// handler records what it is told in seen.
#include "../../../tkd/tests/Session/FakeAccount.h"
#include "Channel/Value.h"
#include "TKD/TkdCSList.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKDFake/MeetingsFake.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/App/MainWindowIPCImplementation.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MwTest {

// A call of the session's list; accept and activation are recorded.
struct Call : TKD::TkdCallSession {
    // The list is held by reference and must outlive the call; in the fixture seen is declared
    // before calls and so is destroyed after it.
    Call(std::string id, std::vector<std::string>& seen) : id(std::move(id)), seen(seen) {}
    std::string id;
    std::vector<std::string>& seen;
    bool ringing = true;

    QString sessionId() const override { return QString::fromStdString(id); }
    // The object's own address serves as its native handle, which keeps the handles of two calls
    // distinct.
    tkd_csb* handle() const override { return TKDFake::Handle{const_cast<Call*>(this)}; }
    bool isSessionReady() const override { return true; }
    bool isActive() const override { return false; }
    bool isConference() const override { return false; }
    bool isRinging() const override { return ringing; }
    uint32_t phoneCallFlags() const override { return 0; }
    bool isNoMainWindow() const override { return false; }
    bool isViewer() const override { return false; }
    bool isHoldByUser() const override { return false; }
    bool isInParitipantLobby() const override { return false; }
    QString peerNumberValue() const override { return {}; }
    // Only records, for example "active 7 on"; isActive keeps answering false afterwards.
    void turnActiveFlag(bool on) override { seen.push_back("active " + id + (on ? " on" : " off")); }
    void turnHold(bool) override {}
    void accept() override { seen.push_back("accept " + id); }
    void requestViewer() override {}
};

// The native list holds the phone calls, then the host-lobby calls (in no collection of their own here).
struct Calls : TKD::TkdCSList {
    std::vector<TKD::TkdCallSessionPtr> phone, lobby;
    tkd_csl* handle() const override { return TKDFake::Handle{const_cast<Calls*>(this)}; }
    std::vector<TKD::TkdCallSessionPtr> phoneSessions() const override { return phone; }
    std::vector<TKD::TkdCallSessionPtr> otherDeviceSessions() const override { return {}; }
    // Has to match the range that session accepts, which runs through both vectors.
    uint32_t callsCount() override { return uint32_t(phone.size() + lobby.size()); }
    TKD::TkdCallSessionPtr session(uint32_t i) override
    {
        // Lobby calls follow the phone calls: with two phone calls and one in the lobby, index 2
        // becomes lobby.at(0). An index past both makes at throw.
        return i < phone.size() ? phone.at(i) : lobby.at(i - phone.size());
    }
    TKD::TkdCallSessionPtr findActiveCall(const TKD::TkdCallSessionPtr&) override { return nullptr; }
    // Each call asked for; it starts when next is set (once).
    TKD::TkdCallSessionPtr startOutCall(tkd_us*, const TKD::TkdStartCallInfo& info) override
    {
        started.push_back(info);
        // Hands next out and leaves null behind, so a second request starts nothing unless the
        // test sets next again. The request is recorded in either case.
        return std::exchange(next, nullptr);
    }
    std::vector<TKD::TkdStartCallInfo> started;
    TKD::TkdCallSessionPtr next;
    void addPhoneListener(std::shared_ptr<TKD::TkdCSCListener>) override {}
};

// One group of the call history. Its address is the handle given to the session, and the item info
// views name and number in place, so an entry must stay alive and unmoved while it is in use.
struct HistoryGroup {
    uint64_t peer = 0;
    uint32_t kind = 0;
    std::string name{}, number{};
    tkd_zaz_PHGroupEntryInfo first{};
};

class MainWindowRequests : public SessionFixture, public TKD::TkdUserSessionListenerMixIn {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        meetings = std::make_unique<TKDFake::Meetings::MeetingWorld>();
        account.add(100, {"15550001", "15550002"});
        account.add(200, {"15550003", "15550004"});
        account.script();
        // Must run before the session starts: these functions hand out the managers and catch the
        // links that addMeetings needs later.
        scriptPersonaParts();
        stored["subscriptionId"] = "77";
        stored["wsToken"] = "tok";
        // Set before the session starts, so that it takes this list; the test keeps the same
        // object through calls and can change it later.
        TKD::TkdUserSession::setCSListFactory(*ctx, [this](TKD::UiContext&, void*) { return calls; });
        calls->phone.push_back(std::make_shared<Call>("7", seen));
        calls->phone.push_back(std::make_shared<Call>("8", seen));
        calls->lobby.push_back(std::make_shared<Call>("9", seen));
        TKD::TkdUserSession::startDefaultSession(*ctx);
        session = TKD::TkdUserSession::current(*ctx);
        account.clientLink.callbacks.onPersonaAdded(0, 200);
        account.clientLink.callbacks.onClientReady(0);
        session->addListener(this);
        // Needs the managers of both personas to have registered their links, so it follows the
        // start of the session and the arrival of persona 200.
        addMeetings();
        recordHooks();
        Tallik::App::MainWindowIPCImplementation::of(*ctx).install();

        two = std::make_unique<TKD::UiContext>(2, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        two->start();
        // Id 1 wakes the fixture's own context and any other id wakes window 2, which is how a
        // request and its reply cross between them.
        fake().setHost([this](uint32_t id) {
            TKD::UiContext& c = id == 1 ? *ctx : *two;
            c.enter();
            c.channel.onMethod("wakeUpQueue", Channel::Value());
        });
        fake().deliverWakes();
        // Drops what the setup itself recorded, so a test sees only the effects of its own steps.
        seen.clear();
    }
    // The listener is removed while the context still exists, because session is a plain pointer
    // that this fixture does not own. The native meetings go after both contexts, since models
    // there may still hold their handles.
    void TearDown() override
    {
        if (session) session->delListener(this);
        two.reset();
        ctx.reset();
        meetings.reset();
        FakeFixture::TearDown();
    }

    // Records the new persona with the session's selected number, in the form "persona 200
    // 15550003", or "none" in place of the number when none is selected.
    void onPersonaChanged(const TKD::PersonaPtr&, const TKD::PersonaPtr& now) override
    {
        const auto& n = session->selectedNumber();
        seen.push_back("persona " + std::to_string(now->uid()) + " " + (n ? n->e164.toStdString() : "none"));
    }

    // Sends from window 2 with a reply callback; the reply, or "(none)" when none came.
    std::string ask(int32_t code, const QString& payload)
    {
        // The starting text keeps a missing reply apart from an empty one.
        std::string reply = "(none)";
        two->channel.doIPC(code, payload, 1, [&](const QString& t) { reply = t.toStdString(); });
        // Runs the wakes of both windows before returning, so the caller gets the reply without an
        // event loop.
        fake().deliverWakes();
        return reply;
    }
    std::vector<std::string> logs() const
    {
        std::vector<std::string> out;
        for (const TKDFake::LogLine& l : fake().logs()) out.push_back(l.level + " " + l.text);
        return out;
    }
    // Compares the whole line, level, space and text; a part of the text does not match.
    bool logged(const std::string& levelAndText) const
    {
        for (const std::string& l : logs())
            if (l == levelAndText) return true;
        return false;
    }
    uint64_t selectedPersona() const { return TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->uid(); }

    FakeAccount account{fake()};
    std::vector<std::string> seen;
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    std::unique_ptr<TKDFake::Meetings::MeetingWorld> meetings;
    std::unique_ptr<TKD::UiContext> two;
    TKD::TkdUserSession* session = nullptr;
    // Entries are handed out by address, and a deque keeps those addresses valid when groups are
    // appended.
    std::deque<HistoryGroup> history; // persona 100's call history
    // Only the addresses matter: each serves as a distinct opaque handle, and the values are not
    // read.
    int history100 = 0, history200 = 0, manager100 = 0, manager200 = 0, contacts100 = 0, contact = 0, chat = 0;
    std::map<void*, tkd_zaz_mm_Link> managerLinks;

private:
    void scriptPersonaParts()
    {
        // Turns a native persona handle into its uid, or 0 for an unknown handle, which the
        // functions below answer with null.
        auto persona = [this](void* p) -> uint64_t { return account.find(p) ? account.find(p)->uid : 0; };
        TKD_FAKE_ON(tkd_zaz_per_phoneHistory, [this, persona](void* p) -> void* {
            return persona(p) == 100 ? &history100 : persona(p) == 200 ? &history200 : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_per_meetings, [this, persona](void* p) -> void* {
            return persona(p) == 100 ? &manager100 : persona(p) == 200 ? &manager200 : nullptr;
        });
        // Persona 200 has no contact list here and gets null.
        TKD_FAKE_ON(tkd_zaz_per_contacts,
                    [this, persona](void* p) -> void* { return persona(p) == 100 ? &contacts100 : nullptr; });
        // Stores a copy of the link under its manager, so the callbacks can be used after the
        // caller's struct is gone.
        TKD_FAKE_ON(tkd_zaz_mm_setLink, [this](void* h, const tkd_zaz_mm_Link* l) { managerLinks[h] = *l; });
        // Any history but that of persona 100 counts as empty.
        TKD_FAKE_ON(tkd_zaz_ph_size, [this](void* h) -> uint32_t {
            return h == &history100 ? static_cast<uint32_t>(history.size()) : 0;
        });
        // An index past the end gives null, which the two functions below answer with a zeroed
        // struct.
        TKD_FAKE_ON(tkd_zaz_ph_group, [this](void* h, uint32_t i) -> void* {
            return h == &history100 && i < history.size() ? &history[i] : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_ph_itemInfo, [](void* g) {
            tkd_zaz_PHItemInfo info{};
            if (auto* x = static_cast<HistoryGroup*>(g)) {
                info.peerId = x->peer;
                info.groupKind = x->kind;
                info.entriesCount = 1;
                info.name = view(x->name);
                info.callNumber = view(x->number);
            }
            return info;
        });
        // The entry index is ignored, in line with the single entry that the item info reports for
        // each group.
        TKD_FAKE_ON(tkd_zaz_ph_groupEntryInfo, [](void* g, uint32_t) {
            return g ? static_cast<HistoryGroup*>(g)->first : tkd_zaz_PHGroupEntryInfo{};
        });
        // Every user gets the same contact handle; the uid in seen tells which one was asked for.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* {
            seen.push_back("needForUser " + std::to_string(uid));
            return &contact;
        });
        TKD_FAKE_ON(tkd_zaz_cli_privateChat, [this](void*, uint64_t persona, uint64_t user) -> void* {
            seen.push_back("privateChat " + std::to_string(persona) + ":" + std::to_string(user));
            return &chat;
        });
        TKD_FAKE_ON(tkd_zaz_cli_myUID, [](void*) -> uint64_t { return 100; });
        TKD_FAKE_ON(tkd_zaz_chat_sendMessage, [this](void*, void* text) -> void* {
            seen.push_back("sendMessage " + textOf(text));
            return nullptr;
        });
    }
    void addMeetings()
    {
        // Persona 100 hosts meeting 5 on bridge 900; persona 200 is a guest of meeting 6 on 901.
        TKDFake::Meetings::FakeMeeting& hosted =
            meetings->add({.id = 5, .hostId = 100, .title = "Weekly", .bridgeId = 900, .meHost = 1});
        TKDFake::Meetings::FakeMeeting& guest =
            meetings->add({.id = 6, .hostId = 300, .title = "Theirs", .bridgeId = 901, .meHost = 0});
        // The meeting arrives as the core would report it, through the manager's own callback and
        // index. The lookup throws if that manager has registered no link.
        const tkd_zaz_mm_Link& l100 = managerLinks.at(&manager100);
        l100.onMeetingAdded(int32_t(l100.index), TKDFake::Handle{&hosted});
        const tkd_zaz_mm_Link& l200 = managerLinks.at(&manager200);
        l200.onMeetingAdded(int32_t(l200.index), TKDFake::Handle{&guest});
    }
    void recordHooks()
    {
        auto& h = Tallik::Mw::MainWindowIPCHooks::of(*ctx);
        // Each hook keeps a copy of say, which points back to the fixture, so the hooks may run
        // only while the fixture lives.
        auto say = [this](std::string s) { seen.push_back(std::move(s)); };
        h.onZeroIPCCall = [say](const QString& t) { say("zero " + t.toStdString()); };
        h.chatAvatarInfo = [say](const QString& chat) {
            say("avatars " + chat.toStdString());
            return QList<TKD::TkdAvatarInfo>{{"https://a/1.png", "AB", true, 2, 0}};
        };
        // "native" needs both a contact and a handle in it; a null contact and one without a
        // handle both read "empty".
        h.showContactInfo = [say](const std::shared_ptr<TKD::Zaz::ZazContact>& c) {
            say(std::string("contactInfo ") + (c && c->handle() ? "native" : "empty"));
        };
        h.onFraudDetectedStatus = [say](const QString& s) { say("fraud " + s.toStdString()); };
        h.showWarningDialog = [say](const QString& m, const QString& t, const QString& a,
                                    std::function<void()> closed) {
            say("dialog " + m.toStdString() + "|" + t.toStdString() + "|" + a.toStdString());
            // Closes the dialog at once, so whatever waits for it runs within the same request.
            closed();
        };
        h.logout = [say](bool revoke) { say(std::string("logout revoke=") + (revoke ? "1" : "0")); };
        h.tryDial = [say](const QString& n) { say("dial " + n.toStdString()); };
        h.openChatForNumber = [say](const QString& n, const QString& uid) {
            say("openChatForNumber " + n.toStdString() + " " + uid.toStdString());
        };
        // The brackets make an empty text or one with spaces visible in the record.
        h.sendMessageToChatForNumber = [say](const QString& n, const QString& text, const QString& uid) {
            say("sendToNumber " + n.toStdString() + " [" + text.toStdString() + "] " + uid.toStdString());
        };
        // This hook belongs to the meetings' own set in the context, not to the request handler's.
        ctx->single<TKD::Zaz::ZazMeetingsHooks>().sendAttendeesToConfWindow = [say](const TKD::Zaz::ZazMeeting& m) {
            say("attendees " + std::to_string(m.meetingId()));
        };
        // A missing group reads "none", which keeps it apart from group 0.
        h.setAutoAcceptGroupId = [say](std::optional<int64_t> g) {
            say("autoAccept " + (g ? std::to_string(*g) : "none"));
        };
        h.acceptGroup = [say](int64_t g, int64_t m) {
            say("acceptGroup " + std::to_string(g) + " " + std::to_string(m));
        };
        h.acceptCallById = [say](int64_t c, int64_t t) {
            say("acceptCall " + std::to_string(c) + " " + std::to_string(t));
        };
    }
};

} // namespace MwTest
