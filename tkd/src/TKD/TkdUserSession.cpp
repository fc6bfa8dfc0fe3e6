/*
 * Runs the signed-in session of a UI context. start() creates the native session and the C++
 * object, publishes the object in Statics, then starts the native side and the client model.
 * Native events arrive in static functions, so those that need the session look it up through
 * current(). Persona and number changes all pass through selectPersonaWithNumber(), which updates
 * the members, the stored identity and the listeners. Callbacks stored elsewhere carry a lifetime
 * token and do nothing once it has expired. Logout is a chain: disconnect, optional revocation,
 * identity reset, restart.
 */
#include "TKD/TkdUserSession.h"

#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

namespace TKD {

using Zaz::ZazModelHooks;
using Zaz::ZazPersona;
using Zaz::ZazState;

// The context's current session and the app shell's factories.
struct TkdUserSession::Statics {
    explicit Statics(UiContext&) {}
    std::shared_ptr<TkdUserSession> current;
    Factory factory;
    CSListFactory csListFactory;
};

namespace {

// Numbers are compared by their e164 text alone. The optional is kept so that "no number" still
// differs from a number whose text is empty.
std::optional<QString> e164Of(const OwnNumber& n)
{
    if (!n) return std::nullopt;
    return n->e164;
}

} // namespace

// The pointer is borrowed, as Statics owns the session. The result is null when the context has no
// Statics yet and also when only a factory has been set, so callers must test it.
TkdUserSession* TkdUserSession::current(UiContext& ctx)
{
    Statics* s = ctx.findSingle<Statics>();
    return s ? s->current.get() : nullptr;
}

// Has to be called before start(), which reads the factory once. A factory that returns null makes
// start() fall back to a plain TkdUserSession.
void TkdUserSession::setFactory(UiContext& ctx, Factory factory)
{
    ctx.single<Statics>().factory = std::move(factory);
}

void TkdUserSession::setCSListFactory(UiContext& ctx, CSListFactory factory)
{
    ctx.single<Statics>().csListFactory = std::move(factory);
}

// The dummy persona stands in until selectPersonaWithNumber() finds a real one. A hook that is not
// set leaves its list null, and a null impl reaches the hooks as a null list handle.
TkdUserSession::TkdUserSession(UiContext& ctx, tkd_us* impl, uint64_t subscriptionId)
    : m_ctx(ctx), m_impl(impl), m_subscriptionId(subscriptionId), m_persona(ZazPersona::dummy(ctx))
{
    ZazModelHooks& hooks = ZazModelHooks::of(ctx);
    if (hooks.subscriptions)
        m_subscriptions = hooks.subscriptions(ctx, impl ? ctx.us.subscriptions(impl) : nullptr, subscriptionId);
    if (hooks.deviceSessions)
        m_deviceSessions = hooks.deviceSessions(ctx, impl ? ctx.us.deviceSessions(impl) : nullptr);
    // m_lifetime is declared last and so destroyed first: the token has expired before any other
    // member goes away.
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_idleTimer = ctx.scheduler().every(kIdleTickMs, [this, alive] {
        if (!alive.expired()) idleTick();
    });
}

TkdUserSession::~TkdUserSession()
{
    m_ctx.scheduler().cancel(m_idleTimer);
}

void TkdUserSession::startDefaultSession(UiContext& ctx)
{
    TkdIdentity& identity = TkdAppConfig::of(ctx).identity;
    start(ctx, identity.subscriptionId(), identity.wsToken(), ctx.tkd.talkURL());
}

void TkdUserSession::start(UiContext& ctx, const QString& subscriptionId, const QString& wsToken,
                           const QString& talkURL)
{
    Statics& s = ctx.single<Statics>();
    if (s.current) {
        ctx.log.panic("Fail start user session, user session already started");
        return;
    }
    // These functions are static and get no session pointer, only the context.
    const tkd_us_UxLink link{ctx.callables.get<&TkdUserSession::__onBlocked>(),
                             ctx.callables.get<&TkdUserSession::__onRecentChanged>(),
                             ctx.callables.get<&TkdUserSession::__onCallForChatClosed>(),
                             ctx.callables.get<&TkdUserSession::__selectChat>()};
    tkd_us* impl = ctx.us.create(&link);
    const uint64_t subId = subscriptionId.toULongLong();
    std::shared_ptr<TkdUserSession> session;
    if (s.factory) session = s.factory(ctx, impl, subId);
    if (!session) session = std::make_shared<TkdUserSession>(ctx, impl, subId);
    // Published before startStep(), because an event raised while the native session starts is
    // looked up through current() and would be dropped if that were still null.
    s.current = session;
    session->startStep(subscriptionId, wsToken, talkURL);

    ZazState& state = ZazState::of(ctx);
    state.init(impl ? ctx.us.ucClient(impl) : nullptr);
    tkd_zaz_cli* client = state.client()->handle();
    if (client && session->m_csList) ctx.zaz.cli_setCSList(client, session->m_csList->handle());

    TkdAppConfig& cfg = TkdAppConfig::of(ctx);
    const QString stored = cfg.identity.subscriptionId();
    // The access token and device id are read from the stored identity, so they are handed over
    // only when that identity is the one being started. A start with another subscription skips
    // this call.
    if (stored == subscriptionId) {
        bool ok = false;
        const uint64_t storedId = stored.toULongLong(&ok);
        ctx.main.onUserSessionStarted(ok ? storedId : 0, ctx.tkd.tmpStr1(cfg.identity.accessToken.accessToken()),
                                      ctx.tkd.tmpStr2(cfg.identity.deviceId()));
    }
    session->onSessionStarted();
}

void TkdUserSession::startStep(const QString& subscriptionId, const QString& wsToken, const QString& talkURL)
{
    Statics& s = m_ctx.single<Statics>();
    if (s.csListFactory) m_csList = s.csListFactory(m_ctx, m_ctx.channel.queue());
    if (m_impl)
        m_ctx.us.start(m_impl, m_ctx.tkd.tmpStr1(subscriptionId), m_ctx.tkd.tmpStr2(wsToken),
                       m_ctx.tkd.tmpStr4(talkURL));
    if (m_csList) {
        // The listener object is shared with the call list, so its functions check the token
        // instead of relying on the session being alive.
        TKD::Lifetime::Token alive = m_lifetime.token();
        m_callListener = std::make_shared<TkdCSCListener>();
        m_callListener->onNewCall = [this, alive](const TkdCallSessionPtr& c) {
            if (!alive.expired()) onNewCall(c);
        };
        m_callListener->onCallChanged = [this, alive](const TkdCallSessionPtr& c) {
            if (!alive.expired()) onCallChanged(c);
        };
        m_callListener->onCallEnded = [this, alive](const TkdCallSessionPtr& c, int32_t reason) {
            if (alive.expired()) return;
            tell([&](TkdUserSessionListenerMixIn* l) { l->onCallEnded(c, reason); });
        };
        m_callListener->onCallRemoved = [this, alive](const TkdCallSessionPtr& c) {
            if (!alive.expired()) onCallRemoved(c);
        };
        m_csList->addPhoneListener(m_callListener);
    }
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    if (hooks.watchUsers) {
        TKD::Lifetime::Token alive = m_lifetime.token();
        m_usersWatch = hooks.watchUsers(m_ctx, [this, alive](tkd_zaz_user* user) {
            // The persona is read when the event comes, not when the watch is set, so the filter
            // follows later selections.
            if (alive.expired() || !user || user != m_persona->userImpl()) return;
            refreshPersonaNumbers();
        });
    }
}

// Reports only the two transitions. A counter of 9 becomes 10 at a tick and idle goes on; user
// activity only zeroes the counter, so the next tick makes it 1 and turns idle off, up to one
// second after the activity.
void TkdUserSession::idleTick()
{
    ++m_idleCounter;
    if (m_idleCounter >= kIdleAfterTicks && !m_idle) {
        m_idle = true;
        m_ctx.log.debug("Application ON idle");
    } else if (m_idleCounter < kIdleAfterTicks && m_idle) {
        m_idle = false;
        m_ctx.log.debug("Application OFF idle");
    } else {
        return;
    }
    tellIdle();
}

void TkdUserSession::tellIdle()
{
    m_ctx.main.onIDLEStateChanged(m_idle ? 1 : 0);
    tell([](TkdUserSessionListenerMixIn* l) { l->onAppIDLEStateChanged(); });
}

void TkdUserSession::forseToIdle()
{
    if (m_idle) return;
    m_idle = true;
    // Without this the next tick would find the counter below the threshold and switch idle off
    // again at once.
    m_idleCounter = kIdleAfterTicks;
    m_ctx.log.debug("Application force to ON idle");
    tellIdle();
}

void TkdUserSession::setOnlineStatus(int32_t status)
{
    if (m_impl) m_ctx.us.setOnlineStatus(m_impl, status);
}

int32_t TkdUserSession::manualOnlineStatus()
{
    return m_impl ? m_ctx.us.manualOnlineStatus(m_impl) : -1;
}

// The set holds its own shared pointer, so dropping the returned one does not stop the calls;
// removeListener() does.
std::shared_ptr<TkdUserSessionListener> TkdUserSession::createListener(std::function<void(const TkdCallSessionPtr&)> fn)
{
    auto l = std::make_shared<TkdUserSessionListener>(std::move(fn));
    m_listeners.add(l);
    return l;
}

// Selects the persona and number together. An unknown uid returns before anything is changed, so
// the old selection, the stored identity and the listeners stay as they were.
void TkdUserSession::selectPersonaWithNumber(uint64_t uid, const OwnNumber& number)
{
    const bool personaChanged = uid != m_persona->uid();
    const bool numberChanged = e164Of(m_selectedNumber) != e164Of(number);
    // A copy, which keeps the old persona alive for the uid test and the listeners after m_persona
    // is replaced.
    const PersonaPtr previous = m_persona;
    if (personaChanged) {
        const std::shared_ptr<Zaz::ZazClient>& client = ZazState::of(m_ctx).client();
        PersonaPtr found = client ? client->findPersona(uid) : nullptr;
        if (!found) {
            m_ctx.log.panic(QString("Failed select unknown person %1").arg(uid));
            return;
        }
        m_persona = found;
        ZazState::of(m_ctx).selectPersona(found);
    }
    m_selectedNumber = number;
    // Leaving a persona with uid 0 is not written, so the first selection after start-up does not
    // overwrite the stored choice, even when a fallback persona was taken.
    if ((personaChanged || numberChanged) && previous->uid() != 0) {
        TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
        identity.setSelectedPersona(QString::number(m_persona->uid()));
        identity.setSelectedNumber(number ? number->e164 : QString());
        identity.flush();
    }
    // Copied so that each listener gets the same pair even if one of them selects again during the
    // loop. onOtherPersonaOrNumberSelected() is sent even when neither value changed.
    const PersonaPtr now = m_persona;
    tell([&](TkdUserSessionListenerMixIn* l) {
        if (personaChanged) l->onPersonaChanged(previous, now);
        l->onOtherPersonaOrNumberSelected();
    });
}

// Restores the stored selection once the client has its main persona. Text that is not a number,
// or a uid the client does not know, leads to the main persona.
void TkdUserSession::onMainPersonaInited()
{
    const std::shared_ptr<Zaz::ZazClient>& client = ZazState::of(m_ctx).client();
    if (!client || !client->mainPersona()) return;
    TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
    identity.refresh();
    const QString storedPersona = identity.selectedPersona();
    const QString storedNumber = identity.selectedNumber();
    bool ok = false;
    uint64_t uid = storedPersona.toULongLong(&ok);
    if (!ok) uid = client->mainPersona()->uid();
    PersonaPtr chosen = client->findPersona(uid);
    if (!chosen) {
        chosen = client->mainPersona();
        uid = chosen->uid();
    }
    const Zaz::ZazPersonaNumbers info = chosen->numbers();
    OwnNumber number;
    // The stored number belongs to the stored persona only. With "42" stored but persona 7 chosen
    // as the fallback, the first number of 7 is taken. If 42 itself is found but no longer has the
    // stored number, the selection stays without a number.
    if (QString::number(chosen->uid()) == storedPersona) {
        for (const auto& n : info.numbers)
            if (n.e164 == storedNumber) {
                number = n;
                break;
            }
    } else {
        number = info.first();
    }
    selectPersonaWithNumber(uid, number);
}

// Keeps the selected number while the persona still lists it. Otherwise it moves to the first
// number, or to none when the list is empty.
void TkdUserSession::refreshPersonaNumbers()
{
    const Zaz::ZazPersonaNumbers info = m_persona->numbers();
    if (info.numbers.empty()) {
        selectPersonaWithNumber(info.userId, std::nullopt);
        return;
    }
    if (m_selectedNumber)
        for (const auto& n : info.numbers)
            if (n.e164 == m_selectedNumber->e164) return;
    selectPersonaWithNumber(info.userId, info.first());
}

void TkdUserSession::selectChat(UiContext& ctx, const std::shared_ptr<Zaz::ZazChat>& chat)
{
    TkdUserSession* session = current(ctx);
    if (session && chat) {
        // An owner the client does not know is an empty persona: selecting it fails with a panic line.
        const PersonaPtr owner = chat->owner();
        // The persona is switched before the chat is selected, so the chat opens under its owner.
        // When the owner is already selected, the user's chosen number is left alone.
        if (owner->uid() != session->m_persona->uid())
            session->selectPersonaWithNumber(owner->uid(), owner->contact()->number(0));
    }
    ZazState::of(ctx).selectChat(chat);
}

void TkdUserSession::__selectChat(UiContext& ctx, tkd_zaz_chat* chat)
{
    selectChat(ctx, Zaz::ZazChat::byImpl(ctx, chat));
}

// The two values go to the native test unread; a nonzero answer clears the selection. No selected
// chat, or one without a handle, means nothing to close.
void TkdUserSession::__onCallForChatClosed(UiContext& ctx, uint64_t first, uint64_t second)
{
    ZazState& state = ZazState::of(ctx);
    const std::shared_ptr<Zaz::ZazChat>& chat = state.selectedChat();
    if (!chat || !chat->handle()) return;
    if (ctx.zaz.chat_testOnDemand(chat->handle(), first, second) != 0) state.selectChat(nullptr);
}

void TkdUserSession::__onRecentChanged(UiContext& ctx)
{
    if (TkdUserSession* s = current(ctx)) s->tell([](TkdUserSessionListenerMixIn* l) { l->onRecentChanged(); });
}

void TkdUserSession::__onBlocked(UiContext& ctx, const char* bytes, uint32_t length)
{
    const QString reason = Tkd::str2(bytes, length);
    TkdUserSession* s = current(ctx);
    if (!s) return;
    // Stored before the listeners are told, since isBlocked() and blockReason() read it.
    s->m_blockReason = reason;
    s->tell([](TkdUserSessionListenerMixIn* l) { l->onBlocked(); });
}

void TkdUserSession::logout(bool revokeSession)
{
    // The client may report several states before it is disconnected: the rest of the logout
    // runs once, at the first.
    auto ran = std::make_shared<bool>(false);
    TKD::Lifetime::Token alive = m_lifetime.token();
    auto step = [this, alive, ran, revokeSession](int32_t) {
        if (alive.expired() || *ran) return;
        *ran = true;
        logoutDone(revokeSession);
    };
    const std::shared_ptr<Zaz::ZazClient>& client = ZazState::of(m_ctx).client();
    // With no client there is nothing to disconnect, so the step is run directly and passes the
    // same once-only guard.
    if (client)
        client->disconnect(step);
    else
        step(Zaz::ZazClient::kStateDisconnected);
}

void TkdUserSession::logoutDone(bool revokeSession)
{
    ZazModelHooks& hooks = ZazModelHooks::of(m_ctx);
    // The identity is cleared only in the completion callback, because the revocation needs the
    // device id that resetIdentity() wipes.
    if (revokeSession && m_deviceSessions && hooks.revokeDevice) {
        TKD::Lifetime::Token alive = m_lifetime.token();
        hooks.revokeDevice(*m_deviceSessions, TkdAppConfig::of(m_ctx).identity.deviceId(), [this, alive] {
            if (!alive.expired()) resetIdentity();
        });
        return;
    }
    resetIdentity();
}

void TkdUserSession::resetIdentity()
{
    TkdIdentity& identity = TkdAppConfig::of(m_ctx).identity;
    identity.nullify();
    // Flushed before the restart so that the cleared identity is what the next run reads.
    identity.flush();
    m_ctx.main.restartApplication();
}

} // namespace TKD
