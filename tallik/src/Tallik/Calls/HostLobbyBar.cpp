#include "Tallik/Calls/HostLobbyBar.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Calls/CallBarWidget.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QPainter>

#include <optional>

namespace Tallik::Calls {

namespace {

// The selected lobby bar's button: a white disc with an accent chevron, pointing up while the
// panel is open.
class LobbyChevron : public Widgets::TappableWidget {
public:
    LobbyChevron(TKD::UiContext& ctx, bool up, std::function<void()> onTap)
        : TappableWidget(std::move(onTap)), m_ctx(ctx), m_up(up)
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        if (m_up) {
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        Widgets::TintedIcon::paint(m_ctx, p, QRectF(8, 8, 20, 20), "assets/img/chevron-down.svg",
                                   QColor::fromRgba(Widgets::KitColors::accent));
    }

private:
    TKD::UiContext& m_ctx;
    bool m_up;
};

} // namespace

HostLobbyBar::HostLobbyBar(TKD::UiContext& ctx, std::function<void()> onOpenLobby, bool lobbyClosed,
                           const CallBarFlex& state, Callbacks callbacks, QWidget* parent)
    : TopCallBar(0, std::move(callbacks), parent), m_ctx(ctx), m_onOpenLobby(std::move(onOpenLobby)),
      m_lobbyClosed(lobbyClosed), m_state(state)
{
    m_listener = std::make_shared<TKD::TkdCSCListener>();
    m_listener->onNewCall = [this](const TKD::TkdCallSessionPtr&) { build(); };
    m_listener->onCallChanged = [this](const TKD::TkdCallSessionPtr&) { build(); };
    m_listener->onCallRemoved = [this](const TKD::TkdCallSessionPtr&) { build(); };
    if (auto list = TKD::TkdCSListImpl::current(ctx)) list->hostLobby().addListener(m_listener);
    build();
}

HostLobbyBar::~HostLobbyBar()
{
    if (auto list = TKD::TkdCSListImpl::current(m_ctx)) list->hostLobby().delListener(m_listener);
}

QString HostLobbyBar::title(const QString& name, bool guest, size_t count)
{
    QString title = name;
    if (guest) title += " (guest)";
    if (count > 1) title += QString(" and %1 others").arg(count - 1);
    return title;
}

void HostLobbyBar::build()
{
    auto list = TKD::TkdCSListImpl::current(m_ctx);
    if (!list) return;
    TKD::TkdHostLobby& lobby = list->hostLobby();
    const std::shared_ptr<TKD::TkdCallSessionImpl> first = lobby.isNotEmpty() ? lobby.call(0) : nullptr;
    // Open while selected or while the pointer is on it: leaving collapses it at once, even while
    // the hover animation still runs.
    const bool expanded = m_state.isLobbyExpanded(index());
    const bool personas = m_ctx.us.isHavePersonas() != 0;
    // What the body shows: a lobby event that changes none of it keeps the body (and a press on
    // the chevron under way).
    Shows shows{first.get(),
                expanded,
                index() == m_state.selected(),
                first ? first->peerInfo().avatar + '\n' + first->peerInfo().name : QString(),
                expanded && first ? HostLobbyBar::title(first->peerInfo().name, first->isFromGuest(), lobby.size())
                                  : QString(),
                expanded && first && personas ? first->localInfo().avatar + '\n' + first->localInfo().name
                                              : QString()};
    if (m_built && shows == m_shows) return;
    // Another caller coming or going, or the first caller's name or picture coming in, changes the
    // title and the picture alone: they take it in place, and the chevron keeps a press or the
    // pointer on it.
    Shows sameTexts = shows;
    sameTexts.title = m_shows.title;
    sameTexts.avatar = m_shows.avatar;
    auto* t = findChild<QLabel*>("topBarTitle");
    QWidget* picture = findChild<QWidget*>("topBarAvatar");
    if (m_built && first && sameTexts == m_shows && (t || !expanded) && picture && picture->parentWidget() &&
        picture->parentWidget()->layout()) {
        if (t) t->setText(shows.title);
        if (shows.avatar != m_shows.avatar) {
            QWidget* fresh = Widgets::CallAvatar::build(m_ctx, Widgets::CallAvatar::sessionOf(first), 50, 50);
            fresh->setObjectName("topBarAvatar");
            Widgets::replaceInLayout(picture->parentWidget()->layout(), picture, fresh);
        }
        m_shows = shows;
        return;
    }
    m_built = true;
    m_shows = shows;
    QWidget* avatar = first ? Widgets::CallAvatar::build(m_ctx, Widgets::CallAvatar::sessionOf(first), 50, 50)
                            : new QWidget;
    avatar->setFixedSize(50, 50);
    avatar->setObjectName("topBarAvatar");
    QWidget* avatarTo = nullptr;
    std::optional<QString> title, subtitle;
    if (expanded && first) {
        if (personas) {
            Widgets::CallAvatar::Session to;
            to.peer = first->localInfo().avatarInfo();
            avatarTo = Widgets::CallAvatar::build(m_ctx, to, 50, 50);
        }
        title = shows.title;
        subtitle = "waiting for you in the Meeting Lobby";
    }
    QWidget* control = nullptr;
    if (index() == m_state.selected()) {
        control = new LobbyChevron(m_ctx, !m_lobbyClosed, [open = m_onOpenLobby] {
            if (open) open();
        });
        control->setObjectName("topBarLobby");
    }
    setBody(CallBarWidget::buildBar(m_ctx, avatar, control, title, subtitle, avatarTo));
}

} // namespace Tallik::Calls
