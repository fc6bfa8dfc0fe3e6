/*
 * Converts one access rule between JSON and AccessControl, throwing when the category is missing
 * and reading both prices leniently through price().
 */
#include "TKL/AccessControl/AccessControl.h"

#include <cmath>

namespace TKL::AccessControl {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

namespace {

double price(const Json& o, const char* key)
{
    const std::optional<QString> text = JsonRead::text(o, key);
    if (!text) return 0;
    bool ok = false;
    const double v = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace

AccessControl AccessControl::fromJson(const Json& json)
{
    AccessControl a;
    // An absent or null id stays unset, and toJson() writes it back as null.
    if (const Json* id = JsonRead::member(json, "id"); id && !id->is_null()) a.id = JsonRead::integer(json, "id");
    const std::optional<QString> category = JsonRead::text(json, "category");
    if (!category) throw TallikRest::JsonTypeError("\"category\" is missing");
    a.category = *category;
    a.callPrice = price(json, "call_price");
    a.messagePrice = price(json, "message_price");
    return a;
}

Json AccessControl::toJson() const
{
    return Json{{"id", id ? Json(*id) : Json(nullptr)},
                {"category", category.toStdString()},
                {"call_price", callPrice},
                {"message_price", messagePrice}};
}

} // namespace TKL::AccessControl
