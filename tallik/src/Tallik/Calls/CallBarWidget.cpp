/*
 * Stacks call bars above a child widget: a row for the lobby and for calls on other devices, then
 * a bar for the active call. Changes in the call collections lead to checkCalls(), which brings
 * the row up to date through rebuildTop() and then the active bar. Taps and hovers go through
 * m_flex, and a timer redraws the row while its widths move. Both bars are compared with what they
 * last showed and kept where possible, so that a press under way survives. Requests that come from
 * a bar's own events or during a rebuild are queued.
 */
#include "Tallik/Calls/CallBarWidget.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/App/MWState.h"
#include "Tallik/Calls/HostLobbyBar.h"
#include "Tallik/Calls/HostLobbyOverlay.h"
#include "Tallik/Calls/OtherDeviceCallBar.h"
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

// Null without a user session, without an active call, or when that call is not a
// TkdCallSessionImpl.
std::shared_ptr<TKD::TkdCallSessionImpl> activeOf(TKD::UiContext& ctx)
{
    TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx);
    return session ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(session->activeCall()) : nullptr;
}

// A call bar's body: a left-to-right gradient, rounded by radius.
class GradientBox : public QWidget {
public:
    GradientBox(QRgb begin, QRgb end, qreal radius) : m_begin(begin), m_end(end), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor::fromRgba(m_begin));
        g.setColorAt(1, QColor::fromRgba(m_end));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(rect(), m_radius, m_radius);
    }

private:
    QRgb m_begin, m_end;
    qreal m_radius;
};

// Belongs to one call for its whole life: the taps hold the call's shared pointer, so the session
// lives at least as long as they do. For another call checkCalls() builds a new bar.
class ActiveCallBar : public QWidget {
public:
    static constexpr int kHangupSize = 50;

    ActiveCallBar(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("activeCallBar");
        setFixedHeight(CallBarWidget::kActiveHeight);
        m_muted = call->isSelfMuted();
        m_mic = mic(ctx, call, m_muted);
        // Centred while it fits, fading at its end when it does not.
        m_name = new Widgets::FadeText(call->displayName(), Widgets::TextLook{15, QFont::DemiBold, 0xFFFFFFFF});
        m_name->setObjectName("activeCallName");
        auto* tapName = new NameTap(
            [&ctx, call] {
                // The phone page is opened in either case; a call flagged as being in the viewer
                // window is asked for its viewer first.
                if (call->sessionFlags() & TKD::TkdCallSessionImpl::kInViewerWindow) call->requestViewer(true);
                App::MWState::setPage(ctx, App::MWPage::phone);
            },
            m_name);
        auto* hangup = new Widgets::AssetIcon(ctx, "assets/img/phone.svg", {kHangupSize, kHangupSize},
                                              QColor(Qt::white), [call] { call->hungup(); });
        hangup->setObjectName("activeCallHangup");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(CallBarWidget::buildActiveCallBar(m_mic, hangup, CallBarWidget::kActiveBegin,
                                                            CallBarWidget::kActiveEnd, tapName));
    }

    // The same call shown anew, in place: the name, and the microphone's picture and tap when its
    // state flipped; the hang-up, the name and the microphone keep a press under way.
    void show(const std::shared_ptr<TKD::TkdCallSessionImpl>& call, bool muted, const QString& name)
    {
        m_name->setText(name);
        if (muted == m_muted || !m_mic) return;
        m_muted = muted;
        showMuted(m_mic, call, muted);
    }

private:
    static Widgets::AssetIcon* mic(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                                   bool muted)
    {
        auto* icon = new Widgets::AssetIcon(ctx, QString(), {24, 24}, QColor(Qt::white));
        icon->setObjectName("activeCallMic");
        showMuted(icon, call, muted);
        return icon;
    }
    // Picture and tap are changed together, because the tap asks for the opposite of the state
    // drawn: with mic-off shown it calls selfMute(false). The tap does not redraw anything itself;
    // the picture follows when checkCalls() sees the new state.
    static void showMuted(Widgets::AssetIcon* icon, const std::shared_ptr<TKD::TkdCallSessionImpl>& call, bool muted)
    {
        icon->setAsset(muted ? "assets/img/mic-off.svg" : "assets/img/mic-on.svg");
        icon->setOnTap([call, muted] { call->selfMute(!muted); });
    }

    bool m_muted = false;
    QPointer<Widgets::AssetIcon> m_mic;
    Widgets::FadeText* m_name = nullptr;
    class NameTap : public Widgets::TappableWidget {
    public:
        NameTap(std::function<void()> onTap, QWidget* label) : TappableWidget(std::move(onTap))
        {
            setObjectName("activeCallNameTap");
            auto* l = new QHBoxLayout(this);
            l->setContentsMargins(0, 0, 0, 0);
            label->setParent(this);
            // Lets a press on the text fall through to this widget, which handles the tap.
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
    // The child takes all the height the bars leave and stays last in the column: the bars are
    // inserted in front of it, at index 0 or 1.
    column->addWidget(child, 1);
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) session->addListener(this);
    // One listener serves both collections. Its handlers ignore which call changed, since
    // checkCalls() reads all of them again; they hold a plain this, so the destructor has to take
    // the listener out.
    m_collections = std::make_shared<TKD::TkdCSCListener>();
    m_collections->onNewCall = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    m_collections->onCallChanged = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    m_collections->onCallRemoved = [this](const TKD::TkdCallSessionPtr&) { checkCalls(); };
    if (auto list = TKD::TkdCSListImpl::current(ctx)) {
        list->otherDevice().addListener(m_collections);
        list->hostLobby().addListener(m_collections);
    }
    // Shows the calls that were there before the listeners were added.
    checkCalls();
}

// The timer and the listeners call back into this object, so they go first. The Connect menu is
// removed through the overlay, not with this widget's children, and has to be closed separately.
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
    // The delayed removal takes the context and its own copy of the menu pointer instead of this,
    // because the destructor also comes through here and the widget is gone by the time it runs.
    TKD::UiContext& ctx = m_ctx;
    m_ctx.scheduler().after(0, [&ctx, menu = m_connectMenu] {
        if (menu) Widgets::OverlayLayer::removeWidget(ctx, menu);
    });
    m_connectMenu = nullptr;
}

// The box takes over the layout, and with it becomes the parent of the widgets already placed in
// it.
QWidget* CallBarWidget::container(QLayout* content, QRgb gradientBegin, QRgb gradientEnd, qreal radius)
{
    auto* box = new GradientBox(gradientBegin, gradientEnd, radius);
    box->setLayout(content);
    return box;
}

QWidget* CallBarWidget::buildBar(TKD::UiContext& ctx, QWidget* avatar, QWidget* trailing,
                                 const std::optional<QString>& title, const std::optional<QString>& subtitle,
                                 QWidget* avatarTo, QMargins padding, QRgb gradientBegin, QRgb gradientEnd)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(padding);
    row->setSpacing(12);
    if (avatarTo) {
        // Whom the caller waits for, then who waits.
        avatarTo->setObjectName("topBarAvatarTo");
        row->addWidget(avatarTo);
        row->addWidget(new Widgets::AssetIcon(ctx, "assets/img/arrow-left.svg", {20, 20}, QColor(Qt::white)));
    }
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    // A missing title or subtitle still gets an empty label, so the row is made up the same way;
    // only a given one carries its object name.
    auto* t = new QLabel(title.value_or(QString()));
    if (title) t->setObjectName("topBarTitle");
    t->setFont(Widgets::KitFont::semibold(15));
    t->setStyleSheet("color: white;");
    auto* sub = new QLabel(subtitle.value_or(QString()));
    if (subtitle) sub->setObjectName("topBarSubtitle");
    sub->setFont(Widgets::KitFont::regular(13));
    sub->setStyleSheet("color: #E6E8EC;");
    texts->addWidget(t);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    if (trailing) row->addWidget(trailing);
    return container(row, gradientBegin, gradientEnd);
}

QWidget* CallBarWidget::buildActiveCallBar(QWidget* mic, QWidget* hangup, QRgb gradientBegin, QRgb gradientEnd,
                                           QWidget* name)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 8, 0);
    row->addWidget(mic);
    // The name takes the width left between the microphone and the hang-up button.
    row->addWidget(name, 1);
    row->addWidget(hangup);
    return container(row, gradientBegin, gradientEnd, 0);
}

void CallBarWidget::tapTop(int index)
{
    // m_flex would ignore this tap as well, but animate() would still start a timer with nothing
    // new to move.
    if (index == m_flex.selected()) return;
    m_flex.tap(index);
    animate();
}

void CallBarWidget::enterTop(int index)
{
    // Building and hiding bars can itself cause enter and leave events. They are ignored during a
    // rebuild; squareHover() compares with the real pointer afterwards.
    if (m_rebuilding || index == m_flex.selected()) return;
    // Entering the same bar again would set the clock back to 0 and make it grow from 15 once
    // more.
    if (index == m_flex.hovered() && m_flex.isHovering()) return;
    m_flex.enter(index);
    animate();
}

void CallBarWidget::leaveTop(int index)
{
    if (m_rebuilding) return;
    m_flex.leave(index);
    // Queued, as the call may come from an event of the very bar that the rebuild replaces. If the
    // bar is still growing, it finishes first and shrinks with the last tick.
    rebuildTopLater();
}

// The lobby counts as closed only from the moment its overlay reports closing until it is opened
// again; the lobby bar is rebuilt on each change of that flag.
void CallBarWidget::openLobby()
{
    m_lobbyClosed = false;
    rebuildTopLater();
    // The overlay may report closing after this widget is gone.
    QPointer<CallBarWidget> self = this;
    HostLobbyOverlay::open(m_ctx, [self] {
        if (!self) return;
        self->m_lobbyClosed = true;
        self->rebuildTopLater();
    });
}

// Merges any number of requests into one rebuild on the next pass of the event loop. With this as
// the context, a pending call is dropped when the widget is destroyed.
void CallBarWidget::rebuildTopLater()
{
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a request made during it is queued again and not
            // lost.
            m_rebuildQueued = false;
            rebuildTop();
        },
        Qt::QueuedConnection);
}

// Brings m_flex in line with where the pointer really is, since a bar replaced or resized under a
// resting pointer may miss its enter or leave event. Runs queued after a rebuild, when the new
// widths are set.
void CallBarWidget::squareHover()
{
    m_squareQueued = false;
    if (!m_top) return;
    const QString prefix = "topCallBar";
    // The list is a snapshot. enterTop() rebuilds the row at once, but replaced bars are deleted
    // later, so the pointers stay valid through the loop.
    for (QWidget* bar : m_top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->objectName().startsWith(prefix)) continue;
        // The slot index is read back from the object name: "topCallBar1" gives 1.
        const int index = bar->objectName().mid(prefix.size()).toInt();
        if (index == m_flex.hovered() && m_flex.isHovering() && !bar->underMouse())
            leaveTop(index);
        else if (bar->underMouse())
            enterTop(index);
    }
}

void CallBarWidget::animate()
{
    // Only one timer may run: a second one would advance the same clock twice as fast.
    if (m_tick) m_ctx.scheduler().cancel(m_tick);
    m_tick = m_ctx.scheduler().every(kTickMs, [this] {
        m_flex.advance(kTickMs);
        // After the last step the timer stops, and the rebuild below draws the settled state:
        // slots() ends the animation and gives bars that are neither selected nor hovered their
        // fixed width.
        if (!m_flex.isRunning()) {
            m_ctx.scheduler().cancel(m_tick);
            m_tick = 0;
        }
        rebuildTop();
    });
    // Draws the first frame now, without waiting for a tick.
    rebuildTop();
}

// Collects the bars to show, asks m_flex for their widths, then goes through the row slot by slot:
// a bar is kept, renamed in place or replaced, and its width is set in each case. Bars left over
// at the end are removed.
void CallBarWidget::rebuildTop()
{
    // A nested call would change the row under the loops below, so it is put off until this one is
    // done.
    if (m_rebuilding) {
        rebuildTopLater();
        return;
    }
    m_rebuilding = true;
    // Its destructor runs on every way out, the early returns included: it lifts the guard and,
    // while there is a row, queues one hover check.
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
    auto list = TKD::TkdCSListImpl::current(m_ctx);
    struct Bar {
        std::shared_ptr<TKD::TkdCallSessionImpl> call;
        bool lobby = false;
    };
    // Holds shared pointers, so the calls outlive the rebuild even if a collection drops them
    // meanwhile.
    std::vector<Bar> bars;
    if (list) {
        TKD::TkdHostLobby& lobby = list->hostLobby();
        // One bar stands for the whole lobby, however many calls wait in it, and it comes first.
        if (lobby.isNotEmpty()) bars.push_back({lobby.call(0), true});
        for (const auto& c : list->otherDevice().calls()) bars.push_back({c, false});
    }
    // May be shorter than bars: a lobby and two calls on other devices make three bars but two
    // slots, and the third is not shown. The loops below therefore run to slots.size().
    const std::vector<CallBarFlex::Slot> slots = m_flex.slots(int(bars.size()));
    // What the bars show, apart from their share of the width.
    TopShows shows;
    shows.lobbyClosed = m_lobbyClosed;
    shows.selected = m_flex.selected();
    for (size_t i = 0; i < slots.size(); ++i) {
        const int index = int(i);
        const Bar& b = bars[i];
        // A null call marks the lobby bar, so a change of the waiting call or its name does not
        // replace that bar here. The pointers are kept for comparison only.
        shows.calls.push_back(b.lobby ? nullptr : b.call.get());
        // The lobby bar is open while hovered only while the pointer is on it.
        shows.expanded.push_back(b.lobby ? m_flex.isLobbyExpanded(index) : m_flex.isExpanded(index));
        shows.titles.push_back(b.lobby ? QString() : b.call->displayName());
    }
    // The Connect menu goes with the bar of its call.
    if (m_connectCall && std::none_of(bars.begin(), bars.begin() + qsizetype(slots.size()),
                                      [this](const Bar& b) { return !b.lobby && b.call == m_connectCall; }))
        closeConnectMenu();
    // Without a call list no bar can own the menu, so it goes even if no call is remembered for
    // it.
    if (!list) closeConnectMenu();
    if (bars.empty()) {
        if (m_top) {
            m_top->hide();
            m_top->deleteLater();
            m_top = nullptr;
        }
        // The stored state now has no calls, so the next bar to appear counts as new.
        m_topShows = shows;
        return;
    }
    // The row as built: every bar in its place.
    const auto intact = [this] {
        auto* row = m_top ? static_cast<QHBoxLayout*>(m_top->layout()) : nullptr;
        if (!row) return false;
        for (int i = 0; i < row->count(); ++i) {
            QWidget* bar = row->itemAt(i)->widget();
            if (!bar || bar->objectName() != QString("topCallBar%1").arg(i)) return false;
        }
        return true;
    };
    bool fresh = false;
    // A bar deleted or renamed from elsewhere makes the slots unreliable; the row is then started
    // over and each slot filled again.
    if (!m_top || !intact()) {
        if (m_top) {
            m_top->hide();
            m_top->deleteLater();
        }
        m_top = new QWidget(this);
        m_top->setObjectName("topCallBars");
        m_top->setFixedHeight(kTopHeight);
        auto* row = new QHBoxLayout(m_top);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        // Index 0 keeps the row above the active call's bar and the child.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_top);
        fresh = true;
    }
    // A bar stays while what it shows stays (its call, its texts, being selected): a press on it, or
    // on a sibling whose texts change, outlasts the change; only its share of the width moves.
    const TopShows& was = m_topShows;
    const auto same = [&was, &shows](size_t i) {
        // Slots are compared by position. When a lobby bar appears in front of call A, slot 0
        // changes from A to null and slot 1 is new, so both are built. When the selection moves
        // from 0 to 1, both change as well.
        if (i >= was.calls.size() || was.calls[i] != shows.calls[i] || was.expanded[i] != shows.expanded[i] ||
            was.titles[i] != shows.titles[i] || (was.selected == int(i)) != (shows.selected == int(i)))
            return false;
        // The lobby bar also depends on whether the lobby was closed; the other bars do not.
        return shows.calls[i] || was.lobbyClosed == shows.lobbyClosed;
    };
    // An other-device bar whose call's name (and so its picture) alone changed takes it in place:
    // a press or the pointer on its Connect button goes on.
    const auto renamed = [&was, &shows](size_t i, QWidget* bar) {
        auto* other = dynamic_cast<OtherDeviceCallBar*>(bar);
        if (!other || !shows.calls[i] || i >= was.calls.size() || was.calls[i] != shows.calls[i] ||
            was.expanded[i] != shows.expanded[i] || (was.selected == int(i)) != (shows.selected == int(i)))
            return false;
        // If the bar cannot take the change in place, it is replaced like any other.
        return other->showCallInPlace(shows.expanded[i]);
    };
    auto* row = static_cast<QHBoxLayout*>(m_top->layout());
    const TopCallBar::Callbacks callbacks{[this](int i) { tapTop(i); }, [this](int i) { enterTop(i); },
                                          [this](int i) { leaveTop(i); }};
    // The Connect callback may be called after this widget is gone.
    QPointer<CallBarWidget> self = this;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int index = int(i);
        QWidget* old = index < row->count() ? row->itemAt(index)->widget() : nullptr;
        if (!old || fresh || !(same(i) || renamed(i, old))) {
            const Bar& b = bars[i];
            TopCallBar* bar = nullptr;
            if (b.lobby)
                bar = new HostLobbyBar(m_ctx, [this] { openLobby(); }, m_lobbyClosed, m_flex, callbacks, m_top);
            else
                bar = new OtherDeviceCallBar(
                    m_ctx, b.call, index, m_flex, callbacks,
                    [self](QWidget* menu, const std::shared_ptr<TKD::TkdCallSessionImpl>& call) {
                        if (!self) return;
                        self->m_connectMenu = menu;
                        self->m_connectCall = call;
                    },
                    m_top);
            // intact() and squareHover() find the bars by this name, so it has to match the slot.
            bar->setObjectName(QString("topCallBar%1").arg(index));
            if (old) {
                // A press inside the old bar may be what led here.
                delete row->replaceWidget(old, bar);
                // Without its name the old bar is passed over by squareHover() while it waits to
                // be deleted.
                old->setObjectName(QString());
                old->hide();
                old->deleteLater();
            } else {
                row->addWidget(bar);
            }
            bar->show();
        }
        QWidget* bar = row->itemAt(index)->widget();
        if (slots[i].stretch) {
            // Lifts the fixed width the bar may have had at rest; otherwise it would stay at 100
            // px whatever its stretch. With two settled bars in a 1005 px row, the resting one
            // takes 100, the gap 5 and the selected one 900.
            bar->setMinimumWidth(0);
            bar->setMaximumWidth(QWIDGETSIZE_MAX);
            row->setStretch(index, slots[i].flex);
        } else {
            bar->setFixedWidth(CallBarFlex::kFixedWidth);
            row->setStretch(index, 0);
        }
    }
    while (row->count() > int(slots.size())) {
        // takeAt() hands over the layout item, which is deleted here; the widget is deleted later,
        // as an event of its own may still be running.
        QLayoutItem* item = row->takeAt(row->count() - 1);
        if (QWidget* gone = item->widget()) {
            gone->setObjectName(QString());
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    m_topShows = shows;
    // Applies the new widths now instead of on a later layout pass.
    row->activate();
    m_top->show();
}

void CallBarWidget::checkCalls()
{
    // Comes first, because the active bar's place below depends on whether the row exists.
    rebuildTop();
    const std::shared_ptr<TKD::TkdCallSessionImpl> call = m_showActiveCall ? activeOf(m_ctx) : nullptr;
    const ActiveShows shows{call.get(), call && call->isSelfMuted(), call ? call->displayName() : QString()};
    // The same call keeps its bar, with a press under way on it.
    if (m_bar && call && shows.call == m_activeShows.call) {
        // The cast holds because m_bar is set only below, to an ActiveCallBar. With mute state and
        // name unchanged the bar is not touched at all.
        if (!(shows == m_activeShows))
            static_cast<ActiveCallBar*>(m_bar.data())->show(call, shows.muted, shows.name);
        m_activeShows = shows;
        return;
    }
    // A tap inside the bar may have led here: it goes once the tap is over.
    if (m_bar) {
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    m_activeShows = shows;
    // No active call, or a widget told not to show it: the old bar is gone and none takes its
    // place.
    if (!call) return;
    m_bar = new ActiveCallBar(m_ctx, call, this);
    // Below the top row if there is one, else first; in both cases above the child.
    static_cast<QVBoxLayout*>(layout())->insertWidget(m_top ? 1 : 0, m_bar);
    m_bar->show();
}

} // namespace Tallik::Calls
