#include "Tallik/Meetings/MeetingWidget.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPIMeetingAcceptInvite.h"
#include "Tallik/Groups/GroupTap.h"
#include "Tallik/Meetings/MeetingDelete.h"
#include "Tallik/Meetings/MeetingTimeText.h"
#include "Tallik/Widgets/ClearLayout.h"
#include "Tallik/Widgets/ContextMenu.h"
#include "Tallik/Widgets/FadeText.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/OvalLink.h"
#include "Tallik/Widgets/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;

MeetingWidget::Buttons MeetingWidget::buttons(const Values& v)
{
    if (v.invitePending) return Buttons::answer;
    if (!v.canCallNow) return Buttons::none;
    if (v.live) return Buttons::open;
    return v.isHost ? Buttons::host : Buttons::join;
}

MeetingWidget::Values MeetingWidget::valuesOf(const std::shared_ptr<TKD::Zaz::ZazMeeting>& m)
{
    Values v;
    if (!m) return v;
    v.title = m->title();
    v.dynamic = m->isDynamic();
    v.live = m->isCallPresent();
    v.alert = m->isAlert();
    v.invitePending = m->inviteState() == TKD::Zaz::ZazMeeting::kInvitePending;
    v.canCallNow = m->isCanCallNow();
    v.isHost = m->isMeHost();
    v.start = m->startDateTime();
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
    new QHBoxLayout(this);
    rebuild();
}

MeetingWidget::~MeetingWidget()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

void MeetingWidget::arm()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    if (m_values.dynamic || !m_values.secondsToStart) return;
    const int64_t s = m_values.secondsToStart();
    m_timer = m_ctx.scheduler().after(MeetingTimeText::refreshMs(s), [this] { refresh(); });
}

void MeetingWidget::refresh()
{
    m_timer = 0;
    const QString before = m_timeText;
    const int64_t s = m_values.secondsToStart ? m_values.secondsToStart() : -1;
    const QString now = MeetingTimeText::text(s, [this] {
        return QLocale(QLocale::English).toString(m_values.start, "MMM d, yyyy h:mm AP");
    });
    if (now != before)
        rebuild();
    else
        arm();
}

void MeetingWidget::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    clearLayout(row);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    const bool live = m_values.live;
    const int64_t s = m_values.secondsToStart ? m_values.secondsToStart() : -1;
    m_timeText = MeetingTimeText::text(s, [this] {
        return QLocale(QLocale::English).toString(m_values.start, "MMM d, yyyy h:mm AP");
    });
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    auto* title = new FadeText(m_values.dynamic ? QString("Live meeting") : m_values.title,
                               TextLook{16, QFont::DemiBold, live ? KitColors::white : KitColors::darkText});
    title->setObjectName("meetingTileTitle");
    title->setFixedHeight(22);
    col->addWidget(title);
    if (!m_values.dynamic) {
        const QRgb color = m_values.alert ? 0xFFC40000 : live ? 0xFFF3F4F6 : 0xFF8993A4;
        auto* time = KitLabel::make(m_timeText, KitFont::regular(14), QColor::fromRgba(color));
        time->setObjectName("meetingTileTime");
        col->addWidget(time);
    }
    row->addLayout(col, 1);
    std::weak_ptr<TKD::Zaz::ZazMeeting> weak = m_meeting;
    TKD::UiContext& ctx = m_ctx;
    auto answer = [&ctx, weak](bool accept) {
        auto m = weak.lock();
        if (!m) return;
        auto done = [] {};
        auto failed = [&ctx, accept](const TKD::Zaz::Api::ZazError& e) {
            TallikWarningDialog::showError(ctx, accept ? "Fail accept invite" : "Fail reject invite", e);
        };
        if (accept) {
            auto r = TKD::Zaz::Api::ZazAPIMeetingAcceptInvite::create(ctx, m->meetingId());
            r->startRequest([r, done] { done(); }, [r, failed](const TKD::Zaz::Api::ZazError& e) { failed(e); },
                            m->personaId());
        } else {
            MeetingDelete::rejectRequest(ctx, m->meetingId(), m->personaId())(done, failed);
        }
    };
    auto call = [weak] {
        if (auto m = weak.lock()) m->startCall();
    };
    auto oval = [&](const QString& text, int w, QRgb fill, QRgb ink) {
        auto* label = KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(ink));
        label->setAlignment(Qt::AlignCenter);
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
    update();
    arm();
}

void MeetingWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_values.live ? KitColors::green : KitColors::white));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void MeetingWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || !m_meeting) return;
    std::weak_ptr<TKD::Zaz::ZazMeeting> weak = m_meeting;
    TKD::UiContext& ctx = m_ctx;
    const bool host = m_values.isHost;
    const QString title = m_values.title;
    ContextMenu::showAt(ctx,
                        {CMItem(
                            "Delete",
                            [&ctx, weak, host, title] {
                                auto m = weak.lock();
                                if (!m) return;
                                MeetingDelete::ask(
                                    ctx, host, title,
                                    [weak] {
                                        if (auto mm = weak.lock()) mm->cancel();
                                    },
                                    MeetingDelete::rejectRequest(ctx, m->meetingId(), m->personaId()));
                            },
                            "assets/img/trash.svg", MIState::enabled, MIStyle::destructive)},
                        e->scenePosition());
}

} // namespace Tallik::Meetings
