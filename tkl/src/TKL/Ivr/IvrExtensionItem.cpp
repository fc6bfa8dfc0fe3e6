/*
 * Reduces a JSON option to its key, type and chat target, checking the required members before an
 * item is built.
 */
#include "TKL/Ivr/IvrExtensionItem.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;
using TallikRest::JsonRead::text;

std::optional<IvrExtensionItem> IvrExtensionItem::fromJson(const Json& option, const QString& key)
{
    const std::optional<QString> type = text(option, "type");
    if (!type) return std::nullopt;
    if (*type != "chat" && !text(option, "name")) return std::nullopt;
    IvrExtensionItem item{key, *type, std::nullopt};
    if (*type == "dial") {
        const Json* numbers = IvrJson::array(option, "numbers");
        // Exactly one number is required: a dial that lists a phone and then a voicemail box stays
        // "dial". The size test also guards the [0] access.
        if (numbers && numbers->size() == 1 && (*numbers)[0].is_object() &&
            text((*numbers)[0], "category") == QStringLiteral("voicemail"))
            item.type = "voicemail";
    } else if (*type == "chat") {
        item.chatKey = text(option, "key");
    }
    return item;
}

} // namespace TKL::Ivr
