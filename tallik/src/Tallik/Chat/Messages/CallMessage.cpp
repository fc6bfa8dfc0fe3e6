/*
 * Cuts the call's status into words and shows them with the duration as one centred text. spans()
 * settles the pieces and createWidget() styles them by position alone, so the status's first word
 * must stay the first entry.
 */
#include "Tallik/Chat/Messages/CallMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Zaz/ZazCallMsgInfo.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

namespace KitFont = Widgets::KitFont;

std::vector<QString> CallMessage::spans() const
{
    const auto* info = message->metaAs<TKD::Zaz::ZazCallMsgInfo>();
    if (!info) return {QString()};
    // Words after the second are dropped: "Missed video call" gives "Missed" and "  video". An
    // empty status still yields one empty span, because value(0) returns an empty string when the
    // list has no entries.
    const QStringList words = info->callStatus().split(' ', Qt::SkipEmptyParts);
    std::vector<QString> out{words.value(0)};
    if (words.size() > 1) out.push_back(QStringLiteral("  ") + words[1]);
    const QString duration = info->durationStr();
    if (!duration.isEmpty()) out.push_back(QStringLiteral(" ") + duration);
    return out;
}

std::unique_ptr<Elements::Element> CallMessage::createWidget()
{
    const auto s = spans();
    const QColor grey(MsgColors::grey);
    History::ChatText text;
    for (size_t i = 0; i < s.size(); ++i)
        text.spans.push_back(MsgText::span(s[i], i == 0 ? KitFont::semibold(16) : KitFont::regular(16), grey));
    text.textAlign = Qt::AlignHCenter;
    auto row = MsgText::build(*this, History::SelectionKey::kMainText, std::move(text));
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({0, 8, 0, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
