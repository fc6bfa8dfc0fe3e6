/*
 * Finds the protocol of a word by a linear search through a fixed table.
 */
#include "TallikRest/Contacts/ContactMessengerProtocol.h"

#include <array>
#include <utility>

namespace TallikRest::Contacts {

std::optional<ContactMessengerProtocol> contactMessengerProtocolFromString(const QString& word)
{
    using P = ContactMessengerProtocol;
    // A new protocol needs a row here and a larger array size; a size above the number of rows
    // would leave entries with a null text.
    static const std::array<std::pair<const char*, P>, 14> kWords = {{
        {"aim", P::aim},
        {"custom", P::custom},
        {"kvc", P::kvc},
        {"google_talk", P::googleTalk},
        {"jv", P::jv},
        {"icq", P::icq},
        {"jabber", P::jabber},
        {"msn", P::msn},
        {"netmeeting", P::netmeeting},
        {"qq", P::qq},
        {"skype", P::skype},
        {"xq", P::xq},
        {"yahoo", P::yahoo},
        {"tk", P::tk},
    }};
    // The wire spelling counts, not the member's name: "google_talk" is found, "googleTalk" is
    // not.
    for (const auto& [text, member] : kWords)
        if (word == QLatin1String(text)) return member;
    return std::nullopt;
}

} // namespace TallikRest::Contacts
