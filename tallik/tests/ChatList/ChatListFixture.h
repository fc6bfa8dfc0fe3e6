/*
 * Replaces the native chat functions with lambdas that read plain structs, so the real model and
 * widgets run over data a test can edit. A native handle is simply the address of a fake object,
 * which is why personas, chats and messages live in deques: appending at the end never moves the
 * elements already there. SetUp creates persona 1 and installs the lambdas, startClient connects
 * the client, and addChat then reports chats through the callbacks the client's list has
 * registered. The lambdas read the fields when called, so a later change to a field is seen by the
 * next native query. TearDown drops the selection before the widgets and the context go.
 */
#pragma once
// A window context over the fake native core with a chat client whose personas (1, and 2 on
// demand) have chats lists of plain test chats: names, kinds, positions, unread counts, flags,
// last messages, members and typing, all read from FakeChat fields. Loads and actions on the
// native side are recorded by the fake core.
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"


#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ChatListTest {

// Both the member and its user field serve as handles, so a copy or a move gives it a new
// identity. Take handles only once the member is in its final chat.
struct FakeMember {
    uint64_t uid = 0;
    std::string name;
    // Next member in the same chat's deque, null at the end; addChat sets it, so a member appended
    // later is not reached by the walk.
    FakeMember* next = nullptr;
    int user = 0; // its address is the native user
};

struct FakeMessage {
    // Seconds sit in the upper 32 bits, so 1700000000 is stored as 1700000000 << 32.
    uint64_t ts = 0;
    std::string text;
};

// Tests fill this with designated initializers, which must follow the order of declaration, so
// moving a field can break their compilation.
struct FakeChat {
    int32_t refId = -1;
    int32_t type = 1;
    // Overwritten by addChat, as is me; values given in an initializer do not survive.
    uint32_t position = 0;
    uint32_t unread = 0;
    uint64_t me = 1;
    uint64_t peer = 0;
    uint64_t group = 0;
    int32_t muted = 0;
    int32_t pinned = 0;
    int32_t sms = 0;
    int32_t member = 1;
    // Serves both as the "someone is typing" flag and as the number of typing users.
    int32_t typing = 0;
    // Reported as it is, independent of members.size(), so a chat can claim nine members and list
    // four.
    uint32_t membersCount = 2;
    std::string name{};
    std::string typingFirst{};
    // Not owned; usually points into the fixture's messages, and null means the chat has no last
    // message.
    FakeMessage* last = nullptr;
    std::deque<FakeMember> members{};
    uint32_t history = 0;
    int32_t allHistory = 0;
    std::string cid{};
};

struct FakePersonaParts {
    uint64_t uid = 1;
    int chatsList = 0; // addresses are the native lists
    int contacts = 0;
    int users = 0;
    // Copy of what the client registered through setLink; addChat calls its callbacks.
    tkd_zaz_ChatsListLink link{};
};

class ChatListFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_root = new QWidget;
        m_root->resize(1280, 900);
        Tallik::Widgets::OverlayRoot::set(ctx(), m_root);
        m_root->show();
        // Persona 1 must exist before startClient, which selects it.
        personas.emplace_back();
        script();
    }
    void TearDown() override
    {
        // Must run while the context is still alive, as the selection is reached through ctx().
        TKD::Zaz::ZazState::of(ctx()).selectChat(nullptr);
        // The draft fix-ups of the selections run (and let their chats go) before the context ends.
        clock().advance(TKD::Zaz::ZazState::kDraftFixUpDelayMs);
        delete m_root;
        UiFixture::TearDown();
        // Objects given to deleteLater are freed only when this event is delivered, and no event
        // loop is running here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Tallik::Widgets::OverlayLayer& layer() { return ctx().single<Tallik::Widgets::OverlayLayer>(); }
    // The widget of the overlay's top item, or null.
    QWidget* topItem()
    {
        const auto& items = layer().items();
        return items.empty() ? nullptr : items.back()->widget();
    }
    // The lines of w's child label of that name.
    static QString linesOf(QWidget* w, const char* name)
    {
        // A null widget or a missing label gives an empty string. Wrapped lines are joined with
        // spaces, so the expected text does not depend on where it wraps.
        auto* l = w ? Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(w, name) : nullptr;
        return l ? l->shownLines().join(' ') : QString();
    }
    // Runs what waits for the next turn.
    void turn() { clock().advance(0); }
    TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    // The contacts filter of a search finds this one contact (the list's suggestions).
    TKDFake::Contact& suggestContact(uint64_t userId, const char* name)
    {
        auto& contact = fake().make<TKDFake::Contact>();
        contact.info.userId = userId;
        contact.info.name = contact.view(name);
        // The filter's arguments are ignored, so every search finds this contact whatever its
        // text; call this before typing into the search field.
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t) -> void* { return &m_suggestionFilter; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [](void*) { return 1u; });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [&contact](void*, uint32_t) -> void* { return contact.handle(); });
        return contact;
    }
    int m_suggestionFilter = 0;

    static FakeChat* chatOf(void* c) { return static_cast<FakeChat*>(c); }
    static FakePersonaParts* partsOf(void* p) { return static_cast<FakePersonaParts*>(p); }
    // A view, not a copy: the string must outlive every use of the result, so pass fields of
    // stored fakes and not temporaries.
    static tkd_EString str(const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; }
    FakePersonaParts* partsOfList(void* list)
    {
        // Finds the owner by the address of its list field, and gives null for a list that belongs
        // to no persona.
        for (auto& p : personas)
            if (&p.chatsList == list) return &p;
        return nullptr;
    }

    void script()
    {
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t uid) -> void* {
            // Uid 0 matches the first persona; an unknown uid gives null.
            for (auto& p : personas)
                if (uid == 0 || p.uid == uid) return &p;
            return nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void* p) { return static_cast<FakePersonaParts*>(p)->uid; });
        TKD_FAKE_ON(tkd_zaz_per_chatsList, [](void* p) -> void* { return &partsOf(p)->chatsList; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [](void* p) -> void* { return &partsOf(p)->contacts; });
        TKD_FAKE_ON(tkd_zaz_per_usersList, [](void* p) -> void* { return &static_cast<FakePersonaParts*>(p)->users; });
        TKD_FAKE_ON(tkd_zaz_chl_setLink, [this](void* list, const tkd_zaz_ChatsListLink* l) {
            if (FakePersonaParts* p = partsOfList(list)) p->link = *l;
        });
        TKD_FAKE_ON(tkd_zaz_chl_isHaveloadRequest, [this](void*) { return loading; });
        TKD_FAKE_ON(tkd_zaz_chl_isAllChatsLoaded, [this](void*) { return allLoaded; });
        TKD_FAKE_ON(tkd_zaz_chat_getRefId, [](void* c) { return chatOf(c)->refId; });
        TKD_FAKE_ON(tkd_zaz_chat_setRefId, [](void* c, int32_t id) { chatOf(c)->refId = id; });
        TKD_FAKE_ON(tkd_zaz_chat_type, [](void* c) { return chatOf(c)->type; });
        TKD_FAKE_ON(tkd_zaz_chat_isSMS, [](void* c) { return chatOf(c)->sms; });
        TKD_FAKE_ON(tkd_zaz_chat_position, [](void* c) { return chatOf(c)->position; });
        TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [](void* c) { return chatOf(c)->unread; });
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void* c) { return chatOf(c)->me; });
        TKD_FAKE_ON(tkd_zaz_chat_peerUID, [](void* c) { return chatOf(c)->peer; });
        TKD_FAKE_ON(tkd_zaz_chat_groupId, [](void* c) { return chatOf(c)->group; });
        TKD_FAKE_ON(tkd_zaz_chat_isMuted, [](void* c) { return chatOf(c)->muted; });
        TKD_FAKE_ON(tkd_zaz_chat_isPinned, [](void* c) { return chatOf(c)->pinned; });
        // The uid asked about is ignored: the answer is the same for every user of the chat.
        TKD_FAKE_ON(tkd_zaz_chat_isChatMember, [](void* c, uint64_t) { return chatOf(c)->member; });
        TKD_FAKE_ON(tkd_zaz_chat_membersCount, [](void* c) { return chatOf(c)->membersCount; });
        TKD_FAKE_ON(tkd_zaz_chat_isTypingUsersExist, [](void* c) { return chatOf(c)->typing; });
        TKD_FAKE_ON(tkd_zaz_chat_getTypingInfo, [](void* c) {
            znd_zaz_ChatTypingInfo i{};
            i.firstUserName = str(chatOf(c)->typingFirst);
            i.usersCount = uint32_t(chatOf(c)->typing);
            return i;
        });
        TKD_FAKE_ON(tkd_zaz_chat_historySize, [](void* c) { return chatOf(c)->history; });
        TKD_FAKE_ON(tkd_zaz_chat_isAllHistoryLoaded, [](void* c) { return chatOf(c)->allHistory; });
        TKD_FAKE_ON(tkd_zaz_chat_chatID, [](void* c, void*) { return str(chatOf(c)->cid); });
        TKD_FAKE_ON(tkd_zaz_chat_displayName, [](void* c) { return str(chatOf(c)->name); });
        TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [](void* c) -> void* { return chatOf(c)->last; });
        TKD_FAKE_ON(tkd_zaz_chat_firstMember, [](void* c) -> void* {
            auto& m = chatOf(c)->members;
            // Null for an empty chat, which ends the member walk before it starts.
            return m.empty() ? nullptr : &m.front();
        });
        TKD_FAKE_ON(tkd_zaz_chm_next, [](void* m) -> void* { return static_cast<FakeMember*>(m)->next; });
        TKD_FAKE_ON(tkd_zaz_chm_info, [](void* m) {
            auto* f = static_cast<FakeMember*>(m);
            return tkd_zaz_MemberInfo{f->uid, TKDFake::Handle{&f->user}};
        });
        TKD_FAKE_ON(tkd_zaz_user_info, [this](void* u) {
            tkd_zaz_UserInfo info{};
            // Searches the members of all chats for the user's address. A user that belongs to
            // none gets an empty info, without a name.
            for (auto& c : chats)
                for (FakeMember& m : c.members)
                    if (&m.user == u) info.name = str(m.name);
            return info;
        });
        TKD_FAKE_ON(tkd_zaz_msg_info, [](void* m, int32_t) {
            auto* f = static_cast<FakeMessage*>(m);
            tkd_zaz_MsgInfo info{};
            info.ts = f->ts;
            info.text = str(f->text);
            return info;
        });
    }

    // The client over the fake personas; persona 1 selected.
    void startClient()
    {
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&client});
        // Taken after init, so loads() reports only what is requested from here on.
        callsBefore = TKDFake::Core::instance().calls().size();
    }
    void addSecondPersona()
    {
        personas.emplace_back();
        // Set before the callback below, since a lookup of uid 2 finds nothing until then.
        personas.back().uid = 2;
        TKD::Zaz::ZazClient::__onPersonaAdded(ctx(), 0, 2);
    }
    std::shared_ptr<TKD::Zaz::ZazPersona> persona(uint64_t uid = 1)
    {
        const auto& c = TKD::Zaz::ZazState::of(ctx()).client();
        // Null before the client has started or when it has no such persona.
        return c ? c->findPersona(uid) : nullptr;
    }

    // A chat placed at the end of persona's list.
    FakeChat& addChat(FakeChat chat, size_t persona = 0)
    {
        FakeChat& c = chats.emplace_back(std::move(chat));
        // Linked after the move into chats, when the addresses are final. Writing i + 1 < size()
        // also keeps an empty deque from wrapping below zero.
        for (size_t i = 0; i + 1 < c.members.size(); ++i) c.members[i].next = &c.members[i + 1];
        FakePersonaParts& p = personas[persona];
        c.me = p.uid;
        // The map starts each persona at 0, so successive chats get positions 0, 1, 2 in the order
        // they are added.
        c.position = placed[persona]++;
        // Needs the link registered by the client, so startClient has to come first.
        p.link.callbacks.onChatPlaced(int32_t(p.link.context), TKDFake::Handle{&c}, int32_t(c.position), -1);
        return c;
    }
    std::shared_ptr<TKD::Zaz::ZazChat> model(FakeChat& c)
    {
        return TKD::Zaz::ZazChat::byImpl(ctx(), TKDFake::Handle{&c});
    }
    FakeMessage& message(std::string text, uint32_t seconds)
    {
        // Widened to 64 bits before the shift, because shifting a 32-bit value by 32 is undefined.
        return messages.emplace_back(FakeMessage{uint64_t(seconds) << 32, std::move(text)});
    }
    std::vector<std::string> loads() const
    {
        std::vector<std::string> out;
        const auto& calls = TKDFake::Core::instance().calls();
        // Skips the calls made while the client started, then collects the second argument of each
        // load in call order.
        for (size_t i = callsBefore; i < calls.size(); ++i)
            if (const auto& call = calls[i]; call.name == "tkd_zaz_chl_loadRecentChats") out.push_back(call.args.at(1));
        return out;
    }

    QWidget* m_root = nullptr;
    int client = 0;
    size_t callsBefore = 0; // the client's own loads come before
    // The answers to "is a load under way" and "are all chats loaded", shared by the lists of all
    // personas; a test sets them to play those states.
    int32_t loading = 0;
    int32_t allLoaded = 0;
    std::deque<FakePersonaParts> personas;
    // Next free position for each index into personas.
    std::map<size_t, uint32_t> placed;
    std::deque<FakeChat> chats;
    std::deque<FakeMessage> messages;
};

} // namespace ChatListTest
