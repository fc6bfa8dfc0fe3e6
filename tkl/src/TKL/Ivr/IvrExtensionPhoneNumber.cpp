/*
 * Converts one dial target between JSON and a struct, with the category held as a number in memory
 * and as text in JSON. The key is either a subscription or a meeting link, told apart by key_type;
 * on writing, a positive subscription id takes precedence over a link.
 */
#include "TKL/Ivr/IvrExtensionPhoneNumber.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

namespace {

// Indexed by the Category values, so the order must follow the enum, and the bound 6 used below
// must follow the table's length.
const char* const kCategories[] = {"", "softphone", "pstn", "detect", "subscription", "voicemail"};

} // namespace

int IvrExtensionPhoneNumber::_categoryFromString(const QString& text)
{
    for (int i = 1; i < 6; ++i)
        if (text == QLatin1String(kCategories[i])) return i;
    return unknown;
}

QString IvrExtensionPhoneNumber::categoryText(int category)
{
    // The range test keeps a stray int from indexing past the table: 2 gives "pstn", 6 gives empty
    // text.
    return category > 0 && category < 6 ? QString::fromLatin1(kCategories[category]) : QString();
}

IvrExtensionPhoneNumber IvrExtensionPhoneNumber::fromJson(const Json& json)
{
    IvrExtensionPhoneNumber n;
    n.category = _categoryFromString(IvrJson::text(json, "category"));
    n.priority = TallikRest::JsonRead::integer(json, "priority", 0);
    n.number = IvrJson::text(json, "number");
    n.timeout = TallikRest::JsonRead::integer(json, "timeout", 0);
    const QString keyType = IvrJson::text(json, "key_type");
    const std::optional<QString> key = TallikRest::JsonRead::text(json, "key");
    if (keyType == "meeting_url")
        n.meetingUrl = key.value_or(QString());
    else if (keyType == "subscription_id")
        n.subscriptionId = key ? IvrJson::decimal(*key, -1) : -1;
    return n;
}

Json IvrExtensionPhoneNumber::toJson() const
{
    Json j{{"category", categoryText(category).toStdString()}, {"priority", priority}};
    // A voicemail box is written without number and timeout, but always with a key, even when the
    // link is empty.
    if (category == voicemail) {
        if (subscriptionId > 0) {
            j["key_type"] = "subscription_id";
            j["key"] = std::to_string(subscriptionId);
        } else {
            j["key_type"] = "meeting_url";
            j["key"] = meetingUrl.toStdString();
        }
        return j;
    }
    j["number"] = number.toStdString();
    j["timeout"] = timeout;
    // With neither a positive id nor a link, no key members are written.
    if (subscriptionId > 0) {
        j["key_type"] = "subscription_id";
        j["key"] = std::to_string(subscriptionId);
    } else if (!meetingUrl.isEmpty()) {
        j["key_type"] = "meeting_url";
        j["key"] = meetingUrl.toStdString();
    }
    return j;
}

} // namespace TKL::Ivr
