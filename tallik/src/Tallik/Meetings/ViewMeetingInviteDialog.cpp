/*
 * Shows an invitation in one of two views, the meeting with its answer buttons or the dial-in
 * number picker. Updates of the meeting, of the invite info and of the answer all set fields and
 * then call rebuild(), which compares keys to decide what to make again. An answer can be sent
 * once: send() starts the request, success removes the dialog and failure shows a warning.
 * Callbacks hold the dialog through a QPointer, as they can come after it has closed.
 */
#include "Tallik/Meetings/ViewMeetingInviteDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "TKD/Zaz/Api/ZazAPIMeetingAcceptInvite.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Meetings/MeetingDelete.h"
#include "Tallik/Meetings/KeptDialog.h"
#include "Tallik/Meetings/MeetingInfoDetails.h"
#include "Tallik/Meetings/MeetingInfoDialog.h"
#include "Tallik/Meetings/MeetingInfoText.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;
using TKD::Zaz::Api::ZazAPIGetInviteInfo;

namespace {

std::shared_ptr<TKD::Zaz::ZazPersona> personaOf(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    return client ? client->selectedPersona() : nullptr;
}

} // namespace

ViewMeetingInviteDialog::Answer ViewMeetingInviteDialog::nativeAnswer(TKD::UiContext& ctx)
{
    return [&ctx](bool accept, uint64_t meetingId, uint64_t personaId, Done done,
                  Failed failed) -> std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> {
        if (!accept) return MeetingDelete::startReject(ctx, meetingId, personaId, std::move(done), std::move(failed));
        auto r = TKD::Zaz::Api::ZazAPIMeetingAcceptInvite::create(ctx, meetingId);
        // Both callbacks hold the request, which keeps it alive for as long as they are held, even
        // if the caller drops the returned pointer.
        r->startRequest([r, done] { done(); }, [r, failed](const TKD::Zaz::Api::ZazError& e) { failed(e); },
                        personaId);
        return r;
    };
}

ViewMeetingInviteDialog* ViewMeetingInviteDialog::show(TKD::UiContext& ctx, uint64_t meetingId)
{
    auto persona = personaOf(ctx);
    // Without a persona the manager is null: no meeting is fetched, the wait indicator stays and
    // both buttons are disabled.
    auto* dialog = new ViewMeetingInviteDialog(ctx, meetingId, persona ? persona->meetings() : nullptr);
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

ViewMeetingInviteDialog::ViewMeetingInviteDialog(TKD::UiContext& ctx, uint64_t meetingId,
                                                 std::shared_ptr<TKD::Zaz::ZazMeetingsManager> manager, QWidget* parent)
    : QWidget(parent),
      answer(nativeAnswer(ctx)),
      m_ctx(ctx),
      m_meetingId(meetingId),
      m_manager(std::move(manager)),
      m_selector(std::make_unique<DialNumbersSelector>())
{
    setObjectName("viewMeetingInviteDialog");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_kept = std::make_unique<KeptDialog>(m_layout);
    QPointer<ViewMeetingInviteDialog> self(this);
    // Without a persona there is no invite info either, and the number picker then gets an empty
    // list.
    if (auto persona = personaOf(ctx)) m_req = ZazAPIGetInviteInfo::fromCache(ctx, persona->uid());
    if (m_req)
        m_reqListener = m_req->createListener([self] {
            if (self) self->rebuild();
        });
    if (m_manager) m_meeting = m_manager->needMeeting(meetingId);
    // Updates are matched by object and not by id. As m_meeting is read at each call, the listener
    // also follows the new object that tryAgain() puts there.
    m_listener = TKD::Zaz::ZazMeetingsManager::addListener(ctx, [self](const std::shared_ptr<TKD::Zaz::ZazMeeting>& m) {
        if (self && m && m == self->m_meeting) self->rebuild();
    });
    rebuild();
}

ViewMeetingInviteDialog::~ViewMeetingInviteDialog()
{
    if (m_req && m_reqListener) m_req->removeListener(m_reqListener);
    TKD::Zaz::ZazMeetingsManager::removeListener(m_ctx, m_listener);
    // Destroys the last answer's request with the dialog, whether or not it has ended.
    if (m_request) m_request->destroy();
}

void ViewMeetingInviteDialog::send(bool accept)
{
    // m_started is never cleared, so a second press does nothing even after a failure. m_running
    // covers just the time of the request.
    if (m_started || !m_meeting) return;
    m_started = true;
    m_running = true;
    m_accepting = accept;
    QPointer<ViewMeetingInviteDialog> self(this);
    // A local reference, because the callbacks use the context even when the dialog is gone: a
    // failure is then still reported.
    TKD::UiContext& ctx = m_ctx;
    auto persona = personaOf(ctx);
    auto request = answer(
        accept, m_meetingId, persona ? persona->uid() : m_meeting->personaId(),
        [&ctx, self] {
            if (self) OverlayLayer::removeWidget(ctx, self);
        },
        [&ctx, self, accept](const TKD::Zaz::Api::ZazError& e) {
            TallikWarningDialog::showError(ctx, accept ? "Fail accept invite" : "Fail reject invite", e);
            if (!self) return;
            self->m_running = false;
            self->rebuild();
        });
    // The answer function can be replaced and may call back before it returns, so the dialog may
    // be gone here. No member is touched before this check.
    if (!self) return;
    m_request = std::move(request);
    rebuild();
}

void ViewMeetingInviteDialog::tryAgain()
{
    if (!m_manager) return;
    // The failed meeting leaves the manager before the same id is asked for again.
    if (m_meeting) m_manager->removeTmpMeeting(*m_meeting);
    m_meeting = m_manager->needMeeting(m_meetingId);
    rebuild();
}

// Picks one of three states: loaded, failed or waiting, the last also when there is no meeting.
// Loaded is tested first, so it wins over a set failure flag. contentKey() has to test in the same
// order, or the key would not match what is shown.
QWidget* ViewMeetingInviteDialog::content()
{
    QPointer<ViewMeetingInviteDialog> self(this);
    if (m_meeting && m_meeting->isInfoLoaded()) {
        TKD::UiContext& ctx = m_ctx;
        const std::shared_ptr<TKD::Zaz::ZazMeeting> m = m_meeting;
        MeetingInfoDetails* info = MeetingInfoDialog::buildInfo(
            m_ctx, m_meeting,
            [self] {
                if (!self) return;
                self->m_picker = true;
                self->rebuild();
            },
            [&ctx, m]() -> QWidget* {
                // Null stands for no attendees section. The lambda's own shared pointer keeps the
                // meeting alive for it.
                return m->attendeesCount() > 0 ? MeetingInfoDialog::attendees(ctx, m, nullptr) : nullptr;
            },
            [self] {
                if (self) self->rebuild();
            },
            nullptr);
        info->setContentsMargins(20, 0, 20, 0);
        m_details = info;
        // Tells rebuild() that these details are new and need no refresh.
        m_detailsMade = true;
        return info;
    }
    if (m_meeting && (m_meeting->flags() & kFlagLoadFailed)) {
        auto* box = new QWidget;
        box->setObjectName("meetingInviteLoadError");
        auto* column = new QVBoxLayout(box);
        column->addStretch(1);
        auto* why = KitLabel::make(MeetingInfoText::loadError(m_meeting->error()), KitFont::regular(16),
                                   QColor::fromRgba(KitColors::darkText));
        why->setObjectName("meetingInviteError");
        why->setAlignment(Qt::AlignCenter);
        why->setWordWrap(true);
        column->addWidget(why);
        QWidget* again = Link::span(
            [self] {
                if (self) self->tryAgain();
            },
            KitFont::regular(16), QColor::fromRgba(KitColors::accent), "try again");
        again->setObjectName("meetingInviteTryAgain");
        column->addWidget(again, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return box;
    }
    return WaitIndicator::center(m_ctx, 40);
}

QString ViewMeetingInviteDialog::contentKey() const
{
    // The details of one meeting follow it in place (a dynamic one has no date: made anew).
    if (m_meeting && m_meeting->isInfoLoaded())
        return QString("info%1/%2").arg(reinterpret_cast<quintptr>(m_meeting.get())).arg(int(m_meeting->isDynamic()));
    // The error text is part of the key, so a failure with another reason is drawn anew.
    if (m_meeting && (m_meeting->flags() & kFlagLoadFailed))
        return "failed" + MeetingInfoText::loadError(m_meeting->error());
    return "wait";
}

QWidget* ViewMeetingInviteDialog::buttons()
{
    QPointer<ViewMeetingInviteDialog> self(this);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch(1);
    // While closed, the buttons are disabled and also get empty handlers. The running state goes
    // only to the button that was pressed.
    const bool open = !m_started && m_meeting;
    QWidget* decline = Button::decline(m_ctx, m_running && !m_accepting,
                                       open ? std::function<void()>([self] {
                                           if (self) self->decline();
                                       })
                                            : std::function<void()>());
    decline->setObjectName("meetingInviteDecline");
    QWidget* accept = Button::accept(m_ctx, m_running && m_accepting,
                                     open ? std::function<void()>([self] {
                                         if (self) self->accept();
                                     })
                                          : std::function<void()>());
    accept->setObjectName("meetingInviteAccept");
    decline->setEnabled(open);
    accept->setEnabled(open);
    row->addWidget(decline);
    row->addWidget(accept);
    row->addStretch(1);
    return buttons;
}

void ViewMeetingInviteDialog::rebuild()
{
    QPointer<ViewMeetingInviteDialog> self(this);
    if (m_picker) {
        std::vector<TKD::Zaz::ZazPhoneNumberInfo> all;
        if (m_req)
            if (auto info = std::dynamic_pointer_cast<ZazAPIGetInviteInfo>(m_req->value())) all = info->numbers();
        // The picker stays through a meeting or invite-info update that changes nothing it shows.
        const QString key = m_selector->shownKey(all);
        // The key is an optional, so the first pass builds the picker even when the key is an
        // empty string. Later passes with equal content return here and leave the widgets alone.
        if (m_pickerKey == key) return;
        m_pickerKey = key;
        // The picker takes the whole layout, so the kept dialog is given up along with it.
        m_kept->reset();
        clearLayout(m_layout);
        auto back = [self] {
            if (!self) return;
            self->m_picker = false;
            self->rebuild();
        };
        m_layout->addWidget(m_selector->buildDialog(m_ctx, back, all, [self] {
            if (self) self->rebuild();
        }));
        return;
    }
    // Without this reset, opening the picker again with the same numbers would return early and
    // leave the invitation on screen.
    m_pickerKey.reset();
    // Has to be cleared before show(), which may call content() and set it again.
    m_detailsMade = false;
    const bool open = !m_started && m_meeting;
    // Pressing Accept on a meeting takes the key from "1/0/0" to "0/1/0", and a failure then to
    // "0/0/0", so the buttons are made again at each change.
    const QString buttonsKey =
        QString("%1/%2/%3").arg(int(open)).arg(int(m_running && m_accepting)).arg(int(m_running && !m_accepting));
    m_kept->show(
        "invite",
        [this](QWidget* body, QWidget* footer) {
            DialogWidgetOptions o;
            o.width = kSize;
            o.height = kSize;
            o.scrollDirection = Qt::Vertical;
            o.titleCentered = true;
            o.footer = DialogWidget::buildFooter(footer);
            return new DialogWidget(m_ctx, body, "Meeting has been scheduled", o);
        },
        {contentKey(), [this] { return content(); }}, {buttonsKey, [this] { return buttons(); }});
    // When the content was kept, its details still show the old values and are refreshed in place.
    // The QPointer is null if they were deleted in the meantime.
    if (!m_detailsMade && m_details && m_meeting && m_meeting->isInfoLoaded()) m_details->refresh(nullptr);
}

} // namespace Tallik::Meetings
