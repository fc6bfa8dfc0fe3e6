/*
 * Links the native client's callbacks to the context's one client model and passes on what they
 * report to listeners, send tasks, the session and the wallet. The static callbacks get a context
 * but no object, so they look the client up with single() and do nothing when there is none. The
 * constructor links the callbacks, publishes the client in Statics and only then builds the main
 * persona. Calls that need the native client test m_impl first and give an empty answer or do
 * nothing over a null handle.
 */
#include "TKD/Zaz/ZazClient.h"

#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

#include <algorithm>

namespace TKD::Zaz {

// The context's one client (set by the constructor) and whether it was ready once.
struct ZazClient::Statics {
    explicit Statics(UiContext&) {}
    ZazClient* client = nullptr;
    // Lives beside the client and not in it: the destructor leaves it set, so a client made later
    // in the same context does not repeat the first-ready work.
    bool readyOnce = false;
};

// Null before a client is made in this context and again after it is destroyed, since the
// destructor clears the pointer.
ZazClient* ZazClient::single(UiContext& ctx)
{
    Statics* s = ctx.findSingle<Statics>();
    return s ? s->client : nullptr;
}

// Over a null handle the client is still published, but it has no personas and the dummy persona
// stays selected.
ZazClient::ZazClient(UiContext& ctx, tkd_zaz_cli* handle) : m_ctx(ctx), m_selected(ZazPersona::dummy(ctx))
{
    m_impl = handle;
    if (m_impl) {
        tkd_zaz_ClientLink link{};
        link.context = 0;
        link.callbacks.onStateChanged = ctx.callables.get<&ZazClient::__onStateChanged>();
        link.callbacks.onClientReady = ctx.callables.get<&ZazClient::__onClientReady>();
        link.callbacks.onPersonaAdded = ctx.callables.get<&ZazClient::__onPersonaAdded>();
        link.callbacks.onPersonaRemoved = ctx.callables.get<&ZazClient::__onPersonaRemoved>();
        link.callbacks.onUploadProgress = ctx.callables.get<&ZazClient::__onUploadProgress>();
        link.callbacks.onDownloadProgress = ctx.callables.get<&ZazClient::__onDownloadProgress>();
        link.callbacks.onNLEntryUpdate = ctx.callables.get<&ZazClient::__onNLEntryUpdate>();
        link.callbacks.onWalletChanged = ctx.callables.get<&ZazClient::__onWalletChanged>();
        ctx.zaz.cli_setLink(m_impl, &link);
        ZazModelHooks& hooks = ZazModelHooks::of(ctx);
        // Without the hook pnm() stays null.
        if (hooks.phoneNumberManager) m_pnm = hooks.phoneNumberManager(ctx, ctx.zaz.cli_pnm(m_impl));
    }
    // Must come before makePersona(): the hooks called from there can then already find this
    // client, though personas() is still empty.
    ctx.single<Statics>().client = this;
    if (!m_impl) return;
    // Id 0 asks for the main persona. It has to be pushed first, because mainPersona() and
    // isMainPersonaSelected() take the front of the list.
    std::shared_ptr<ZazPersona> main = makePersona(ctx.zaz.cli_persona(m_impl, 0));
    m_personas.push_back(main);
    ZazModelHooks& hooks = ZazModelHooks::of(ctx);
    if (main->chatsList() && hooks.setSelected) hooks.setSelected(*main->chatsList(), true);
    m_selected = main;
}

ZazClient::~ZazClient()
{
    // Clears the pointer only if it still names this client; a newer client in the same context
    // has replaced it and must stay reachable.
    if (Statics* s = m_ctx.findSingle<Statics>(); s && s->client == this) s->client = nullptr;
}

// Wraps the native persona and at once loads its recent chats, if it has a chats list and the hook
// is set. The caller adds the result to m_personas.
std::shared_ptr<ZazPersona> ZazClient::makePersona(tkd_zaz_per* native)
{
    auto persona = std::make_shared<ZazPersona>(m_ctx, native);
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    if (persona->chatsList() && hooks.loadRecent) hooks.loadRecent(*persona->chatsList(), kRecentChats);
    return persona;
}

tkd_zaz_net* ZazClient::netClient() const
{
    return m_impl ? m_ctx.zaz.cli_netClient(m_impl) : nullptr;
}

tkd_zaz_net* ZazClient::netClientFor(UiContext& ctx)
{
    // A client model decides alone: when it has a null handle the result is null and the second
    // client is not asked.
    if (ZazClient* c = single(ctx)) return c->netClient();
    return ZazClient2::netClient(ctx);
}

std::shared_ptr<ZazPersona> ZazClient::findPersona(uint64_t uid) const
{
    for (const auto& p : m_personas)
        if (p->uid() == uid) return p;
    return nullptr;
}

std::shared_ptr<ZazPersona> ZazClient::mainPersona() const
{
    return m_personas.empty() ? nullptr : m_personas.front();
}

bool ZazClient::isMainPersonaSelected() const
{
    // Compares the objects, not their uids; false while there are no personas, whatever is
    // selected.
    return !m_personas.empty() && m_selected == m_personas.front();
}

// Ignores null and the persona already selected, so the hooks run only on a real change.
void ZazClient::selectPersona(const std::shared_ptr<ZazPersona>& persona)
{
    if (!persona || persona == m_selected) return;
    std::shared_ptr<ZazPersona> previous = m_selected;
    // Set before the hooks run, so code they reach already sees the new persona. The new list is
    // flagged before the old one is cleared: for a moment both are selected, but there is no
    // moment with neither.
    m_selected = persona;
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    if (!hooks.setSelected) return;
    if (persona->chatsList()) hooks.setSelected(*persona->chatsList(), true);
    if (previous && previous->chatsList()) hooks.setSelected(*previous->chatsList(), false);
}

std::shared_ptr<ZazMeeting> ZazClient::findMyMeeting(uint64_t meetingId) const
{
    if (meetingId == 0) return nullptr;
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    if (!hooks.findMeeting || !hooks.meetingHandle) return nullptr;
    for (const auto& p : m_personas) {
        if (!p->meetings()) continue;
        std::shared_ptr<ZazMeeting> meeting = hooks.findMeeting(*p->meetings(), meetingId);
        if (!meeting) continue;
        tkd_zaz_mo* h = hooks.meetingHandle(*meeting);
        // A meeting the user does not host is passed over and the search goes on. If persona A
        // knows the id as a guest and persona B as host, B's meeting is returned.
        if (h && m_ctx.zaz.mo_isMeHost(h) != 0) return meeting;
    }
    return nullptr;
}

std::shared_ptr<ZazChat> ZazClient::privateChat(uint64_t personaId, uint64_t userId)
{
    if (!m_impl) return nullptr;
    tkd_zaz_chat* chat = m_ctx.zaz.cli_privateChat(m_impl, personaId, userId);
    return chat ? ZazChat::byImpl(m_ctx, chat) : nullptr;
}

std::shared_ptr<ZazChat> ZazClient::findUserChat(const QString& chatId)
{
    if (!m_impl) return nullptr;
    tkd_zaz_chat* chat = m_ctx.zaz.cli_findUserChat(m_impl, m_ctx.tkd.tmpStr1(chatId));
    return chat ? ZazChat::byImpl(m_ctx, chat) : nullptr;
}

void ZazClient::openAttachment(tkd_zaz_msg* message, int32_t index)
{
    if (m_impl) m_ctx.zaz.cli_openAttachment(m_impl, message, index);
}

void ZazClient::saveAttachment(tkd_zaz_msg* message, const QString& path, int32_t index)
{
    if (m_impl) m_ctx.zaz.cli_saveAttachment(m_impl, message, index, m_ctx.tkd.tmpStr1(path));
}

void ZazClient::tryStartDragAttachment(tkd_zaz_msg* message, int32_t index)
{
    if (m_impl) m_ctx.zaz.cli_tryStartDragAttachment(m_impl, message, index);
}

ZazDownloaderInfo ZazClient::downloaderInfo(tkd_zaz_msg* message, int32_t index)
{
    if (!message || !m_impl) return {};
    const tkd_zaz_DownloaderInfo info = m_ctx.zaz.cli_downloaderInfo(m_impl, message, index);
    return ZazDownloaderInfo{info.state, info.bytesReceived};
}

uint64_t ZazClient::myUID()
{
    return m_impl ? m_ctx.zaz.cli_myUID(m_impl) : 0;
}

ZazNLCEntry ZazClient::nlcEntry(const QString& number) const
{
    if (!m_impl) return {};
    return ZazNLCEntry::fromNI(m_ctx.zaz.cli_getNLCEntry(m_impl, m_ctx.tkd.tmpStr1(number)));
}

void ZazClient::requestTokenRefresh()
{
    if (m_impl) m_ctx.zaz.cli_requestTokenRefresh(m_impl);
}

void ZazClient::forceReconnect()
{
    if (m_impl) m_ctx.zaz.cli_forceReconnect(m_impl);
}

// The step is stored before the native call, so a state reported from inside that call reaches it
// too. From state 5, reports of 3 and then 0 run step(3) and step(0), after which the step is
// dropped. Another call before the 0 replaces the stored step.
void ZazClient::disconnect(DisconnectStep step)
{
    if (!m_impl) {
        // No native client: nothing will ever report a state, so the caller's step runs now.
        if (step) step(kStateDisconnected);
        return;
    }
    if (m_state != kStateDisconnected)
        m_disconnectStep = std::move(step);
    else if (step)
        step(kStateDisconnected);
    // Also called when the last reported state is already 0; the step has then run before it.
    m_ctx.zaz.cli_disconnect(m_impl);
}

void ZazClient::onStateChanged(int32_t state)
{
    // Stored first, so listeners that read state() see the new value.
    m_state = state;
    tell([](ZazClientListenerMixin* l) { l->onConnectionStateChanged(); });
    // No lookup answer comes while disconnected: waiting send tasks take "not found".
    if (state == kStateDisconnected) ZazSendMsgTask::onClientDisconnected(m_ctx);
    if (!m_disconnectStep) return;
    // Runs a copy, because the member is cleared at state 0 and a step that calls disconnect() may
    // replace it while it runs. No member is touched after the call.
    DisconnectStep step = m_disconnectStep;
    if (state == kStateDisconnected) m_disconnectStep = nullptr;
    step(state);
}

// The first ready report does the one-time work: session, assistant history of the main persona,
// wallet. Later reports go only to the listeners, which in both cases are told last.
void ZazClient::onClientReady()
{
    Statics& s = m_ctx.single<Statics>();
    if (!s.readyOnce) {
        // Set before the calls below, so a ready report arriving during them does not start the
        // work again.
        s.readyOnce = true;
        if (TkdUserSession* session = TkdUserSession::current(m_ctx)) session->onMainPersonaInited();
        ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
        std::shared_ptr<ZazPersona> main = mainPersona();
        if (main && main->chatsList() && hooks.loadAssistantHistory)
            hooks.loadAssistantHistory(*main->chatsList(), kAssistantHistory);
        TkdWallet::instance(m_ctx).onWalletChangeEvent();
    }
    tell([](ZazClientListenerMixin* l) { l->onClientReady(); });
}

void ZazClient::onPersonaRemoved(uint64_t uid)
{
    auto it = std::find_if(m_personas.begin(), m_personas.end(), [uid](const auto& p) { return p->uid() == uid; });
    if (it == m_personas.end()) return;
    // Holds the persona past the erase, which invalidates the iterator; the comparison with the
    // session's persona needs it.
    std::shared_ptr<ZazPersona> removed = *it;
    m_ctx.log.info(QString("Remove persona %1 ...").arg(uid));
    m_personas.erase(it);
    TkdUserSession* session = TkdUserSession::current(m_ctx);
    // Only the loss of the persona the session is using calls for a new choice. With personas 7
    // and 9 and the session on 9, removing 9 moves it to 7 and its first number; removing 7
    // changes nothing for the session.
    if (!session || session->persona() != removed) return;
    // When the last persona is gone, the dummy supplies the numbers for the session's choice.
    const std::shared_ptr<ZazPersona> next = m_personas.empty() ? ZazPersona::dummy(m_ctx) : m_personas.front();
    const ZazPersonaNumbers info = next->numbers();
    session->selectPersonaWithNumber(info.userId, info.first());
}

void ZazClient::__onStateChanged(UiContext& ctx, int32_t, int32_t state)
{
    if (ZazClient* c = single(ctx)) c->onStateChanged(state);
}

void ZazClient::__onClientReady(UiContext& ctx, int32_t)
{
    if (ZazClient* c = single(ctx)) c->onClientReady();
}

// Appends, so the personas already there keep their order. The assistant history is loaded at once
// here, while the main persona's waits for the first ready report.
void ZazClient::__onPersonaAdded(UiContext& ctx, int32_t, uint64_t uid)
{
    ZazClient* c = single(ctx);
    if (!c || !c->m_impl) return;
    std::shared_ptr<ZazPersona> persona = c->makePersona(ctx.zaz.cli_persona(c->m_impl, uid));
    c->m_personas.push_back(persona);
    ZazModelHooks& hooks = ZazModelHooks::of(ctx);
    if (persona->chatsList() && hooks.loadAssistantHistory)
        hooks.loadAssistantHistory(*persona->chatsList(), kAssistantHistory);
}

void ZazClient::__onPersonaRemoved(UiContext& ctx, int32_t, uint64_t uid)
{
    if (ZazClient* c = single(ctx)) c->onPersonaRemoved(uid);
}

void ZazClient::__onUploadProgress(UiContext& ctx, int32_t, tkd_zaz_msg* message, uint32_t, uint64_t)
{
    if (ZazClient* c = single(ctx)) c->tell([message](ZazClientListenerMixin* l) { l->onUploadProgress(message); });
}

// Status and value are not passed on; a listener can get the state and the received bytes from
// downloaderInfo().
void ZazClient::__onDownloadProgress(UiContext& ctx, int32_t, tkd_zaz_msg* message, uint32_t, uint64_t)
{
    if (ZazClient* c = single(ctx)) c->tell([message](ZazClientListenerMixin* l) { l->onDownloadProgress(message); });
}

void ZazClient::__onNLEntryUpdate(UiContext& ctx, int32_t, const tkd_zaz_NLCEntry* entry)
{
    ZazClient* c = single(ctx);
    if (!c || !entry) return;
    // Converted once and lent to each listener by reference; it ends with this call, so a listener
    // that keeps the entry must copy it.
    const ZazNLCEntry copy = ZazNLCEntry::fromNI(*entry);
    c->tell([&copy](ZazClientListenerMixin* l) { l->onNLEntryUpdate(copy); });
    // Send tasks waiting on the number go on with the answer.
    if (copy.loaded) ZazSendMsgTask::onNLEntryUpdate(ctx, copy.number, copy.userId);
}

void ZazClient::__onWalletChanged(UiContext& ctx, int32_t)
{
    // The event is dropped when the context has no client model.
    if (!single(ctx)) return;
    ctx.log.debug("Receive wallet change event");
    TkdWallet::instance(ctx).onWalletChangeEvent();
}

} // namespace TKD::Zaz
