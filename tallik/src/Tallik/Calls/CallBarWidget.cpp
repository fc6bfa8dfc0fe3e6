#include "Tallik/Calls/CallBarWidget.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/HostLobbyOverlay.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace Tallik::Calls {

namespace {

// The lobby bar's button: a white disc with an accent chevron, pointing up while the panel is open.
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

// The selected other-device bar's button: a white pill 140 × 40 reading "Connect" in the accent
// colour, with a chevron-down after it.
QWidget* connectButton(TKD::UiContext& ctx, std::function<void()> onTap)
{
    const QColor accent = QColor::fromRgba(Widgets::KitColors::accent);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(Widgets::KitLabel::make("Connect", Widgets::KitFont::semibold(15), accent));
    auto* chevron = new Widgets::AssetIcon(ctx, "assets/img/chevron-down.svg", {20, 20}, accent);
    chevron->setObjectName("topBarConnectChevron");
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    return new Widgets::OvalLink(140, 40, Qt::white, content, std::move(onTap));
}

std::shared_ptr<TKD::TkdCallSessionImpl> activeOf(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
}

// One waiting call's bar: the gradient, the avatar, the texts while expanded and the selected
// bar's control; it reports taps and the mouse to the row.
class TopBar : public QWidget {
public:
    TopBar(TKD::UiContext& ctx, const Widgets::CallAvatar::Session& avatar, const QString& title, const QString& subtitle,
           bool expanded, QWidget* control, std::function<void()> onTap, std::function<void()> onEnter,
           std::function<void()> onLeave, QWidget* parent, std::optional<TKD::TkdAvatarInfo> avatarTo = std::nullopt)
        : QWidget(parent), m_onTap(std::move(onTap)), m_onEnter(std::move(onEnter)), m_onLeave(std::move(onLeave))
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 15, 16, 15);
        row->setSpacing(12);
        if (avatarTo) {
            // Whom the caller waits for, then who waits.
            Widgets::CallAvatar::Session to;
            to.peer = *avatarTo;
            QWidget* mine = Widgets::CallAvatar::build(ctx, to, 50, 50);
            mine->setObjectName("topBarAvatarTo");
            row->addWidget(mine);
            row->addWidget(new Widgets::AssetIcon(ctx, "assets/img/arrow-left.svg", {20, 20}, QColor(Qt::white)));
        }
        row->addWidget(Widgets::CallAvatar::build(ctx, avatar, 50, 50));
        if (expanded) {
            auto* texts = new QVBoxLayout;
            auto* t = new QLabel(title, this);
            t->setObjectName("topBarTitle");
            t->setFont(Widgets::KitFont::semibold(15));
            t->setStyleSheet("color: white;");
            auto* sub = new QLabel(subtitle, this);
            sub->setObjectName("topBarSubtitle");
            sub->setFont(Widgets::KitFont::regular(13));
            sub->setStyleSheet("color: #E6E8EC;");
            texts->addWidget(t);
            texts->addWidget(sub);
            row->addLayout(texts, 1);
        } else {
            row->addStretch(1);
        }
        if (control) row->addWidget(control);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor::fromRgba(CallBarWidget::kGradientBegin));
        g.setColorAt(1, QColor::fromRgba(CallBarWidget::kGradientEnd));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(rect(), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
    }
    void enterEvent(QEnterEvent*) override
    {
        if (m_onEnter) m_onEnter();
    }
    void leaveEvent(QEvent*) override
    {
        if (m_onLeave) m_onLeave();
    }

private:
    std::function<void()> m_onTap, m_onEnter, m_onLeave;
};

class ActiveCallBar : public QWidget {
public:
    static constexpr int kHangupSize = 50;

    ActiveCallBar(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("activeCallBar");
        setFixedHeight(CallBarWidget::kActiveHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 8, 0);
        const bool muted = call->isSelfMuted();
        auto* mic = new Widgets::AssetIcon(
            ctx, muted ? "assets/img/mic-off.svg" : "assets/img/mic-on.svg", {24, 24}, QColor(Qt::white),
            [call, muted] { call->selfMute(!muted); }, this);
        mic->setObjectName("activeCallMic");
        row->addWidget(mic);
        // Centred while it fits, fading at its end when it does not.
        auto* name = new Widgets::FadeText(call->displayName(), Widgets::TextLook{15, QFont::DemiBold, 0xFFFFFFFF});
        name->setObjectName("activeCallName");
        auto* tapName = new NameTap(
            [&ctx, call] {
                if (call->sessionFlags() & TKD::TkdCallSessionImpl::kInViewerWindow) call->requestViewer(true);
                App::MWState::setPage(ctx, App::MWPage::phone);
            },
            name, this);
        row->addWidget(tapName, 1);
        auto* hangup = new Widgets::AssetIcon(
            ctx, "assets/img/phone.svg", {kHangupSize, kHangupSize}, QColor(Qt::white), [call] { call->hungup(); },
            this);
        hangup->setObjectName("activeCallHangup");
        row->addWidget(hangup);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor::fromRgba(CallBarWidget::kActiveBegin));
        g.setColorAt(1, QColor::fromRgba(CallBarWidget::kActiveEnd));
        p.fillRect(rect(), g);
    }

private:
    class NameTap : public Widgets::TappableWidget {
    public:
        NameTap(std::function<void()> onTap, QWidget* label, QWidget* parent) : TappableWidget(std::move(onTap), parent)
        {
            setObjectName("activeCallNameTap");
            auto* l = new QHBoxLayout(this);
            l->setContentsMargins(0, 0, 0, 0);
            label->setParent(this);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(label, 1, Qt::AlignCenter);
        }
    };
};

} // namespace

CallBarWidget::CallBarWidget(TKD::UiContext& ctx, QWidget* child, bool showActiveCall, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_child(child), m_showActiveCall(showActiveCall)
{
    setObjectName("callBars");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child, 1);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    m_collections = std::make_shared<TKD::TkdCSCListener>();
    m_collections->onNewCall = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    m_collections->onCallChanged = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    m_collections->onCallRemoved = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    if (auto list = TKD::TkdCSListImpl::current(ctx)) {
        list->otherDevice().addListener(m_collections);
        list->hostLobby().addListener(m_collections);
    }
    checkCalls();
}

CallBarWidget::~CallBarWidget()
{
    if (m_tick) m_ctx.scheduler().cancel(m_tick);
    if (auto list = TKD::TkdCSListImpl::current(m_ctx)) {
        list->otherDevice().delListener(m_collections);
        list->hostLobby().delListener(m_collections);
    }
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) session->delListener(this);
    closeConnectMenu();
}

void CallBarWidget::closeConnectMenu()
{
    m_connectCall.reset();
    if (!m_connectMenu) return;
    TKD::UiContext& ctx = m_ctx;
    m_ctx.scheduler().after(0, [&ctx, menu = m_connectMenu] {
        if (menu) Widgets::OverlayLayer::removeWidget(ctx, menu);
    });
    m_connectMenu = nullptr;
}

QString CallBarWidget::lobbyTitle(const QString& name, bool guest, size_t count)
{
    QString title = name;
    if (guest) title += " (guest)";
    if (count > 1) title += QString(" and %1 others").arg(count - 1);
    return title;
}

void CallBarWidget::tapTop(int index)
{
    if (index == m_flex.selected()) return;
    m_flex.tap(index);
    animate();
}

void CallBarWidget::enterTop(int index)
{
    if (m_rebuilding || index == m_flex.selected()) return;
    if (index == m_flex.hovered() && m_flex.isHovering()) return;
    m_flex.enter(index);
    animate();
}

void CallBarWidget::leaveTop(int index)
{
    if (m_rebuilding) return;
    m_flex.leave(index);
    rebuildTopLater();
}

void CallBarWidget::openLobby()
{
    m_lobbyClosed = false;
    rebuildTopLater();
    QPointer<CallBarWidget> self = this;
    HostLobbyOverlay::open(m_ctx, [self] {
        if (!self) return;
        self->m_lobbyClosed = true;
        self->rebuildTopLater();
    });
}

void CallBarWidget::rebuildTopLater()
{
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildQueued = false;
            rebuildTop();
        },
        Qt::QueuedConnection);
}

void CallBarWidget::squareHover()
{
    m_squareQueued = false;
    if (!m_top) return;
    const QString prefix = "topCallBar";
    for (QWidget* bar : m_top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->objectName().startsWith(prefix)) continue;
        const int index = bar->objectName().mid(prefix.size()).toInt();
        if (index == m_flex.hovered() && m_flex.isHovering() && !bar->underMouse())
            leaveTop(index);
        else if (bar->underMouse())
            enterTop(index);
    }
}

void CallBarWidget::animate()
{
    if (m_tick) m_ctx.scheduler().cancel(m_tick);
    m_tick = m_ctx.scheduler().every(kTickMs, [this] {
        m_flex.advance(kTickMs);
        if (!m_flex.isRunning()) {
            m_ctx.scheduler().cancel(m_tick);
            m_tick = 0;
        }
        rebuildTop();
    });
    rebuildTop();
}

void CallBarWidget::rebuildTop()
{
    if (m_rebuilding) {
        rebuildTopLater();
        return;
    }
    m_rebuilding = true;
    struct Done {
        CallBarWidget* self;
        ~Done()
        {
            self->m_rebuilding = false;
            if (self->m_top && !self->m_squareQueued) {
                self->m_squareQueued = true;
                QMetaObject::invokeMethod(self, [s = self] { s->squareHover(); }, Qt::QueuedConnection);
            }
        }
    } done{this};
    if (m_top) {
        m_top->hide();
        m_top->deleteLater();
        m_top = nullptr;
    }
    auto list = TKD::TkdCSListImpl::current(m_ctx);
    if (!list) {
        closeConnectMenu();
        return;
    }
    struct Bar {
        std::shared_ptr<TKD::TkdCallSessionImpl> call;
        bool lobby = false;
    };
    std::vector<Bar> bars;
    TKD::TkdHostLobby& lobby = list->hostLobby();
    if (lobby.isNotEmpty()) bars.push_back({lobby.call(0), true});
    for (const auto& c : list->otherDevice().calls()) bars.push_back({c, false});
    const std::vector<CallBarFlex::Slot> slots = m_flex.slots(int(bars.size()));
    // The Connect menu goes with the bar of its call.
    if (m_connectCall && std::none_of(bars.begin(), bars.begin() + qsizetype(slots.size()),
                                      [this](const Bar& b) { return !b.lobby && b.call == m_connectCall; }))
        closeConnectMenu();
    if (bars.empty()) return;
    m_top = new QWidget(this);
    m_top->setObjectName("topCallBars");
    m_top->setFixedHeight(kTopHeight);
    auto* row = new QHBoxLayout(m_top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    TKD::UiContext* c = &m_ctx;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int index = int(i);
        const Bar& b = bars[i];
        const bool expanded = m_flex.isExpanded(index);
        const bool selected = index == m_flex.selected();
        QWidget* control = nullptr;
        QString title, subtitle;
        std::optional<TKD::TkdAvatarInfo> avatarTo;
        if (b.lobby) {
            if (expanded && m_ctx.us.isHavePersonas() != 0) avatarTo = b.call->localInfo().avatarInfo();
            title = lobbyTitle(b.call->peerInfo().name, b.call->isFromGuest(), lobby.size());
            subtitle = "waiting for you in the Meeting Lobby";
            if (selected) {
                control = new LobbyChevron(m_ctx, !m_lobbyClosed, [this] { openLobby(); });
                control->setObjectName("topBarLobby");
            }
        } else {
            title = b.call->displayName();
            subtitle = "You're in a call on other device";
            if (selected) {
                const std::shared_ptr<TKD::TkdCallSessionImpl> call = b.call;
                auto anchor = std::make_shared<QPointer<QWidget>>();
                QPointer<CallBarWidget> self = this;
                control = connectButton(m_ctx, [c, call, anchor, self] {
                    std::vector<Widgets::CMItem> items;
                    items.emplace_back("Add this device", [c, call] {
                        call->turnAudio(false);
                        call->accept(false);
                        if (TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c)) s->setActiveCall(call, false);
                    });
                    items.emplace_back("Transfer call to this device", [c, call] {
                        call->accept(true);
                        if (TKD::TkdUserSession* s = TKD::TkdUserSession::current(*c)) s->setActiveCall(call, false);
                    });
                    auto* menu = new Widgets::ContextMenu(*c, std::move(items));
                    Widgets::OverlayLayer::showUnderRight(*c, Widgets::OverlayAnchor(anchor->data()), menu,
                                                          kConnectMenuShift);
                    if (self) {
                        self->m_connectMenu = menu;
                        self->m_connectCall = call;
                    }
                });
                *anchor = control;
                control->setObjectName("topBarConnect");
            }
        }
        auto* bar = new TopBar(
            m_ctx, Widgets::CallAvatar::sessionOf(b.call), title, subtitle, expanded, control,
            [this, index] { tapTop(index); }, [this, index] { enterTop(index); }, [this, index] { leaveTop(index); },
            m_top, avatarTo);
        bar->setObjectName(QString("topCallBar%1").arg(index));
        if (slots[i].stretch)
            row->addWidget(bar, slots[i].flex);
        else {
            bar->setFixedWidth(CallBarFlex::kFixedWidth);
            row->addWidget(bar, 0);
        }
    }
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_top);
    m_top->show();
}

void CallBarWidget::checkCalls()
{
    // A tap inside the bar may have led here: it goes once the tap is over.
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    rebuildTop();
    const std::shared_ptr<TKD::TkdCallSessionImpl> call = m_showActiveCall ? activeOf(m_ctx) : nullptr;
    if (!call) return;
    m_bar = new ActiveCallBar(m_ctx, call, this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(m_top ? 1 : 0, m_bar);
    m_bar->show();
}

} // namespace Tallik::Calls
