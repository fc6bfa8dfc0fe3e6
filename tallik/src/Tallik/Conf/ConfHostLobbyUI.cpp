/*
 * Feeds a host lobby view from the conference window's state and heads its active-call group with
 * the meeting's title. The base class pulls the lobby, call, hold state and title through
 * callbacks, so each read sees the current values. The title arrives asynchronously; once stored,
 * it is announced through the callback given to setOnChanged.
 */
#include "Tallik/Conf/ConfHostLobbyUI.h"

#include "TKD/TkdHostLobby.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Conf {

namespace {

// Takes the title by address because the base class is built before m_title exists; the string is
// read only when the last callback runs.
Calls::HostLobbyUI::Variant confVariant(ConfState& state, const QString* title)
{
    ConfState* s = &state;
    return Calls::HostLobbyUI::remoteVariant(
        state.ctx(),
        [s]() -> TKD::TkdHostLobby* { return s->csList() ? &s->csList()->hostLobby() : nullptr; },
        // The window's call counts only while it has a native object: the stand-in is no call.
        [s]() -> Calls::HostLobbyUI::CallPtr { return s->call()->isValid() ? s->call() : nullptr; },
        [s] { return s->getHoldCall(); },
        [title](uint64_t) { return *title; });
}

} // namespace

ConfHostLobbyUI::ConfHostLobbyUI(ConfState& state)
    : HostLobbyUI(state.ctx(), confVariant(state, &m_title)), m_state(state),
      m_alive(std::make_shared<ConfHostLobbyUI*>(this))
{
    setAutoAcceptAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Must come after m_alive is set, since the request takes its weak reference from it.
    getActiveCallGroupTitle();
}

ConfHostLobbyUI::~ConfHostLobbyUI()
{
    *m_alive = nullptr;
}

void ConfHostLobbyUI::setOnChanged(std::function<void()> fn)
{
    // Keeps a copy for title changes before the original is moved into init.
    m_changed = fn;
    init(std::move(fn));
}

// Meeting id 0 gets a fixed title at once, and resetting m_meetingId makes a reply still under way
// be dropped.
void ConfHostLobbyUI::getActiveCallGroupTitle()
{
    const uint64_t m = m_state.call()->meetingId();
    if (m == 0) {
        m_meetingId = 0;
        m_title = "Personal meeting";
        if (m_changed) m_changed();
        return;
    }
    // A repeated request for the same meeting keeps the known title until the reply; another
    // meeting must not show the old one.
    if (m != m_meetingId) {
        m_meetingId = m;
        m_title.clear();
    }
    std::weak_ptr<ConfHostLobbyUI*> alive = m_alive;
    Mw::MainWindowIPC::getMeetingTitle(m_state.ctx(), int64_t(m), [alive, m](const QString& title) {
        const auto self = alive.lock();
        // Drops a reply that outlived this object or its meeting: asked for 7, then moved to 9,
        // the reply for 7 finds 9 and changes nothing.
        if (!self || !*self || (*self)->m_meetingId != m) return;
        (*self)->m_title = title;
        if ((*self)->m_changed) (*self)->m_changed();
    });
}

void ConfHostLobbyUI::layoutGroupHeader(QWidget* header, const HeaderParts& parts)
{
    using namespace Tallik::Widgets;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* line = new QWidget;
    line->setObjectName("hostLobbyHeaderText");
    auto* ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(8);
    auto* name = new FadeText(parts.title, TextLook{16, QFont::DemiBold, KitColors::darkText});
    name->setObjectName("hostLobbyTitle");
    ll->addWidget(name);
    QLabel* status = KitLabel::make(parts.status, KitFont::regular(13), QColor::fromRgba(parts.statusColor));
    status->setObjectName("hostLobbyStatus");
    ll->addWidget(status);
    ll->addStretch(1);
    ContextMenu::region(m_ctx, line, parts.onMenu);
    column->addWidget(line);
    column->addWidget(parts.autoAccept, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    // The drop-down handler needs the button, which is made only afterwards, so it shares a cell
    // that is filled once the button exists. The QPointer turns null if the button is destroyed.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    std::function<void()> more;
    if (parts.onDropDown) more = [onDropDown = parts.onDropDown, anchor] { onDropDown(anchor->data()); };
    QWidget* action =
        Button2::smallText(m_ctx, parts.onAction, parts.actionText,
                           parts.ongoing ? ButtonType::confirmEmpty : ButtonType::regular, bool(parts.onAction), more);
    action->setObjectName("hostLobbyMain");
    *anchor = action;
    row->addWidget(action, 0, Qt::AlignVCenter);
}

} // namespace Tallik::Conf
