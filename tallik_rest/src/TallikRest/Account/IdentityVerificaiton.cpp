/*
 * Reads the id and source from each list element and the status and name from its nested
 * "document".
 */
#include "TallikRest/Account/IdentityVerificaiton.h"

namespace TallikRest::Account {

IdentityVerificaiton IdentityVerificaiton::fromJson(const Json& element)
{
    IdentityVerificaiton v;
    v.id = JsonRead::integer(element, "id", -1);
    // A missing or different source compares unequal and leaves the flag false; the status below
    // works the same way.
    v.isAutomatic = JsonRead::text(element, "source") == QStringLiteral("auto");
    const Json* document = JsonRead::member(element, "document");
    if (!document || !document->is_object()) throw JsonTypeError("\"document\" is not an object");
    v.isVerified = JsonRead::text(*document, "status") == QStringLiteral("verified");
    const QString first = JsonRead::text(*document, "first_name").value_or(QString());
    const QString last = JsonRead::text(*document, "last_name").value_or(QString());
    // The blank is added only between two present parts: "Ada" and "King" give "Ada King", "King"
    // alone stays "King", and neither gives an empty name.
    if (first.isEmpty())
        v.fullName = last;
    else
        v.fullName = last.isEmpty() ? first : first + ' ' + last;
    return v;
}

std::vector<IdentityVerificaiton> IdentityVerificaiton::listFromJson(const Json& answer)
{
    std::vector<IdentityVerificaiton> out;
    const Json* list = JsonRead::member(answer, "verifications");
    // A null list counts as absent, but any other value that is not an array throws.
    if (!list || list->is_null()) return out;
    if (!list->is_array()) throw JsonTypeError("\"verifications\" is not a list");
    for (const Json& element : *list) out.push_back(fromJson(element));
    return out;
}

} // namespace TallikRest::Account
