/*
 * Reads one phone number entry and keeps three of its texts.
 */
#include "TallikRest/Contacts/ContactPhoneNumber.h"

namespace TallikRest::Contacts {

ContactPhoneNumber ContactPhoneNumber::fromJson(const Json& map)
{
    ContactPhoneNumber n;
    n.e164PhoneNumber = JsonRead::text(map, "e164_phone_number");
    n.phoneNumber = JsonRead::text(map, "phone_number");
    n.type = JsonRead::text(map, "type");
    // The values are dropped, but reading them still throws for a wrong type, and
    // Contact::fromJson then leaves this number out.
    for (const char* key :
         {"id", "country_code", "in_country_format_phone_number", "international_format_phone_number", "label"})
        (void)JsonRead::text(map, key);
    for (const char* key : {"meeting_available", "primary"}) (void)JsonRead::boolean(map, key);
    return n;
}

} // namespace TallikRest::Contacts
