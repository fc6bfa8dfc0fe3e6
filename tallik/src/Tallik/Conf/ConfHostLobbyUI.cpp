#include "Tallik/Conf/ConfHostLobbyUI.h"

#include "TKD/TkdHostLobby.h"
#include "Tallik/Mw/MainWindowIPC.h"

namespace Tallik::Conf {

namespace {

Calls::HostLobbyUI::Variant confVariant(ConfState& state, const QString* title)
{
    ConfState* s = &state;
    return Calls::HostLobbyUI::remoteVariant(
        state.ctx(),
        [s]() -> TKD::TkdHostLobby* { return s->csList() ? &s->csList()->hostLobby() : nullptr; },
        [s] { return s->call(); }, [s] { return s->getHoldCall(); },
        [title](uint64_t) { return *title; });
}

} // namespace

ConfHostLobbyUI::ConfHostLobbyUI(ConfState& state)
    : HostLobbyUI(state.ctx(), confVariant(state, &m_title)), m_state(state),
      m_alive(std::make_shared<ConfHostLobbyUI*>(this))
{
    setAutoAcceptAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    refreshTitle();
}

ConfHostLobbyUI::~ConfHostLobbyUI()
{
    *m_alive = nullptr;
}

void ConfHostLobbyUI::setOnChanged(std::function<void()> fn)
{
    m_changed = fn;
    init(std::move(fn));
}

void ConfHostLobbyUI::refreshTitle()
{
    const uint64_t m = m_state.call()->meetingId();
    if (m == 0) {
        m_meetingId = 0;
        m_title = "Personal meeting";
        if (m_changed) m_changed();
        return;
    }
    if (m != m_meetingId) {
        m_meetingId = m;
        m_title.clear();
    }
    std::weak_ptr<ConfHostLobbyUI*> alive = m_alive;
    Mw::MainWindowIPC::getMeetingTitle(m_state.ctx(), int64_t(m), [alive, m](const QString& title) {
        const auto self = alive.lock();
        if (!self || !*self || (*self)->m_meetingId != m) return;
        (*self)->m_title = title;
        if ((*self)->m_changed) (*self)->m_changed();
    });
}

} // namespace Tallik::Conf
