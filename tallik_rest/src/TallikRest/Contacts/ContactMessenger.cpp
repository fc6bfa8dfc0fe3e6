/*
 * Reads a messenger entry of a contact and, for the other direction, builds the list that a
 * request sends from social ids.
 */
#include "TallikRest/Contacts/ContactMessenger.h"

#include "TallikRest/Contacts/ContactMessengerProtocol.h"

namespace TallikRest::Contacts {

ContactMessenger ContactMessenger::fromJson(const Json& map)
{
    ContactMessenger m;
    const std::optional<QString> type = JsonRead::text(map, "type");
    // A missing or unknown word, "Home" for instance, leaves type unset and is no error.
    if (type == QStringLiteral("home"))
        m.type = ContactMessengerType::home;
    else if (type == QStringLiteral("work"))
        m.type = ContactMessengerType::work;
    else if (type == QStringLiteral("other"))
        m.type = ContactMessengerType::other;
    (void)JsonRead::text(map, "identifier");
    (void)JsonRead::text(map, "label");
    // An unknown protocol word is accepted, since the lookup gives none for it without throwing;
    // only a value that is not a text fails the entry.
    if (auto protocol = JsonRead::text(map, "protocol")) (void)contactMessengerProtocolFromString(*protocol);
    return m;
}

Json ContactMessenger::listOf(const std::vector<TKD::Zaz::ZazSocialIdInfo>& socialIds)
{
    // Made an array explicitly, so that an empty socialIds gives [] and not null.
    Json messengers = Json::array();
    for (const TKD::Zaz::ZazSocialIdInfo& id : socialIds)
        messengers.push_back({{"protocol", id.protocol.toStdString()},
                              {"type", "home"},
                              {"label", ""},
                              {"identifier", id.value.toStdString()}});
    return messengers;
}

} // namespace TallikRest::Contacts
