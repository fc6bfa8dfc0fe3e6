/*
 * Reads one contact and answers questions about it from the embedded subscription, the display
 * name and the phone numbers. A wrong "id", "avatar" or "subscription" fails the whole contact,
 * while a bad messenger or phone number costs only that element. userId() is the base of
 * isTallik(), and its 0 stands for "no usable id".
 */
#include "TallikRest/Contacts/Contact.h"

#include "TallikRest/Contacts/ContactMessenger.h"

namespace TallikRest::Contacts {

namespace {

// The member of key; null when absent.
const Json& memberOrNull(const Json& map, const char* key)
{
    // Static because a reference to it is returned; readElements takes the null as an empty list.
    static const Json kNull;
    const Json* v = JsonRead::member(map, key);
    return v ? *v : kNull;
}

} // namespace

Contact Contact::fromJson(const Json& map, const ElementLog& log)
{
    Contact c;
    const std::optional<QString> id = JsonRead::text(map, "id");
    if (!id) throw JsonTypeError("\"id\" is missing");
    c.id = *id;
    const Json* avatar = JsonRead::member(map, "avatar");
    if (!avatar || !avatar->is_object()) throw JsonTypeError("\"avatar\" is not an object");
    c.avatar = AccountAvatar::fromJson(*avatar);
    c.displayName = JsonRead::text(map, "display_name");
    (void)readElements<ContactMessenger>(memberOrNull(map, "messengers"), "Failed to parse messenger: ", log,
                                         &ContactMessenger::fromJson);
    c.phoneNumbers =
        readElements<ContactPhoneNumber>(memberOrNull(map, "phone_numbers"), "Failed to parse phone number: ", log,
                                         &ContactPhoneNumber::fromJson);
    (void)JsonRead::text(map, "bio");
    (void)JsonRead::boolean(map, "favorite");
    (void)JsonRead::text(map, "note");
    if (const Json* s = JsonRead::member(map, "subscription"); s && !s->is_null()) {
        if (!s->is_object()) throw JsonTypeError("\"subscription\" is not an object");
        // Not caught here, so a subscription without an avatar makes the whole contact fail.
        c.subscription = AccountSubscription::fromJson(*s);
    }
    return c;
}

int64_t Contact::userId() const
{
    if (!subscription) return 0;
    const QString& text = subscription->id;
    // INT64_MAX has 19 digits, so a longer text cannot fit, leading zeros included.
    if (text.isEmpty() || text.size() > 19) return 0;
    // toULongLong alone would also take surrounding blanks or a plus sign; with this check "+5"
    // gives 0.
    for (QChar ch : text)
        if (ch < '0' || ch > '9') return 0;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // 19 digits fit the unsigned type but may exceed the signed one: 9999999999999999999 converts,
    // is above 9223372036854775807 and gives 0.
    return ok && value <= qulonglong(INT64_MAX) ? int64_t(value) : 0;
}

bool Contact::isTallik() const
{
    const int64_t id = userId();
    // The bound is exclusive: 72057594037927935 still counts as a user, 72057594037927936 does
    // not.
    return id != 0 && id < kNumberUserIds;
}

QString Contact::getDisplayName() const
{
    if (subscription) {
        // A subscription with an empty name does not end the search; the later sources still get
        // their turn.
        const QString name = subscription->name();
        if (!name.isEmpty()) return name;
    }
    if (displayName && !displayName->isEmpty()) return *displayName;
    for (const ContactPhoneNumber& n : phoneNumbers)
        if (n.phoneNumber && !n.phoneNumber->isEmpty()) return *n.phoneNumber;
    return {};
}

} // namespace TallikRest::Contacts
