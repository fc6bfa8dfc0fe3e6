/*
 * Lets the user pick one contact and starts a meeting call to them. The picker and this widget
 * share one selector model: each change of it reaches refreshJoin, which swaps the Join button
 * between its enabled and disabled form. A tap runs join, which reads the model afresh, closes the
 * dialog and only then starts the call.
 */
#include "Tallik/Home/JoinMeeting.h"

#include "Tallik/Widgets/Layout/DropWidget.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Home {

using namespace Widgets;

JoinMeeting::JoinMeeting(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_model(std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx))
{
    setObjectName("joinMeeting");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(KitLabel::make("Please select a Person you want to have a meeting with", KitFont::regular(15),
                                     QColor::fromRgba(KitColors::darkText)));
    Contacts::ContactsPickerWidget::Options picker;
    picker.model = m_model;
    picker.filterType = 4;
    picker.filterMode = 3;
    picker.withModeSelector = false;
    picker.abcGroup = false;
    // One pick at most, which is why join can take the front of the selection.
    picker.singleMode = true;
    picker.padding = QMargins();
    QPointer<JoinMeeting> self(this);
    picker.onModelChanged = [self](const Contacts::ContactsPickerWidget::Model&) {
        if (self) self->refreshJoin();
    };
    m_picker = new Contacts::ContactsPickerWidget(ctx, std::move(picker));
    column->addWidget(m_picker, 1);
    m_joinRow = new QHBoxLayout;
    m_joinRow->addStretch(1);
    column->addLayout(m_joinRow);
    // The first call always builds a button, since there is none yet; later calls act only on a
    // change.
    refreshJoin();
}

JoinMeeting* JoinMeeting::show(TKD::UiContext& ctx)
{
    auto* join = new JoinMeeting(ctx);
    DialogWidget::Options options;
    options.width = kWidth;
    options.height = kHeight;
    OverlayLayer::showDialog(ctx, new DialogWidget(ctx, join, "Join meeting", options));
    return join;
}

// The tap action is fixed when a button is made, so a change between picked and not picked needs a
// new button. Going from one contact to another keeps the old one, which stays right because join
// reads the selection at the tap.
void JoinMeeting::refreshJoin()
{
    const bool selected = m_model && m_model->isNotEmpty();
    if (m_join && selected == m_selected) return;
    m_selected = selected;
    // Without a pick the button has no action: the kit draws it in its disabled colours.
    QPointer<JoinMeeting> self(this);
    std::function<void()> onTap;
    if (selected)
        onTap = [self] {
            if (self) self->join();
        };
    ButtonTextOptions look;
    look.width = 120;
    QWidget* button = Button::withText(std::move(onTap), "Join", look);
    button->setObjectName("joinButton");
    button->setEnabled(selected);
    if (m_join) {
        // Swapping in place keeps the button after the stretch, at the right end of the row.
        Widgets::replaceInLayout(m_joinRow, m_join, button);
    } else {
        m_joinRow->addWidget(button);
    }
    m_join = button;
}

// The method is public, so it checks the selection itself and does not rely on the button being
// disabled.
void JoinMeeting::join()
{
    if (!m_model || m_model->isEmpty()) return;
    // The contact and the context are taken into locals because closing the dialog may destroy
    // this widget and its model; nothing below that call may touch a member.
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = m_model->selection().front().contact;
    TKD::UiContext& ctx = m_ctx;
    OverlayLayer::closeDialog(ctx, nullptr);
    if (!contact) return;
    // A meeting is joined at its host's number: a user whose record lists none hosts nothing
    // this side can reach, and a start without a number would wait for a call to nobody.
    if (contact->callNumber().isEmpty()) {
        ctx.log.warning("Join meeting: the picked user has no number to join");
        return;
    }
    // Without a current session nothing is started, though the dialog is already closed. The
    // isMeet flag is what sets this apart from an ordinary outgoing call.
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) {
        TKD::TkdUserSession::OutCall more;
        more.name = Contacts::CntList::nameOf(*contact);
        more.avatar = contact->avatarUrl();
        more.isMeet = true;
        session->startOutCall2(contact->userId(), contact->callNumber(), contact->defaultNumber(), more);
    }
}

} // namespace Tallik::Home
