/*
 * Moves a preset between its JSON answer and a small struct. The id decides the shape: "forward"
 * has its target in a list of numbers, other ids in a single redirect member. An absent target
 * leaves the optional fields unset instead of failing.
 */
#include "TKL/Ivr/IvrPreset.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

IvrPreset IvrPreset::parse(const QString& body)
{
    return fromJson(Json::parse(body.toStdString()));
}

IvrPreset IvrPreset::fromJson(const Json& answer)
{
    const Json& ivr = IvrJson::requiredObject(answer, "ivr");
    IvrPreset p;
    p.id = IvrJson::text(ivr, "id", "0");
    if (p.id == "forward") {
        const Json* numbers = IvrJson::array(ivr, "numbers");
        if (numbers && !numbers->empty()) {
            // Only the first number is read; later ones are ignored, and a category other than the
            // two below sets no target.
            const Json& first = numbers->front();
            if (!first.is_object()) throw TallikRest::JsonTypeError("a preset number is not an object");
            const QString category = IvrJson::text(first, "category");
            if (category == "softphone") {
                const Json* id = JsonRead::member(first, "subscription_id");
                if (id && !id->is_null()) p.subscriptionId = JsonRead::integer(first, "subscription_id");
            } else if (category == "pstn") {
                p.number = JsonRead::text(first, "number");
            }
        }
    } else if (auto text = JsonRead::text(ivr, "redirect_to_subscription_id")) {
        // The answer carries the id as its decimal text; a number there fails the read.
        bool ok = false;
        // "815" gives 815; a text that is no number leaves the subscription unset.
        const qlonglong v = text->toLongLong(&ok, 10);
        if (ok) p.subscriptionId = v;
    }
    return p;
}

Json IvrPreset::toJson() const
{
    Json ivr{{"id", id.toStdString()}};
    if (id == "forward") {
        // The subscription wins when both targets are set; with neither, a "pstn" entry with a
        // null number is written.
        Json target = subscriptionId
                          ? Json{{"priority", 1}, {"category", "softphone"}, {"subscription_id", *subscriptionId}}
                          : Json{{"priority", 1},
                                 {"category", "pstn"},
                                 {"number", number ? Json(number->toStdString()) : Json(nullptr)}};
        ivr["numbers"] = Json::array({std::move(target)});
    } else if (subscriptionId) {
        ivr["redirect_to_subscription_id"] = *subscriptionId;
    }
    return Json{{"ivr", std::move(ivr)}};
}

} // namespace TKL::Ivr
