/*
 * Puts the meeting form into an overlay dialog and carries its result to a creation or a save. The
 * form's callback works out the attendee changes, covers the dialog with a veil and starts the
 * operation, whose completion lifts the veil and, on success, removes the dialog. The callbacks
 * share small heap cells: a guarded pointer to the dialog, one to the form, and the running
 * operation, which also blocks a second press. These cells are filled after the form is built,
 * since its callback must exist first.
 */
#include "Tallik/Meetings/CreateMeetingDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "Tallik/Meetings/MeetingCreate.h"
#include "Tallik/Meetings/MeetingSave.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QEvent>
#include <QPointer>

namespace Tallik::Meetings {

using namespace Widgets;

namespace {

// The title centred, 600 wide, 500 to 720 high, scrolling; the form's button in the footer.
DialogWidget* frame(TKD::UiContext& ctx, CreateMeetingForm* form, const QString& title)
{
    DialogWidgetOptions o;
    // The button leaves the form here, so it stays in view while the form scrolls.
    QWidget* button = form->takeFooter();
    // 560: the dialog's width less 20 on either side.
    button->setFixedWidth(600 - 2 * 20);
    o.footer = DialogWidget::buildFooter(button);
    o.width = 600;
    o.minSize = QSize(600, 500);
    o.maxSize = QSize(600, 720);
    o.scrollDirection = Qt::Vertical;
    o.titleCentered = true;
    return new DialogWidget(ctx, form, title, o);
}

constexpr int kBusySize = 40;
const char* const kBusyName = "meetingBusy";

// Keeps the veil over the whole of the dialog it covers.
class CoverFollower : public QObject {
public:
    // The veil owns its follower, so the event filter disappears with the veil.
    explicit CoverFollower(QWidget* veil) : QObject(veil), m_veil(veil) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) m_veil->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* m_veil;
};

// The busy indicator over the whole dialog while its meeting is being created or saved.
void cover(TKD::UiContext& ctx, QWidget* dialog, bool busy)
{
    // The dialog may be gone by the time a delayed callback asks to uncover it; the guarded
    // pointer is null then.
    if (!dialog) return;
    QWidget* veil = dialog->findChild<QWidget*>(kBusyName, Qt::FindDirectChildrenOnly);
    if (!busy) {
        if (!veil) return;
        // deleteLater() leaves the old veil a child for a while. Without its name a new cover()
        // does not take it for a live one.
        veil->setObjectName(QString());
        veil->hide();
        veil->deleteLater();
        return;
    }
    if (veil) return;
    veil = WaitIndicator::overlay(ctx, kBusySize);
    veil->setObjectName(kBusyName);
    veil->setParent(dialog);
    veil->setGeometry(dialog->rect());
    // The veil is no part of the dialog's layout, so its size has to be kept up by hand.
    dialog->installEventFilter(new CoverFollower(veil));
    veil->show();
    veil->raise();
}

// The user's invite info starts loading now, for the invitation copied once the meeting exists.
void prefetchInviteInfo(TKD::UiContext& ctx)
{
    auto* client = TKD::Zaz::ZazClient::single(ctx);
    if (auto persona = client ? client->selectedPersona() : nullptr)
        TKD::Zaz::Api::ZazAPIGetInviteInfo::fromCache(ctx, persona->uid());
}

} // namespace

void CreateMeetingDialog::show(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate,
                               std::shared_ptr<TKD::Zaz::ZazMeeting> meeting, std::function<void()> onClosed)
{
    if (meeting)
        edit(ctx, std::move(meeting), std::move(onClosed));
    else
        create(ctx, std::move(doCreate), std::move(onClosed));
}

// onClosed may show a dialog: not while the overlay layer is still taking this one down.
void CreateMeetingDialog::create(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate,
                                 std::function<void()> onClosed)
{
    prefetchInviteInfo(ctx);
    // Guarded pointers: each reads as null once its widget is destroyed, which the later callbacks
    // check before use.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto pending = std::make_shared<std::shared_ptr<MeetingCreate>>();
    auto formRef = std::make_shared<QPointer<CreateMeetingForm>>();
    auto form = new CreateMeetingForm(ctx, [&ctx, holder, pending, formRef,
                                            doCreate](const TKD::Zaz::ZazCreateMeetingInfo& info) {
        if (doCreate) {
            doCreate(info);
            if (*holder) OverlayLayer::removeWidget(ctx, *holder);
            return;
        }
        // An operation still held means the earlier press is being handled.
        if (*pending) return;
        auto* client = TKD::Zaz::ZazClient::single(ctx);
        auto persona = client ? client->selectedPersona() : nullptr;
        if (!persona || !persona->meetings()) return;
        std::vector<uint64_t> selected;
        if (*formRef && (*formRef)->attendees()) selected = (*formRef)->attendees()->selectedUIDs();
        // A new meeting has no attendees yet, so the comparison starts from an empty list and only
        // its additions are used.
        const auto changes = MeetingRepeat::changes({}, selected, persona->uid());
        auto meeting = persona->meetings()->createNew(info);
        if (!meeting) return;
        cover(ctx, *holder, true);
        *pending = MeetingCreate::start(ctx, meeting, changes.add, [&ctx, holder, pending](bool ok) {
            // Delayed on purpose. Were the callback to run inside start(), the assignment to
            // *pending would come after it and leave the cell filled; the later reset still clears
            // it, and the form can be submitted again.
            ctx.scheduler().after(0, [&ctx, holder, pending] {
                pending->reset();
                cover(ctx, *holder, false);
            });
            if (ok && *holder) OverlayLayer::removeWidget(ctx, *holder);
        });
    });
    *formRef = form;
    // With doCreate only the form's parameters are handed over, so no attendee picker is offered.
    if (!doCreate) form->withAttendees();
    auto* dialog = frame(ctx, form, "Schedule meeting");
    *holder = dialog;
    OverlayLayer::DialogOptions d;
    // Runs when the dialog is disposed of. Dropping the operation here also breaks the hold the
    // shared cell has on it.
    d.onDispose = [&ctx, pending, onClosed] {
        pending->reset();
        if (onClosed) ctx.scheduler().after(0, onClosed);
    };
    OverlayLayer::showDialog(ctx, dialog, d);
}

void CreateMeetingDialog::edit(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMeeting> meeting,
                               std::function<void()> onClosed)
{
    if (!meeting) return;
    prefetchInviteInfo(ctx);
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto pending = std::make_shared<std::shared_ptr<MeetingSave>>();
    auto formRef = std::make_shared<QPointer<CreateMeetingForm>>();
    auto save = [&ctx, holder, pending, meeting, formRef](const TKD::Zaz::ZazCreateMeetingInfo& info) {
        if (*pending) return;
        std::vector<uint64_t> current;
        for (uint32_t i = 0; i < meeting->attendeesCount(); ++i) current.push_back(meeting->attendee(i).userId);
        // Without a picker the selection equals the present attendees, so the save neither adds
        // nor removes one.
        std::vector<uint64_t> selected = current;
        if (*formRef && (*formRef)->attendees()) selected = (*formRef)->attendees()->selectedUIDs();
        const auto changes = MeetingRepeat::changes(current, selected, meeting->ownerId());
        cover(ctx, *holder, true);
        // A save may end within its start (nothing to send, or a failure the meeting still
        // carries): it is not held then, so the button can be pressed again.
        auto ended = std::make_shared<bool>(false);
        // The callback sets ended, which tells the line after start() whether the returned
        // operation is still running. The flag is shared because the callback can outlive this
        // function.
        auto started = MeetingSave::start(ctx, meeting, info, changes.remove, changes.add,
                                          [&ctx, holder, pending, ended](bool ok) {
                                              *ended = true;
                                              pending->reset();
                                              cover(ctx, *holder, false);
                                              if (ok && *holder) OverlayLayer::removeWidget(ctx, *holder);
                                          });
        if (!*ended) *pending = std::move(started);
    };
    auto* form = new CreateMeetingForm(ctx, save);
    *formRef = form;
    // Filled in before the frame is made, so the dialog opens with the meeting's values.
    form->editFrom(*meeting);
    auto* dialog = frame(ctx, form, "Edit meeting");
    *holder = dialog;
    OverlayLayer::DialogOptions d;
    d.onDispose = [&ctx, pending, onClosed] {
        pending->reset();
        if (onClosed) ctx.scheduler().after(0, onClosed);
    };
    OverlayLayer::showDialog(ctx, dialog, d);
}

} // namespace Tallik::Meetings
