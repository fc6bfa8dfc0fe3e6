#pragma once
// TallikRest::Contacts::ContactMessengerProtocol: the messenger of a contact's messenger entry;
// kvc, jv, xq and tk are the operator's own services.
#include <QString>

#include <optional>

namespace TallikRest::Contacts {

enum class ContactMessengerProtocol {
    aim,
    custom,
    kvc,
    googleTalk,
    jv,
    icq,
    jabber,
    msn,
    netmeeting,
    qq,
    skype,
    xq,
    yahoo,
    tk,
};

// The member of a wire word, compared exactly (letter case counts); none for any other word.
std::optional<ContactMessengerProtocol> contactMessengerProtocolFromString(const QString& word);

} // namespace TallikRest::Contacts
