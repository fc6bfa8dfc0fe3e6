/*
 * Scripts the fake core from plain test data and shows the resulting pages in a window. Tests fill
 * people and chats, and the scripted native calls look both up at the moment they are called, so
 * later changes show in the next answer. Chats also need a push: addChat reports the new chat
 * through the link that the client's chats list registered. What the code under test asks for
 * flows back through filterMode, filterText and the core's recorded calls. SetUp installs the
 * scripts before it hands over the client and reports it ready, and that order must stay.
 */
#pragma once
// The kit fixture's window with a signed-in chat client over the fake core: persona 1 whose
// contacts filter lists scripted contacts (the typed text narrows them by name) and whose chats
// list holds scripted chats with members, titles and last messages; and a page area that shows a
// page stack's top page under its title bar, rebuilt on every change of the stack.
#include "Kit/KitFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "UiSupport/TitledPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QTest>
#include <QVBoxLayout>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ChatPages {

// A contact row of a picker's list: the name it shows, its check box, and a tap on that box.
inline QString rowName(QWidget* row)
{
    auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(row, "contactName");
    return name ? name->text() : QString();
}
inline Tallik::Widgets::CheckBox* rowCheck(QWidget* row)
{
    return Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(row, "rowCheckBox");
}
// A row without a box counts as not picked, so a false result alone does not prove that the box is
// there.
inline bool rowPicked(QWidget* row)
{
    auto* box = rowCheck(row);
    return box && box->value();
}
// A missing box is recorded as a failure and nothing is clicked, but the calling test continues.
inline void tapRow(QWidget* row)
{
    auto* box = rowCheck(row);
    if (!box) return ADD_FAILURE() << "a row without its check box";
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
}

// The uid of the signed-in persona. Tests put it in a chat's member list themselves, as addChat
// does not add it.
constexpr uint64_t kMe = 1;

struct FakePerson {
    uint64_t uid = 0; // 0: an address-book contact without a service user
    std::string name;
    uint64_t abId = 0;
};

// A link of the member list that the core walks from firstMember through next; a null next ends
// it. The nodes belong to the fixture's m_nodes.
struct FakeMemberNode {
    uint64_t uid = 0;
    tkd_zaz_user* user = nullptr;
    FakeMemberNode* next = nullptr;
};

// What the scripted calls answer for one chat. The tests use type 2 for a group chat and type 1
// for a private chat, whose other user is peer. The position, firstMember and lastMessage are set
// by addChat, which overwrites the position passed in.
struct FakeChatData {
    int32_t type = 2;
    uint32_t position = 0;
    std::string title{};
    std::string description{};
    uint64_t peer = 0;
    int32_t muted = 0;
    uint64_t lastSeconds = 0; // 0: no messages
    // The uids for which the core answers that history can be shared; an empty set refuses
    // everybody.
    std::set<uint64_t> canShare{};
    FakeMemberNode* firstMember = nullptr;
    void* lastMessage = nullptr;
};

// Shows the stack's top page with its title; the old page widget goes on the next turn.
class PageArea : public QWidget {
public:
    PageArea(Tallik::Utils::ViewController& stack, QWidget* parent) : QWidget(parent), m_stack(stack)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_listener = stack.createListener([this] { refresh(); });
        // The stack already holds its root page and the listener reports later changes, so the
        // first page has to be built here.
        refresh();
    }
    ~PageArea() override { m_stack.delListener(m_listener); }
    void refresh()
    {
        // As the tabs' page areas do: the same page at the same depth may update itself.
        if (m_page && m_stack.refreshTop()) return;
        // The old page is hidden at once, because deleteLater keeps it alive until the event loop
        // runs and it would otherwise show beside the new one.
        if (m_page) {
            m_page->hide();
            m_page->deleteLater();
        }
        // The root page is shown bare; from the second page on, the title bar is added.
        m_page = m_stack.pages().size() > 1 ? m_stack.createWidgetWithTitle(this) : m_stack.createWidget(this);
        m_layout->addWidget(m_page);
        m_page->show();
    }
    QWidget* page() const { return m_page; }

private:
    Tallik::Utils::ViewController& m_stack;
    std::shared_ptr<Tallik::Utils::ViewControllerListener> m_listener;
    QVBoxLayout* m_layout;
    // Turns null if the page widget is destroyed elsewhere, and refresh then builds a new one
    // instead of touching a dead widget.
    QPointer<QWidget> m_page;
};

class ChatPagesFixture : public Kit::KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        root()->resize(900, 700);
        m_contactsList = fake().make<TKDFake::Other>().handle();
        // The scripts must be in place before init and the ready state below, since the client,
        // its persona and its lists are answered by them.
        scriptClient();
        scriptChats();
        scriptContacts();
        TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&m_client});
        TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);
        m_stack = std::make_unique<Tallik::Utils::ViewController>(ctx(),
                                                                  std::make_shared<UiSupport::TitledPage>("chat"));
        m_area = new PageArea(*m_stack, root());
        m_area->setGeometry(0, 0, 900, 700);
        onWhite(*m_area);
        m_area->show();
    }
    void TearDown() override
    {
        // The area goes first, because its destructor removes its listener from the stack and so
        // needs the stack alive.
        delete m_area;
        m_stack->dispose();
        m_stack.reset();
        KitFixture::TearDown();
    }

    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }
    // Lays out what changed since the last turn, as the event loop would before painting.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(); // queued shows and layouts, no deletions
    }
    // The page area settled, grabbed to <build>/grabs/<name>.png.
    void grabArea(const QString& name)
    {
        settle();
        grab(*m_area, name);
    }
    Tallik::Utils::ViewController& stack() { return *m_stack; }
    PageArea& area() { return *m_area; }
    std::shared_ptr<TKD::Zaz::ZazPersona> persona() { return TKD::Zaz::ZazState::of(ctx()).selectedPersona(); }
    std::shared_ptr<TKD::Zaz::ZazChatsList> chatsList() { return persona()->chatsList(); }

    // A service user or address-book contact the filter lists.
    void addPerson(FakePerson p) { people.push_back(std::move(p)); }
    // A chat placed at the end of the chats list; members in order.
    std::shared_ptr<TKD::Zaz::ZazChat> addChat(FakeChatData data, const std::vector<uint64_t>& members)
    {
        auto& obj = fake().make<TKDFake::Chat>();
        FakeMemberNode* prev = nullptr;
        // Links the nodes in the given order: {1, 40} gives firstMember = node 1, whose next is
        // node 40, whose next is null. An empty list leaves firstMember null.
        for (uint64_t uid : members) {
            FakeMemberNode& node = m_nodes.emplace_back();
            node.uid = uid;
            node.user = userFor(uid);
            if (prev)
                prev->next = &node;
            else
                data.firstMember = &node;
            prev = &node;
        }
        if (data.lastSeconds) {
            auto& m = fake().make<TKDFake::Message>();
            // The timestamp carries whole seconds in its upper 32 bits, so the value is shifted
            // and the fraction stays 0.
            m.info.ts = data.lastSeconds << 32;
            data.lastMessage = m.handle();
        }
        // Taken before the chat is stored, so the first chat gets 0 and the second 1. Chats made
        // by newChatHandle are in the map as well and take up a number.
        data.position = static_cast<uint32_t>(chats.size());
        // Must come before the callback, so that type, title and members can already be answered
        // when the client hears of the chat.
        chats[obj.handle()] = data;
        m_link.callbacks.onChatPlaced(static_cast<int32_t>(m_link.context), obj.handle(),
                                      static_cast<int32_t>(data.position), -1);
        return TKD::Zaz::ZazChat::byImpl(ctx(), obj.handle());
    }
    // The chat the native list makes for the next start call.
    void* newChatHandle()
    {
        auto& obj = fake().make<TKDFake::Chat>();
        chats[obj.handle()] = FakeChatData{};
        return obj.handle();
    }
    // A uid nobody was added for still gets a name, so member 40 without a person reads "User 40".
    std::string nameOf(uint64_t uid) const
    {
        for (const FakePerson& p : people)
            if (p.uid == uid) return p.name;
        return "User " + std::to_string(uid);
    }
    // Makes one user object per uid and reuses it, so a user who is in two chats has the same
    // handle in both. The name is fixed on the first call: add a person before the chats that name
    // them, or the fallback name stays.
    tkd_zaz_user* userFor(uint64_t uid)
    {
        auto it = m_users.find(uid);
        if (it != m_users.end()) return it->second;
        auto& u = fake().make<TKDFake::User>();
        u.info.uid = uid;
        u.info.name = u.view(nameOf(uid));
        m_users[uid] = u.handle();
        return u.handle();
    }
    void* contactFor(const FakePerson& p)
    {
        // The uid alone would not do as the key, since address-book contacts share uid 0; the name
        // keeps them apart. Two people with the same uid and name share one contact, whatever
        // their abId.
        const std::string key = std::to_string(p.uid) + ":" + p.name;
        auto it = m_contacts.find(key);
        if (it != m_contacts.end()) return it->second;
        auto& c = fake().make<TKDFake::Contact>();
        c.info.userId = p.uid;
        c.info.id = p.abId;
        c.info.name = c.view(p.name);
        c.info.display = c.view(p.uid ? std::string() : "+1 555 0100");
        m_contacts[key] = c.handle();
        return c.handle();
    }
    // The people the filter shows now: by mode, then the typed text in any letter case.
    std::vector<const FakePerson*> filtered() const
    {
        std::vector<const FakePerson*> out;
        const QString needle = QString::fromStdString(filterText).toLower();
        for (const FakePerson& p : people) {
            if (filterMode == 3 && p.uid == 0) continue;
            if (!needle.isEmpty() && !QString::fromStdString(p.name).toLower().contains(needle)) continue;
            out.push_back(&p);
        }
        return out;
    }
    // Gives the second recorded argument of each call with this name, in call order. A call with
    // fewer arguments adds an empty string, so the result still has one entry per call.
    std::vector<std::string> argsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const auto& c : fake().calls())
            if (c.name == name) out.push_back(c.args.size() > 1 ? c.args[1] : std::string());
        return out;
    }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    std::vector<FakePerson> people;
    std::map<void*, FakeChatData> chats;
    std::string filterText;
    uint32_t filterMode = 0;
    std::vector<void*> nextStarted; // handles the start calls answer, in order

private:
    void scriptClient()
    {
        // The same persona answers for whatever uid is asked, so this fixture has a single one.
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &m_persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return kMe; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return m_contactsList; });
        TKD_FAKE_ON(tkd_zaz_per_chatsList, [this](void*) -> void* { return &m_chatsList; });
    }
    void scriptChats()
    {
        // Keeps a copy of the link, through which addChat later calls back into the client.
        TKD_FAKE_ON(tkd_zaz_chl_setLink, [this](void*, const tkd_zaz_ChatsListLink* l) { m_link = *l; });
        // Uses find because operator[] would insert an entry for an unknown handle and so shift
        // the position addChat gives to the next chat. Unknown handles get zero, null or an empty
        // view from the calls below.
        auto data = [this](void* c) -> FakeChatData* {
            auto it = chats.find(c);
            return it == chats.end() ? nullptr : &it->second;
        };
        TKD_FAKE_ON(tkd_zaz_chat_type, [data](void* c) { return data(c) ? data(c)->type : 0; });
        TKD_FAKE_ON(tkd_zaz_chat_position, [data](void* c) { return data(c) ? data(c)->position : 0u; });
        TKD_FAKE_ON(tkd_zaz_chat_peerUID, [data](void* c) { return data(c) ? data(c)->peer : 0; });
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [](void*) { return kMe; });
        TKD_FAKE_ON(tkd_zaz_chat_isMuted, [data](void* c) { return data(c) ? data(c)->muted : 0; });
        TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [data](void* c) { return data(c) ? data(c)->lastMessage : nullptr; });
        TKD_FAKE_ON(tkd_zaz_chat_isCanShareHistory,
                    [data](void* c, uint64_t uid) { return data(c) && data(c)->canShare.contains(uid) ? 1 : 0; });
        TKD_FAKE_ON(tkd_zaz_chat_title, [this, data](void* c) {
            return data(c) ? fake().make<TKDFake::Other>().view(data(c)->title) : tkd_EString{};
        });
        // Answers with the title too, so a private chat shows the title the test gave it and not
        // its peer's name.
        TKD_FAKE_ON(tkd_zaz_chat_displayName, [this, data](void* c) {
            return data(c) ? fake().make<TKDFake::Other>().view(data(c)->title) : tkd_EString{};
        });
        TKD_FAKE_ON(tkd_zaz_chat_description, [this, data](void* c) {
            return data(c) ? fake().make<TKDFake::Other>().view(data(c)->description) : tkd_EString{};
        });
        TKD_FAKE_ON(tkd_zaz_chat_firstMember,
                    [data](void* c) -> void* { return data(c) ? data(c)->firstMember : nullptr; });
        TKD_FAKE_ON(tkd_zaz_chm_next, [](void* m) -> void* { return static_cast<FakeMemberNode*>(m)->next; });
        TKD_FAKE_ON(tkd_zaz_chm_info, [](void* m) {
            auto* n = static_cast<FakeMemberNode*>(m);
            return tkd_zaz_MemberInfo{n->uid, TKDFake::Handle{n->user}};
        });
        // Private and group starts share this one queue, so a test that makes both must push the
        // handles in the order of the calls. An empty queue answers null.
        auto next = [this]() -> void* {
            if (nextStarted.empty()) return nullptr;
            auto* h = nextStarted.front();
            nextStarted.erase(nextStarted.begin());
            return h;
        };
        TKD_FAKE_ON(tkd_zaz_chl_startPrivateChat, [next](void*, uint64_t) { return next(); });
        TKD_FAKE_ON(tkd_zaz_chl_startGroupChat, [next](void*, void*) { return next(); });
        TKD_FAKE_ON(tkd_zaz_chatci_create, [this]() -> void* { return fake().make<TKDFake::Other>().handle(); });
    }
    void scriptContacts()
    {
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter, [this](void*, int32_t) -> void* {
            auto& f = fake().make<TKDFake::Other>();
            f.kind = "cnf";
            return f.handle();
        });
        TKD_FAKE_ON(tkd_zaz_cnf_init, [this](void*, uint32_t mode, void* text) {
            filterMode = mode;
            // The core may have no text for the handle; that counts as no filter text, and the
            // list is not narrowed.
            filterText = fake().text(text) ? *fake().text(text) : std::string();
        });
        TKD_FAKE_ON(tkd_zaz_cnf_setFilter, [this](void*, uint32_t mode, void* text, int32_t) {
            filterMode = mode;
            filterText = fake().text(text) ? *fake().text(text) : std::string();
        });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return static_cast<uint32_t>(filtered().size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [this](void*, uint32_t index) -> void* {
            auto list = filtered();
            // An index past the end answers null, which can happen when the filter shrinks between
            // the size call and this one.
            return index < list.size() ? contactFor(*list[index]) : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* {
            for (const FakePerson& p : people)
                if (p.uid == uid) return contactFor(p);
            return nullptr;
        });
    }

    // The three ints serve only through their addresses, as distinct non-null handles for the
    // client, the persona and the chats list; their values are not read.
    int m_client = 0;
    int m_persona = 0;
    int m_chatsList = 0;
    void* m_contactsList = nullptr;
    tkd_zaz_ChatsListLink m_link{};
    // A deque, because emplace_back leaves earlier elements where they are. In a vector, growth
    // would move the nodes and break the firstMember and next pointers.
    std::deque<FakeMemberNode> m_nodes;
    std::map<uint64_t, tkd_zaz_user*> m_users;
    std::map<std::string, void*> m_contacts;
    std::unique_ptr<Tallik::Utils::ViewController> m_stack;
    PageArea* m_area = nullptr;
};

} // namespace ChatPages
