/*
 * Shows one meeting as a tile and keeps it current. A Values snapshot feeds the texts, colours and
 * buttons; an update from the meetings manager replaces the snapshot and calls rebuild(), while a
 * scheduler timer calls refresh() for the countdown. rebuild() makes the child widgets anew when
 * shape() differs from the last build, otherwise it changes the texts in place, and then sets the
 * timer again. The ids of invitations being answered sit in a set shared through the UiContext, so
 * tiles of the same meeting go busy together.
 */
#include "Tallik/Meetings/MeetingWidget.h"
#include "TallikUtils/DateTimeUtils.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Chat/MessageForwardDialog.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Meetings/MeetingDelete.h"
#include "Tallik/Meetings/MeetingInfoDialog.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Meetings/MeetingMsgEditorAttachment.h"
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Meetings/MeetingTimeText.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;
using TKD::Zaz::ZazMeeting;
using TKD::Zaz::Api::ZazAPIGetInviteInfo;

MeetingWidget::Buttons MeetingWidget::buttons(const Values& v)
{
    // The first match wins: an unanswered invitation hides the call buttons even when the meeting
    // is live, and a host whose call is already running gets open, not host.
    if (v.invitePending) return Buttons::answer;
    if (!v.canCallNow) return Buttons::none;
    if (v.live) return Buttons::open;
    return v.isHost ? Buttons::host : Buttons::join;
}

MeetingWidget::Values MeetingWidget::valuesOf(const std::shared_ptr<TKD::Zaz::ZazMeeting>& m)
{
    Values v;
    // Without a meeting the default values are returned, and secondsToStart is left as Values
    // declares it; users of that function test it before the call.
    if (!m) return v;
    v.title = m->title();
    v.dynamic = m->isDynamic();
    v.live = m->isCallPresent();
    v.alert = m->isAlert();
    v.invitePending = m->inviteState() == TKD::Zaz::ZazMeeting::kInvitePending;
    v.canCallNow = m->isCanCallNow();
    v.isHost = m->isMeHost();
    v.cancelling = (m->flags() & kFlagCancelling) != 0;
    v.meetingId = m->meetingId();
    v.start = m->startDateTime();
    // The snapshot asks the meeting for the seconds at each call but does not keep it alive. Once
    // the meeting is gone the answer is -1, which MeetingTimeText::text() turns into the date and
    // time.
    std::weak_ptr<TKD::Zaz::ZazMeeting> weak = m;
    v.secondsToStart = [weak]() -> int64_t {
        auto meeting = weak.lock();
        return meeting ? meeting->seconds2start() : -1;
    };
    return v;
}

MeetingWidget::MeetingWidget(TKD::UiContext& ctx, Values values, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                             QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_values(std::move(values)), m_meeting(std::move(meeting))
{
    setObjectName("meetingTile");
    setFixedSize(kWidth, kHeight);
    answerRequest = ViewMeetingInviteDialog::nativeAnswer(ctx);
    // buildChildren() casts layout() to this type without a check, so the layout must exist before
    // rebuild() runs.
    new QHBoxLayout(this);
    if (m_meeting) {
        QPointer<MeetingWidget> self(this);
        m_listener = TKD::Zaz::ZazMeetingsManager::addListener(ctx, [self](const std::shared_ptr<ZazMeeting>& m) {
            if (self && m && m == self->m_meeting) self->onMeetingUpdated();
        });
        // For a dynamic meeting the owner's invite info fills in for a missing access code or link
        // in inviteTexts().
        if (m_meeting->isDynamic()) m_ownerInvite = ZazAPIGetInviteInfo::fromCache(ctx, m_meeting->ownerId());
    }
    rebuild();
}

MeetingWidget::~MeetingWidget()
{
    // The timer's callback holds a plain this, so it must be cancelled before the tile goes.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    if (m_listener) TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
}

std::set<uint64_t>& MeetingWidget::pendingMap(TKD::UiContext& ctx)
{
    // The type is local, so the set can be reached through this function alone.
    struct Pending {
        explicit Pending(TKD::UiContext&) {}
        std::set<uint64_t> ids;
    };
    return ctx.single<Pending>().ids;
}

// An empty second text tells onMeetingUpdated() to show the error itself under the title; a filled
// one replaces the error.
std::pair<QString, QString> MeetingWidget::cancelFailedText(const TKD::TallikError& error)
{
    if (error.isDuplicated()) return {"Fail delete meeting", "You cannot delete an active meeting"};
    return {"Fail delete meeting", QString()};
}

bool MeetingWidget::isBusy() const
{
    // An id of 0 is not looked up, so a tile without a meeting is busy only when its values say it
    // is cancelling.
    return m_values.cancelling || (m_values.meetingId && pendingMap(m_ctx).count(m_values.meetingId));
}

void MeetingWidget::onMeetingUpdated()
{
    // Needs m_meeting, which holds because the listener is added only for a tile with a meeting.
    // The error is copied before it is reset, as the dialog shows it afterwards.
    if (m_meeting->flags() & kFlagCancelFailed) {
        const auto error = m_meeting->error();
        m_meeting->resetError();
        const auto text = cancelFailedText(error);
        if (text.second.isEmpty())
            TallikWarningDialog::showError(m_ctx, text.first, error);
        else
            TallikWarningDialog::show(m_ctx, text.second, text.first);
    }
    m_values = valuesOf(m_meeting);
    rebuild();
}

std::pair<QString, QString> MeetingWidget::inviteTexts() const
{
    QString code = m_meeting ? m_meeting->accessCode() : QString();
    QString url = m_meeting ? m_meeting->joinUrl() : QString();
    if (m_meeting && m_meeting->isDynamic() && m_ownerInvite) {
        // The finished reply is preferred, and the pending one is used until it is there. If
        // neither is an invite info, the cast gives null and the meeting's own values stay.
        auto info = std::dynamic_pointer_cast<ZazAPIGetInviteInfo>(m_ownerInvite->value() ? m_ownerInvite->value()
                                                                                          : m_ownerInvite->pending());
        if (info) {
            code = MeetingInfoText::orFallback(code, info->accessCode());
            url = MeetingInfoText::orFallback(url, info->url());
        }
    }
    return {code, url};
}

void MeetingWidget::open()
{
    // A click on a busy tile does nothing, so no dialog opens while a deletion or an answer is
    // under way.
    if (!m_meeting || isBusy()) return;
    if (m_values.invitePending)
        ViewMeetingInviteDialog::show(m_ctx, m_meeting->meetingId());
    else
        MeetingInfoDialog::show(m_ctx, m_meeting);
}

void MeetingWidget::answer(bool accept)
{
    if (!m_meeting) return;
    auto& pending = pendingMap(m_ctx);
    const uint64_t id = m_meeting->meetingId();
    // A second press while the first answer is still running ends here, whichever tile it came
    // from, because the set is shared.
    if (pending.count(id)) return;
    pending.insert(id);
    TKD::UiContext& ctx = m_ctx;
    // Every tile of the window shows the cover: tell them all.
    std::shared_ptr<ZazMeeting> meeting = m_meeting;
    // The callbacks hold the context, the id and the meeting but not the tile, so the id is
    // released even when the tile is deleted before the reply. It is erased before the update is
    // told, because the tiles check isBusy() again on that update and would otherwise keep the
    // cover.
    auto settled = [&ctx, id, meeting] {
        pendingMap(ctx).erase(id);
        TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx, meeting);
    };
    auto failed = [&ctx, accept, settled](const TKD::Zaz::Api::ZazError& e) {
        TallikWarningDialog::showError(ctx, accept ? "Fail accept invite" : "Fail reject invite", e);
        settled();
    };
    // Told after the id was inserted, so that the rebuild this causes finds the tile busy and puts
    // the cover on.
    TKD::Zaz::ZazMeetingsManager::tellUpdated(ctx, meeting);
    if (answerRequest) answerRequest(accept, id, m_meeting->personaId(), settled, failed);
}

std::vector<CMItem> MeetingWidget::menuItems()
{
    std::vector<CMItem> items;
    TKD::UiContext& ctx = m_ctx;
    std::weak_ptr<ZazMeeting> weak = m_meeting;
    // Only the host of a meeting that is not dynamic can forward it; for others the entry stays in
    // the menu, disabled.
    const bool forward = m_values.isHost && !m_values.dynamic && m_meeting;
    items.emplace_back(
        "Forward",
        [&ctx, weak] {
            Chat::MessageForwardDialog::showChatSelector(ctx, [&ctx,
                                                               weak](const std::shared_ptr<TKD::Zaz::ZazChat>& chat) {
                // The chat is picked some time after the menu closed, so the meeting is looked up
                // again, and a missing meeting or chat ends the forward quietly.
                auto m = weak.lock();
                if (!m || !chat) return;
                auto state = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
                state->attachments.push_back(std::make_shared<MeetingMsgEditorAttachment>(ctx, m));
                chat->setEditorState(state);
            });
        },
        "assets/img/send.svg", forward ? MIState::enabled : MIState::disabled);
    // The code and link are read when the menu is made, so the copy action uses what was known
    // then and does not need the tile.
    const auto texts = inviteTexts();
    items.emplace_back(
        "Copy to clipboard",
        [&ctx, texts] { InviteToMeetingPage::copyToClipboard(ctx, texts.first, texts.second); },
        "assets/img/copy.svg");
    const bool host = m_values.isHost;
    const QString title = m_values.title;
    QPointer<MeetingWidget> self(this);
    items.emplace_back(
        "Delete",
        [&ctx, weak, host, title, self] {
            auto m = weak.lock();
            if (!m) return;
            // The cancel action takes the meeting weakly once more, because the question may stay
            // open longer than the meeting exists.
            MeetingDelete::ask(
                ctx, host, title,
                [weak] {
                    if (auto mm = weak.lock()) mm->cancel();
                },
                MeetingDelete::rejectRequest(ctx, m->meetingId(), m->personaId()),
                [self] {
                    if (self) self->rebuild();
                });
        },
        "assets/img/trash.svg", MIState::enabled, MIStyle::destructive);
    return items;
}

void MeetingWidget::showMenu(QPointF windowPos)
{
    if (!m_meeting || isBusy()) return;
    ContextMenu::showAt(m_ctx, menuItems(), windowPos);
}

void MeetingWidget::arm()
{
    // At most one timer runs: the old one is cancelled before a new one is set, and 0 means none.
    // A dynamic tile has no time line and so needs no timer.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    if (m_values.dynamic || !m_values.secondsToStart) return;
    const int64_t s = m_values.secondsToStart();
    const int ms = MeetingTimeText::refreshMs(s);
    m_secondTimer = ms == 1000;
    m_timer = m_ctx.scheduler().after(ms, [this] { refresh(); });
}

void MeetingWidget::refresh()
{
    // This timer has just fired, so its id is cleared first and arm() does not cancel it.
    m_timer = 0;
    // On the one-minute timer the text is a date and cannot have changed. That timer starts at
    // 3662 s or more, so after 60 s at least 3602 s are left, still above the 3600 s where the
    // countdown begins; the next arm() then changes to one-second ticks.
    if (!m_secondTimer) return arm();
    const QString before = m_timeText;
    const int64_t s = m_values.secondsToStart ? m_values.secondsToStart() : -1;
    const QString now =
        MeetingTimeText::text(s, [this] { return TallikUtils::DateTimeUtils::formatDateAndTime(m_values.start); });
    // Both branches end in arm(), since rebuild() calls it last; without that the countdown would
    // stop after one tick.
    if (now != before)
        rebuild();
    else
        arm();
}

// Holds the values that decide which children buildChildren() makes and how they are coloured.
// Title, time text and alert are left out because rebuild() updates them in place; a new value
// used by buildChildren() has to go into one of the two groups, or the tile would show it stale.
MeetingWidget::Shape MeetingWidget::shape() const
{
    Shape out;
    out.buttons = buttons(m_values);
    out.live = m_values.live;
    out.dynamic = m_values.dynamic;
    out.withMeeting = m_meeting != nullptr;
    out.ownerId = m_meeting ? m_meeting->ownerId() : 0;
    return out;
}

void MeetingWidget::rebuild()
{
    const int64_t s = m_values.secondsToStart ? m_values.secondsToStart() : -1;
    m_timeText =
        MeetingTimeText::text(s, [this] { return TallikUtils::DateTimeUtils::formatDateAndTime(m_values.start); });
    // The buttons stay while they show the same thing, so a press, hover or focus on them outlives
    // the countdown's ticks and the meeting's updates; the title and the time line follow in place.
    const Shape now = shape();
    if (m_built && *m_built == now) {
        // A dynamic tile keeps its fixed title, so the meeting's own title must not overwrite it.
        if (m_titleView && !m_values.dynamic) m_titleView->setText(m_values.title);
        if (m_timeLabel) {
            m_timeLabel->setText(m_timeText);
            QPalette pal = m_timeLabel->palette();
            pal.setColor(QPalette::WindowText, QColor::fromRgba(timeColor()));
            m_timeLabel->setPalette(pal);
        }
    } else {
        buildChildren();
        m_built = now;
    }
    syncBusyCover();
    // The background is painted by this widget from the live value, not by a child, so it has to
    // be asked to repaint.
    update();
    arm();
}

QRgb MeetingWidget::timeColor() const
{
    // An alert wins over live, so a running meeting with an alert still gets the alert colour.
    return m_values.alert ? 0xFFC40000 : m_values.live ? 0xFFF3F4F6 : 0xFF8993A4;
}

void MeetingWidget::syncBusyCover()
{
    auto* veil = findChild<QWidget*>("meetingTileBusy", Qt::FindDirectChildrenOnly);
    if (!isBusy()) {
        if (veil) {
            veil->hide();
            // deleteLater() leaves the cover a child until the event loop runs, so it loses its
            // name first: a sync before then finds no cover and makes a new one instead of showing
            // the one about to be deleted.
            veil->setObjectName(QString());
            veil->deleteLater();
        }
        return;
    }
    if (!veil) {
        veil = WaitIndicator::overlay(m_ctx, 24, WaitIndicator::kVeilAlpha, nullptr);
        veil->setParent(this);
        veil->setObjectName("meetingTileBusy");
    }
    veil->setGeometry(rect());
    // Raised at each sync because buildChildren() may have added newer children above it. For the
    // same reason rebuild() calls this after the children are made.
    veil->raise();
    veil->show();
}

void MeetingWidget::buildChildren()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    clearLayout(row);
    // The old views go with the cleared layout, so the pointers are reset before new ones are
    // made. For a dynamic tile the time label stays null, which rebuild() tests.
    m_timeLabel = nullptr;
    m_titleView = nullptr;
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    const bool live = m_values.live;
    if (m_meeting) {
        // Stays null when there is no client, persona or user list yet; the avatar is then built
        // without a user.
        std::shared_ptr<TKD::Zaz::ZazUser> owner;
        if (auto* client = TKD::Zaz::ZazClient::single(m_ctx))
            if (auto persona = client->selectedPersona(); persona && persona->usersList())
                owner = persona->usersList()->needUser(m_meeting->ownerId());
        UserAvatar::Options options;
        row->addWidget(UserAvatar::build(m_ctx, owner, 56, 56, options));
    }
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    auto* title = new FadeText(m_values.dynamic ? QString("Live meeting") : m_values.title,
                               TextLook{16, QFont::DemiBold, live ? KitColors::white : KitColors::darkText});
    title->setObjectName("meetingTileTitle");
    title->setFixedHeight(22);
    col->addWidget(title);
    m_titleView = title;
    if (!m_values.dynamic) {
        auto* time = KitLabel::make(m_timeText, KitFont::regular(14), QColor::fromRgba(timeColor()));
        time->setObjectName("meetingTileTime");
        col->addWidget(time);
        m_timeLabel = time;
    }
    row->addLayout(col, 1);
    std::weak_ptr<TKD::Zaz::ZazMeeting> weak = m_meeting;
    QPointer<MeetingWidget> self(this);
    auto answer = [self](bool accept) {
        if (self) self->answer(accept);
    };
    // Shared by Open, Host and Join. The meeting is held weakly, so a tap after it is gone, or on
    // a tile made without one, does nothing.
    auto call = [weak] {
        if (auto m = weak.lock()) m->startCall();
    };
    auto oval = [&](const QString& text, int w, QRgb fill, QRgb ink) {
        auto* label = KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(ink));
        label->setAlignment(Qt::AlignCenter);
        // The caption chooses the action as well as the object name: "Accept" and "Decline" answer
        // the invitation, any other text starts the call. Changing a caption therefore means
        // changing these comparisons too.
        std::function<void()> onTap = text == "Accept"    ? std::function<void()>([answer] { answer(true); })
                                      : text == "Decline" ? std::function<void()>([answer] { answer(false); })
                                                          : std::function<void()>(call);
        auto* link = new OvalLink(w, 32, QColor::fromRgba(fill), label, onTap);
        link->setObjectName("meetingTile." + text);
        row->addWidget(link);
    };
    switch (buttons(m_values)) {
    case Buttons::answer:
        oval("Decline", 60, KitColors::white, KitColors::darkText);
        oval("Accept", 60, KitColors::white, KitColors::green);
        break;
    case Buttons::open: oval("Open", 100, KitColors::white, KitColors::green); break;
    case Buttons::host: oval("Host", 100, KitColors::green, KitColors::white); break;
    case Buttons::join: oval("Join", 100, KitColors::green, KitColors::white); break;
    case Buttons::none: break;
    }
    if (m_meeting) {
        QPointer<MeetingWidget> me(this);
        auto* more = new AssetIcon(m_ctx, "assets/img/dots-vertical.svg", {14, 14},
                                   QColor::fromRgba(live ? KitColors::white : KitColors::grey));
        more->setObjectName("meetingTileMore");
        more->setCursor(Qt::PointingHandCursor);
        row->addWidget(more);
        // Both handlers open the menu at the same place, 20 px below the icon's top edge,
        // converted to window coordinates as showMenu() expects.
        Link::attach(more, {[me, more] {
                                if (me) me->showMenu(more->mapTo(more->window(), QPointF(0, 20)));
                            },
                            [me, more](QPointF) {
                                if (me) me->showMenu(more->mapTo(more->window(), QPointF(0, 20)));
                            },
                            false, nullptr, nullptr});
    }
}

void MeetingWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_values.live ? KitColors::green : KitColors::lightAccent));
    // The half-pixel inset keeps the smoothed edge inside the widget, where it is not clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void MeetingWidget::mousePressEvent(QMouseEvent* e)
{
    // A right press opens the menu and does not reach m_tap, so its release cannot count as a
    // click.
    if (e->button() == Qt::RightButton) return showMenu(e->scenePosition());
    m_tap.press(e);
    // Accepting the left press keeps it from going on to the parent, so the matching release comes
    // to this tile; the base handler would ignore it.
    if (e->button() == Qt::LeftButton) return e->accept();
    QWidget::mousePressEvent(e);
}

void MeetingWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // m_tap gets the tile's rectangle to decide whether press and release make a click; otherwise
    // the release takes the base class's way.
    if (m_tap.release(e, rect())) return open();
    QWidget::mouseReleaseEvent(e);
}

} // namespace Tallik::Meetings
