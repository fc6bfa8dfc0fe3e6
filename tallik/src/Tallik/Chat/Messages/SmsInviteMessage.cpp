/*
 * Shows when an invitation was sent, as one grey, centred notice; text() makes the sentence and
 * createWidget() wraps it in a padded box.
 */
#include "Tallik/Chat/Messages/SmsInviteMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TallikUtils/DateTimeUtils.h"

namespace Tallik::Chat::Messages {

QString SmsInviteMessage::text() const
{
    // timeSec counts seconds since the epoch, and the conversion gives local time.
    return QStringLiteral("Invitation to Tallik was sent ") +
           TallikUtils::DateTimeUtils::formatTime(QDateTime::fromSecsSinceEpoch(timeSec));
}

std::unique_ptr<Elements::Element> SmsInviteMessage::createWidget()
{
    History::ChatText t;
    t.spans.push_back(MsgText::span(text(), Widgets::KitFont::regular(16), QColor(MsgColors::grey)));
    t.textAlign = Qt::AlignHCenter;
    // Built under the main text key, the key by which the selection finds this text.
    auto box = std::make_unique<BoxElement>(MsgText::build(*this, History::SelectionKey::kMainText, std::move(t)));
    box->padding({16, 8, 16, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
