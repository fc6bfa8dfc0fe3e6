/*
 * Puts one meeting in an overlay dialog and keeps it current. Meeting updates, invite-info changes
 * and a repeating check of whether the meeting can be called lead to rebuild(), which either shows
 * the normal view through KeptDialog or puts the number picker into the same layout. KeptDialog
 * gets keys for frame, body and footer plus functions that build them, so the state those
 * functions read must be set before it is asked to show. Callbacks hold the dialog by QPointer,
 * and the destructor takes back both listeners and the timer.
 */
#include "Tallik/Meetings/MeetingInfoDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Meetings/CreateMeetingDialog.h"
#include "Tallik/Meetings/KeptDialog.h"
#include "Tallik/Meetings/MeetingAttendeeWidget.h"
#include "Tallik/Meetings/MeetingInfoDetails.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Meetings/MeetingRepeat.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Controls/ConfirmedActionButton.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;
using TKD::Zaz::ZazMeeting;
using TKD::Zaz::Api::ZazAPIGetInviteInfo;
using DTU = TallikUtils::DateTimeUtils;

namespace {

// Null when there is no client or no persona is selected, so callers test the result.
std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

// The invite info of the persona's own room, or none.
std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> ownInviteEntry(TKD::UiContext& ctx)
{
    auto persona = personaOf(ctx);
    return persona ? ZazAPIGetInviteInfo::fromCache(ctx, persona->uid()) : nullptr;
}

} // namespace

bool& MeetingInfoDialog::dialSectionExpanded()
{
    // One value for the whole process, handed out by reference: a caller that writes through it
    // changes what the next details column of any meeting reads.
    static bool expanded = false;
    return expanded;
}

std::optional<bool>& MeetingInfoDialog::dialSectionToggledFrom()
{
    static std::optional<bool> from;
    return from;
}

QWidget* MeetingInfoDialog::dateAndTime(const ZazMeeting& meeting)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kDateTimeGap);
    auto* date = KitLabel::make(MeetingInfoDetails::dateText(meeting), KitFont::semibold(14),
                                QColor::fromRgba(KitColors::darkText));
    date->setObjectName("meetingInfoDate");
    row->addWidget(date);
    auto* time = KitLabel::make(MeetingInfoDetails::timeText(meeting), KitFont::semibold(14),
                                QColor::fromRgba(KitColors::darkText));
    time->setObjectName("meetingInfoTime");
    row->addWidget(time);
    // The stretch takes the spare width, so date and time stay together at the left.
    row->addStretch(1);
    return line;
}

QWidget* MeetingInfoDialog::joinURL(TKD::UiContext& ctx, const QString& url)
{
    return MeetingInfoDetails::joinRow(ctx, std::make_shared<QString>(url));
}

QString MeetingInfoDialog::occursText(const ZazMeeting& meeting)
{
    // The week-start setting only orders the listed days; the meeting itself supplies the code,
    // the start date and the day mask.
    return MeetingInfoText::occursText(int(meeting.repeatKind()), meeting.startDateTime().date(), meeting.repeatDays(),
                                       DTU::isWeekStartFromMonday());
}

MeetingInfoDetails* MeetingInfoDialog::buildInfo(TKD::UiContext& ctx, const MeetingPtr& meeting,
                                                 std::function<void()> onAddNumbers,
                                                 std::function<QWidget*()> attendees, std::function<void()> update,
                                                 const InviteInfo& request)
{
    return new MeetingInfoDetails(ctx, meeting, std::move(onAddNumbers), std::move(attendees), std::move(update),
                                  request);
}

// Builds one row per attendee from the meeting as it is now; nothing here follows later changes,
// so the caller has to call it again for those. A null meeting gives an empty box.
QWidget* MeetingInfoDialog::attendees(TKD::UiContext& ctx, const MeetingPtr& meeting, std::function<void()> update)
{
    auto* box = new QWidget;
    box->setObjectName("meetingAttendees");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!meeting) return box;
    // Removal needs both the host's rights and a callback to redraw with; without either, remove
    // and menu stay empty functions.
    const bool editable = update && meeting->isMeHost();
    // The row callbacks hold the meeting weakly, so a row left on screen does not keep it alive.
    // update() still runs when the meeting has gone.
    std::weak_ptr<ZazMeeting> weak = meeting;
    const uint32_t count = meeting->attendeesCount();
    for (uint32_t i = 0; i < count; ++i) {
        const auto a = meeting->attendee(i);
        MeetingAttendeeWidget::OnRemove remove;
        MeetingAttendeeWidget::OnContextMenu menu;
        if (editable) {
            remove = [weak, update](uint64_t uid) {
                if (auto m = weak.lock()) m->removeAttendee(uid);
                update();
            };
            // The host's own menu entry is shown but disabled. State and uid are copied because
            // the menu opens long after this loop has ended.
            const bool host = a.state == MeetingInfoText::kHost;
            const uint64_t uid = a.userId;
            menu = [&ctx, remove, host, uid](QPointF pos) {
                ContextMenu::showAt(ctx,
                                    {CMItem(
                                        "Remove", [remove, uid] { remove(uid); }, "assets/img/trash.svg",
                                        host ? MIState::disabled : MIState::enabled, MIStyle::destructive)},
                                    pos);
            };
        }
        // Dividers go between rows, not around them: three attendees get two.
        if (i > 0) column->addWidget(new ColumnDivider(64, QColor::fromRgba(KitColors::paleDivider)));
        column->addWidget(new MeetingAttendeeWidget(ctx, a, remove, menu));
    }
    // While the attendees are changing, the veil made around the box is returned in its place, so
    // callers must place the returned widget and not look for the box itself.
    if (meeting->flags() & MeetingInfoDetails::kFlagAttendeesChanging) {
        // The veil stands over the whole list, as large as the list is.
        QWidget* veil = WaitIndicator::overlay(ctx, 24, WaitIndicator::kVeilAlpha, box);
        veil->setObjectName("meetingAttendeesBusy");
        return veil;
    }
    return box;
}

MeetingInfoDialog* MeetingInfoDialog::show(TKD::UiContext& ctx, MeetingPtr meeting)
{
    // The rest of the dialog dereferences the meeting without a test, so a null one is turned away
    // here.
    if (!meeting) return nullptr;
    auto* dialog = new MeetingInfoDialog(ctx, std::move(meeting));
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

// Registers for the invite entry, the meeting and the timer first and draws last. Without an
// invite entry the dialog works from the meeting's own data.
MeetingInfoDialog::MeetingInfoDialog(TKD::UiContext& ctx, MeetingPtr meeting, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_meeting(std::move(meeting)), m_selector(std::make_unique<DialNumbersSelector>())
{
    setObjectName("meetingInfoDialog");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_kept = std::make_unique<KeptDialog>(m_layout);
    // Becomes null when the dialog is destroyed, so a callback that arrives late does nothing.
    QPointer<MeetingInfoDialog> self(this);
    m_req = ownInviteEntry(ctx);
    if (m_req)
        m_reqListener = m_req->createListener([self] {
            if (self) self->rebuild();
        });
    // The manager reports on other meetings too, so the callbacks compare pointers. The listener
    // holds no ownership, and the extra test of m keeps a null argument from matching an expired
    // weak pointer, which also locks to null.
    std::weak_ptr<ZazMeeting> weak = m_meeting;
    m_listener = TKD::Zaz::ZazMeetingsManager::addListener(
        ctx,
        [self, weak](const MeetingPtr& m) {
            if (self && m && m == weak.lock()) self->rebuild();
        },
        {},
        [self, weak](const MeetingPtr& m) {
            if (self && m && m == weak.lock()) self->close();
        });
    // Compares with the value the normal view was last drawn with. While the picker is open that
    // value is not renewed, so a difference calls rebuild() on each tick, where the unchanged
    // picker key ends it early.
    m_timer = ctx.scheduler().every(kCheckMs, [self] {
        if (self && self->m_meeting && self->m_meeting->isCanCallNow() != self->m_joinEnabled) self->rebuild();
    });
    rebuild();
}

MeetingInfoDialog::~MeetingInfoDialog()
{
    // m_req may be null, in which case no listener was made. The manager's listener and the timer
    // are set in the constructor whatever the entry was.
    if (m_req && m_reqListener) m_req->removeListener(m_reqListener);
    TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
    m_ctx.scheduler().cancel(m_timer);
}

MeetingInfoDialog::InviteInfo MeetingInfoDialog::inviteInfo() const
{
    if (!m_req) return nullptr;
    // Takes the finished value if there is one, else the request still under way. The result is
    // null when the entry has neither or holds another type, so callers test it.
    return std::dynamic_pointer_cast<ZazAPIGetInviteInfo>(m_req->value() ? m_req->value() : m_req->pending());
}

void MeetingInfoDialog::setMode(Mode mode)
{
    // Set before rebuild(), which chooses the view by it.
    m_mode = mode;
    rebuild();
}

void MeetingInfoDialog::close()
{
    OverlayLayer::removeWidget(m_ctx, this);
}

void MeetingInfoDialog::rebuild()
{
    // Leaving the picker forgets its key. Otherwise, opening it again with the same numbers would
    // match the old key, return early and leave the normal view on screen.
    if (m_mode == Mode::normal) {
        m_pickerKey.reset();
        return showNormal();
    }
    // The picker stays while it would show the same: a meeting or invite-info update, or the
    // 10-second check, leaves its list's scroll and a press on back or a number as they are.
    auto info = inviteInfo();
    std::vector<TKD::Zaz::ZazPhoneNumberInfo> all;
    if (info) all = info->numbers();
    // Without invite info the list is empty and the picker is still built. An unset m_pickerKey
    // equals no string, not even an empty one, so the first pass in picker mode gets past the
    // comparison below.
    const QString key = m_selector->shownKey(all);
    if (m_pickerKey == key) return;
    m_pickerKey = key;
    m_kept->reset();
    clearLayout(m_layout);
    // The button belonged to the view just cleared, so joinButton() gives none while the picker is
    // shown.
    m_join = nullptr;
    m_layout->addWidget(buildPicker(all));
}

QWidget* MeetingInfoDialog::buildPicker(const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& all)
{
    QPointer<MeetingInfoDialog> self(this);
    auto back = [self] {
        if (self) self->setMode(Mode::normal);
    };
    // The selector's change callback goes through rebuild(), so the picker is made again only if
    // the selector's key came out different.
    return m_selector->buildDialog(m_ctx, back, all, [self] {
        if (self) self->rebuild();
    });
}

void MeetingInfoDialog::showNormal()
{
    const MeetingPtr& m = m_meeting;
    const bool host = m->isMeHost();
    // Recorded before the keys are formed, because the footer key, buildFooterRow() and the timer
    // all read it.
    m_joinEnabled = m->isCanCallNow();
    // Dynamic and host decide whether the frame has an edit button, so both are in its key: a
    // scheduled meeting the user hosts gives "0/1". The footer key adds whether the button works:
    // an attendee's goes from "0/0/0" to "0/0/1" once the meeting can be called, while a host's
    // stays at "0/1/1".
    const QString frameKey = QString("%1/%2").arg(int(m->isDynamic())).arg(int(host));
    // The details are made with the frame and then follow the meeting in place.
    const KeptDialog::Part body{"details", [this] { return buildBody(); }};
    const KeptDialog::Part footer{QString("%1/%2").arg(frameKey).arg(int(m_joinEnabled || host)),
                                  [this] { return buildFooterRow(); }};
    // buildBody() sets this flag if show() calls it. If it stays false the details were kept, and
    // they are refreshed in place; new ones already hold the current invite info.
    m_detailsMade = false;
    m_kept->show(frameKey, [this](QWidget* b, QWidget* f) { return buildFrame(b, f); }, body, footer);
    if (!m_detailsMade && m_details) m_details->refresh(inviteInfo());
}

QWidget* MeetingInfoDialog::buildBody()
{
    QPointer<MeetingInfoDialog> self(this);
    auto update = [self] {
        if (self) self->rebuild();
    };
    TKD::UiContext& ctx = m_ctx;
    // A shared copy, since the attendee callback below runs again whenever the details ask for the
    // list. It gives no widget for a dynamic meeting.
    const MeetingPtr m = m_meeting;
    MeetingInfoDetails* content = buildInfo(
        m_ctx, m,
        [self] {
            if (self) self->setMode(Mode::addPhoneNumber);
        },
        [&ctx, m, update]() -> QWidget* { return m->isDynamic() ? nullptr : attendees(ctx, m, update); }, update,
        inviteInfo());
    content->setContentsMargins(20, 0, 20, 0);
    // Held by QPointer, so showNormal() finds null rather than a dead widget once the details are
    // destroyed.
    m_details = content;
    m_detailsMade = true;
    return content;
}

void MeetingInfoDialog::copyInvitation()
{
    const auto info = inviteInfo();
    // Code and link are chosen separately, so one may come from the meeting and the other from the
    // invite info. If both sources lack a value, it stays empty.
    const QString code = MeetingInfoText::orFallback(m_meeting->accessCode(), info ? info->accessCode() : QString());
    const QString url = MeetingInfoText::orFallback(m_meeting->joinUrl(), info ? info->url() : QString());
    InviteToMeetingPage::copyToClipboard(m_ctx, code, url);
}

QWidget* MeetingInfoDialog::buildFooterRow()
{
    QPointer<MeetingInfoDialog> self(this);
    const MeetingPtr& m = m_meeting;
    // Copied with what the dialog shows when it is pressed.
    ConfirmedActionOptions copyOptions;
    copyOptions.onClick = [self] {
        if (self) self->copyInvitation();
    };
    auto* copy = new ConfirmedActionButton(m_ctx, copyOptions);
    copy->setObjectName("meetingInfoCopy");
    // The width comes to 600 - 32 - 40 = 528.
    auto* footerRow = new QWidget;
    // The footer centres its child: this row spans it, copy at the left, join at the right.
    footerRow->setFixedWidth(kWidth - 2 * 16 - 2 * 20);
    auto* row = new QHBoxLayout(footerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(copy);
    row->addStretch(1);
    // The old pointer belongs to an earlier footer, and a dynamic meeting gets no new button, so
    // it is cleared before the test.
    m_join = nullptr;
    if (!m->isDynamic()) {
        const bool host = m->isMeHost();
        std::weak_ptr<ZazMeeting> weak = m;
        ButtonTextOptions look;
        look.width = 156;
        look.height = 36;
        look.bgColor = QColor::fromRgba(KitColors::green);
        look.styleText = KitFont::semibold(14);
        // Stays empty for an attendee while the meeting cannot be called. When that changes the
        // footer key changes too, and the row is made again with a working callback.
        std::function<void()> start;
        if (m_joinEnabled || host)
            start = [weak] {
                if (auto mm = weak.lock()) mm->startCall();
            };
        m_join = Button::withText(start, host ? "Host" : "Join", look);
        m_join->setObjectName(host ? "meetingInfoHost" : "meetingInfoJoin");
        row->addWidget(m_join);
    }
    return footerRow;
}

QWidget* MeetingInfoDialog::buildFrame(QWidget* body, QWidget* footer)
{
    QPointer<MeetingInfoDialog> self(this);
    TKD::UiContext& ctx = m_ctx;
    const MeetingPtr& m = m_meeting;
    DialogWidgetOptions o;
    o.width = kWidth;
    o.maxSize = QSize(kWidth, 720);
    o.scrollDirection = Qt::Vertical;
    o.titleCentered = true;
    o.footer = DialogWidget::buildFooter(footer);
    if (m->isMeHost() && !m->isDynamic()) {
        // Shared ownership carries the meeting past the closing of this dialog, through the edit
        // and into the info dialog opened afterwards.
        MeetingPtr edited = m;
        o.leftButton = Button::roundEdit(ctx, [&ctx, self, edited] {
            if (self) self->close();
            CreateMeetingDialog::show(ctx, nullptr, edited, [&ctx, edited] { MeetingInfoDialog::show(ctx, edited); });
        });
    }
    return new DialogWidget(ctx, body, "Meeting info", o);
}

} // namespace Tallik::Meetings
