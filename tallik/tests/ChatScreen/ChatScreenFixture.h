/*
 * Answers the core's chat calls from plain structs, so chat widgets can be built and driven
 * without a real client. The overrides installed at set-up take an opaque handle, find the struct
 * behind it and read it at the moment of the call. A test can therefore edit a struct at any time,
 * but nothing is signalled: the test has to trigger the change itself. The usual order is to fill
 * contacts and nlc, make a chat, select it, then build the widget.
 */
#pragma once
// A window context over the fake core with a chat client whose selected persona has a contacts
// list and a users list, chats that are fake objects with scripted facts (kind, SMS, peer, members,
// call, typing), peer contacts with scripted short info, and the number cache's entries.
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

// The defaults describe a private chat between users 1 and 2 with no call and nobody typing. Tests
// fill this with designated initializers, which must follow the declaration order, so moving a
// field breaks them.
struct ChatFacts {
    int32_t type = 1;
    int32_t sms = 0;
    uint64_t me = 1;
    uint64_t peer = 2;
    uint64_t group = 0;
    uint32_t members = 2;
    int32_t member = 1;
    int32_t hasCall = 0;
    int32_t joined = 0;
    int32_t muted = 0;
    int32_t admin = 1;
    // This is the number of people typing, while only the first two have names: 4 is shown as "Ann
    // and 3 more are typing".
    uint32_t typing = 0;
    std::string typer1 = "Ann";
    std::string typer2 = "Bob";
    std::string name = "Ann Smith";
    std::string number = "chat:cid-1";
};

struct PeerContact {
    uint64_t userId = 2;
    uint32_t flags = 0;
    uint64_t acl = 0;
    std::string name = "Ann Smith";
    std::string display = "+1 555 0100";
    std::string callNumber;
};

class ChatScreenFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        TKD_FAKE_ON(tkd_webURL, [this]() { return view("https://tallik.test"); });
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return &m_contacts; });
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_users; });
        // The entry is added before the handle is returned because the short info below searches
        // this map. Without it the user would read as all zeros.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* {
            // A user without a scripted contact gets a plain one.
            if (!contacts.count(uid))
                contacts[uid] = PeerContact{.userId = uid, .name = "", .display = "", .callNumber = ""};
            return contactHandle(uid);
        });
        TKD_FAKE_ON(tkd_zaz_chat_type, [this](void* c) { return facts(c).type; });
        TKD_FAKE_ON(tkd_zaz_chat_isSMS, [this](void* c) { return facts(c).sms; });
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [this](void* c) { return facts(c).me; });
        TKD_FAKE_ON(tkd_zaz_chat_peerUID, [this](void* c) { return facts(c).peer; });
        TKD_FAKE_ON(tkd_zaz_chat_groupId, [this](void* c) { return facts(c).group; });
        TKD_FAKE_ON(tkd_zaz_chat_membersCount, [this](void* c) { return facts(c).members; });
        TKD_FAKE_ON(tkd_zaz_chat_isChatMember, [this](void* c, uint64_t) { return facts(c).member; });
        TKD_FAKE_ON(tkd_zaz_chat_isHaveCall, [this](void* c) { return facts(c).hasCall; });
        TKD_FAKE_ON(tkd_zaz_chat_isJoinedInChatCall, [this](void* c) { return facts(c).joined; });
        TKD_FAKE_ON(tkd_zaz_chat_isMuted, [this](void* c) { return facts(c).muted; });
        TKD_FAKE_ON(tkd_zaz_chat_isMeAdminInChat, [this](void* c) { return facts(c).admin; });
        TKD_FAKE_ON(tkd_zaz_chat_displayName, [this](void* c) { return view(facts(c).name); });
        TKD_FAKE_ON(tkd_zaz_chat_getCalledNumber, [this](void* c, void*) { return view(facts(c).number); });
        TKD_FAKE_ON(tkd_zaz_chat_getTypingInfo, [this](void* c) {
            const ChatFacts& f = facts(c);
            return znd_zaz_ChatTypingInfo{view(f.typer1), view(f.typer2), f.typing, 0};
        });
        // Goes from handle back to contact by comparing the handle of each entry. contactHandle
        // may create handles on the way, but it changes another map, so the loop over contacts
        // stays valid. An unknown handle gives zeroed info.
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* h, void*) {
            tkd_zaz_ShortContactInfo info{};
            for (auto& [uid, c] : contacts)
                if (contactHandle(uid) == h) {
                    info.userId = c.userId;
                    info.flags = c.flags;
                    info.acl = c.acl;
                    info.name = view(c.name);
                    info.display = view(c.display);
                    info.callNumber = view(c.callNumber);
                }
            return info;
        });
        // An unknown number gives a zeroed entry that still carries the number. The number is
        // written last, so whatever a scripted entry holds there is replaced and tests can leave
        // it empty.
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [this](void*, void* number) {
            const std::string* n = fake().text(number);
            tkd_zaz_NLCEntry e{};
            if (n && nlc.count(*n)) e = nlc[*n];
            e.number = view(n ? *n : std::string());
            return e;
        });
        // The state is set up after the overrides, so any core call it makes is already scripted.
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        m_root = new QWidget;
        m_root->setObjectName("root");
        m_root->resize(1100, 760);
        onWhite(*m_root);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
    }
    void TearDown() override
    {
        delete m_root;
        UiFixture::TearDown();
    }
    QWidget* root() { return m_root; }
    QWidget* find(const QString& name) { return m_root->findChild<QWidget*>(name); }

    TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    tkd_EString view(const std::string& text) { return m_texts.view(text); }

    // A chat model over a new fake chat with these facts.
    std::shared_ptr<TKD::Zaz::ZazChat> makeChat(ChatFacts f)
    {
        TKDFake::Chat& handle = fake().make<TKDFake::Chat>();
        // The facts are stored before the model is made, so a core call during its construction
        // finds them.
        m_facts[handle.handle()] = std::move(f);
        return TKD::Zaz::ZazChat::byImpl(ctx(), handle.handle());
    }
    // An unknown handle gets default facts instead of an error. The reference stays valid while
    // other chats are added, as map entries do not move.
    ChatFacts& facts(void* chat) { return m_facts[chat]; }
    void select(const std::shared_ptr<TKD::Zaz::ZazChat>& chat) { TKD::Zaz::ZazState::of(ctx()).selectChat(chat); }
    // Advancing by zero leaves timed steps such as the typing dots where they are. The deferred
    // deletions need their own flush, because processEvents does not deliver them at this loop
    // level.
    void turn()
    {
        clock().advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool logged(const std::string& level, const std::string& text) const
    {
        const auto lines = logs(level);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    void* contactHandle(uint64_t uid)
    {
        auto it = m_contactObjects.find(uid);
        if (it != m_contactObjects.end()) return it->second;
        return m_contactObjects[uid] = fake().make<TKDFake::Contact>().handle();
    }

    std::map<uint64_t, PeerContact> contacts;
    std::map<std::string, tkd_zaz_NLCEntry> nlc;

private:
    QWidget* m_root = nullptr;
    std::map<void*, ChatFacts> m_facts;
    std::map<uint64_t, void*> m_contactObjects;
    TKDFake::Other m_texts;
    // These four only lend their addresses as handles; their values are not read.
    int m_client = 0;
    int m_persona = 0;
    int m_contacts = 0;
    int m_users = 0;
};
