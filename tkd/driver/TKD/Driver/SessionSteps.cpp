// The session steps of the scenario: the session started from the stored identity up to the
// client's ready state 5, the main persona, its recent chats with the assistant chat, and the
// wallet change the service announces.
#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"

#include <QJsonArray>

#include <algorithm>

namespace TKD::Driver {

namespace {

// The connected and ready state of the client.
constexpr int32_t kStateReady = 5;
// The page of recent chats the client model loads for a persona.
constexpr int32_t kRecentChats = 50;

} // namespace

// Both values must be present before anything native is created, so an empty store fails early.
// The callbacks are only registered here; the step passes later, from sessionProgress.
void Scenario::startDefaultSession()
{
    void* cfg = config();
    // Refreshed first so that the getters below read the stored identity and not values held from
    // earlier.
    m_ctx.main.cfg_identity_refresh(cfg);
    const QString subscription = Tkd::str(m_ctx.main.cfg_identity_getSubscriptionId(cfg));
    const QString wsToken = Tkd::str(m_ctx.main.cfg_identity_getWSToken(cfg));
    if (subscription.isEmpty() || wsToken.isEmpty()) return fail("no stored identity");
    // Text that is not a number becomes 0 here without failing the step.
    m_subscriptionId = subscription.toULongLong();
    tkd_us_UxLink none{};
    m_session = m_ctx.us.create(&none);
    if (!m_session) return fail("no session");
    m_client = m_ctx.us.ucClient(m_session);
    tkd_zaz_ClientLink link{};
    link.callbacks.onStateChanged = m_ctx.callables.get<&Scenario::__onStateChanged>();
    link.callbacks.onClientReady = m_ctx.callables.get<&Scenario::__onClientReady>();
    link.callbacks.onWalletChanged = m_ctx.callables.get<&Scenario::__onWalletChanged>();
    // The link is set before start, so state changes raised from start onward reach the callbacks.
    m_ctx.zaz.cli_setLink(m_client, &link);
    Tkd& t = m_ctx.tkd;
    m_ctx.us.start(m_session, t.tmpStr1(subscription), t.tmpStr2(wsToken), t.tmpStr4(t.talkURL()));
}

void Scenario::__onStateChanged(UiContext& ctx, int32_t, int32_t state)
{
    Scenario& self = ctx.single<Scenario>();
    self.m_states.push_back(state);
    self.sessionProgress();
}

void Scenario::__onClientReady(UiContext& ctx, int32_t)
{
    Scenario& self = ctx.single<Scenario>();
    self.m_ready = true;
    self.sessionProgress();
}

// Ready and state 5 may come in either order, so both callbacks end here and whichever comes last
// passes the step. Only the latest state counts: 1, 5 passes once ready, while 5, 1 keeps waiting.
// The name check keeps later state changes from passing another step.
void Scenario::sessionProgress()
{
    if (std::string(currentName()) != "startDefaultSession" || !m_ready || m_states.empty() ||
        m_states.back() != kStateReady)
        return;
    QJsonArray states;
    for (int32_t s : m_states) states.append(s);
    // Ids go out as text because a JSON number held as a double loses exactness above 2^53.
    pass({{"states", states}, {"subscriptionId", QString::number(m_subscriptionId)}});
}

void Scenario::mainPersona()
{
    m_persona = m_ctx.zaz.cli_persona(m_client, 0);
    if (!m_persona) return fail("no main persona");
    m_uid = m_ctx.zaz.per_uid(m_persona);
    m_chats = m_ctx.zaz.per_chatsList(m_persona);
    // A null chats list is only reported here; recentChats is the step that fails on it.
    pass({{"uid", QString::number(m_uid)}, {"myUID", QString::number(m_ctx.zaz.cli_myUID(m_client))},
          {"chatsList", m_chats != nullptr}});
}

void Scenario::recentChats()
{
    if (!m_chats) return fail("no chats list");
    tkd_zaz_ChatsListLink link{};
    link.context = 1;
    link.callbacks.onChatPlaced = m_ctx.callables.get<&Scenario::__onChatPlaced>();
    // Linked before the seeding call, so chats placed while the answer is still under way are
    // recorded too.
    m_ctx.zaz.chl_setLink(m_chats, &link);
    // The service opens chats of other users and the assistant chat, then the list loads a page.
    m_control->call("seedChats", {{"user", QString::number(m_uid)}}, [this](const QJsonObject& answer) {
        // A missing or non-numeric count becomes -1 and fails; 0 is accepted and needs no placed
        // chat.
        m_expectedChats = answer.value("chats").toInt(-1);
        if (m_expectedChats < 0) return fail("no chats seeded");
        m_ctx.zaz.chl_loadRecentChats(m_chats, kRecentChats);
        // Checked directly as well, since every chat may already be placed and no further callback
        // would come.
        chatsProgress();
    });
}

void Scenario::__onChatPlaced(UiContext& ctx, int32_t, void* chat, int32_t, int32_t)
{
    Scenario& self = ctx.single<Scenario>();
    // A chat can be placed again, so each handle counts once: A, B, A gives two.
    if (chat && std::find(self.m_placed.begin(), self.m_placed.end(), chat) == self.m_placed.end())
        self.m_placed.push_back(chat);
    self.chatsProgress();
}

void Scenario::chatsProgress()
{
    if (std::string(currentName()) != "recentChats" || m_expectedChats < 0 ||
        static_cast<int>(m_placed.size()) < m_expectedChats)
        return;
    QJsonArray peers;
    int system = 0;
    for (void* chat : m_placed) {
        peers.append(QString::number(m_ctx.zaz.chat_peerUID(chat)));
        if (m_ctx.zaz.chat_isSystem(chat)) ++system;
    }
    pass({{"placed", static_cast<int>(m_placed.size())},
          {"peers", peers},
          {"systemChats", system},
          {"assistantChat", m_ctx.zaz.chl_assistantChat(m_chats) != nullptr}});
}

void Scenario::walletChange()
{
    // Changes counted earlier must not pass this step: with 2 before, the answer passes only at 3
    // or more.
    const int before = m_walletChanges;
    m_control->call("walletChanged", {{"user", QString::number(m_uid)}}, [this, before](const QJsonObject&) {
        if (m_walletChanges > before) pass({{"walletChanges", m_walletChanges}});
    });
}

void Scenario::__onWalletChanged(UiContext& ctx, int32_t)
{
    Scenario& self = ctx.single<Scenario>();
    // Counted whatever the step, so the answer handler can see a change that came before it. While
    // a control call is pending the callback leaves the pass to that handler.
    ++self.m_walletChanges;
    if (std::string(self.currentName()) == "wallet" && self.m_control->pending() == 0)
        self.pass({{"walletChanges", self.m_walletChanges}});
}

} // namespace TKD::Driver
