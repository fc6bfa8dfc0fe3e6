/*
 * Builds a centred notice from the peer's display name and a fixed phrase, and puts a clickable
 * icon before it when the invitation failed. The name is looked up afresh on each build, through
 * the main persona's contacts, while the failure is read from the message's own metadata and error
 * code. The icon's press state lives in the message object, so it outlasts the drawing.
 */
#include "Tallik/Chat/Messages/ChatInviteMessage.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
namespace KitFont = Widgets::KitFont;
namespace H = History;

// Missing metadata counts as a failure too. A status of "sent" isn't enough by itself: with error
// code 404 the notice still shows the icon.
bool ChatInviteMessage::isFailed() const
{
    const auto* status = message->metaAs<QString>();
    return !status || *status != QLatin1String("sent") || message->errorCode >= 400;
}

// Returns an empty string when the context, the persona, its contacts list or the contact is
// missing; the notice is then built with an empty name span.
QString ChatInviteMessage::peerName() const
{
    if (!context) return {};
    auto persona = KindContent::mainPersona(ui());
    if (!persona || !persona->contactsList()) return {};
    auto contact = persona->contactsList()->needForUser(context->peerUID());
    return contact ? contact->displayName() : QString();
}

void ChatInviteMessage::showFailure(TKD::UiContext& ctx)
{
    Widgets::TallikWarningDialog::show(
        ctx,
        QStringLiteral("There was a problem sending the message. It may be due to recipient being not available or "
                       "carrier issues"),
        QStringLiteral("Message not sent"), Widgets::TallikWarningDialog::Options{QStringLiteral("OK"), nullptr, {}});
}

std::unique_ptr<Element> ChatInviteMessage::createWidget()
{
    const QColor grey(MsgColors::grey);
    H::ChatText text;
    text.spans.push_back(MsgText::span(peerName(), KitFont::semibold(16), grey));
    text.spans.push_back(MsgText::span(QStringLiteral(" invited to the chat"), KitFont::regular(16), grey));
    text.textAlign = Qt::AlignHCenter;
    auto row = FlexElement::row();
    if (isFailed()) {
        auto icon = std::make_unique<Elements::Icon>(ui(), QStringLiteral("assets/img/info.svg"), QSizeF(16, 16),
                                                     QColor(MsgColors::error));
        Elements::Interaction act;
        act.cursor = Qt::PointingHandCursor;
        act.pointerState = linkState;
        // The click handler captures the context and not this object, so it doesn't depend on the
        // message item staying alive. The context itself must outlive the icon.
        TKD::UiContext& ctx = ui();
        act.onClick = [&ctx] { showFailure(ctx); };
        icon->setInteraction(std::move(act));
        row->add(std::move(icon), FlexElement::Align::center);
        row->add(std::make_unique<PaintElement>(QSizeF(8, 1)));
    }
    row->add(MsgText::build(*this, H::SelectionKey::kMainText, std::move(text)), FlexElement::Align::center, true);
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({16, 8, 16, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
