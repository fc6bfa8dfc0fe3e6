#include "Tallik/Home/JoinMeeting.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Contacts/CntList.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/DialogWidget.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/OverlayLayer.h"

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
    picker.singleMode = true;
    picker.padding = QMargins();
    QPointer<JoinMeeting> self(this);
    picker.onModelChanged = [self](const Contacts::ContactsPickerWidget::Model&) {
        if (self) self->refreshJoin();
    };
    m_picker = new Contacts::ContactsPickerWidget(ctx, std::move(picker));
    column->addWidget(m_picker, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ButtonTextOptions look;
    look.width = 120;
    m_join = Button::withText(
        [self] {
            if (self) self->join();
        },
        "Join", look);
    m_join->setObjectName("joinButton");
    row->addWidget(m_join);
    column->addLayout(row);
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

void JoinMeeting::refreshJoin()
{
    m_selected = m_model && m_model->isNotEmpty();
    m_join->setEnabled(m_selected);
}

void JoinMeeting::join()
{
    if (!m_model || m_model->isEmpty()) return;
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
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(ctx)) {
        TKD::TkdUserSession::OutCall more;
        more.name = Contacts::CntList::nameOf(*contact);
        more.avatar = contact->avatarUrl();
        more.isMeet = true;
        session->startOutCall2(contact->userId(), contact->callNumber(), contact->defaultNumber(), more);
    }
}

} // namespace Tallik::Home
