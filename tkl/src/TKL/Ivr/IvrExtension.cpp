/*
 * Maps a menu option between JSON and one struct that has room for the members of several option
 * types. Reading takes the members it knows, whatever the type; writing branches on the type and
 * puts out only what that type uses, so the two are not mirror images. Comparison with equalsTo
 * goes through the writer and so ignores members that the type does not write. Nested success and
 * failure options pass through the same reader and writer by recursion.
 */
#include "TKL/Ivr/IvrExtension.h"

#include "TKL/Ivr/IvrJson.h"
#include "TKL/Utils/Money.h"

namespace TKL::Ivr {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

namespace {

const char* const kDirectionsMessage =
    "Press 1 to hear this message again. Press 2 to hear our full working hours. Press 3 to go back.";

// JSON null stands for an unset value, so the member itself is still written.
Json optionalReal(const std::optional<double>& v)
{
    return v ? Json(*v) : Json(nullptr);
}

// An explicit null counts as absent, which lets the caller apply its own default.
std::optional<int64_t> optionalInteger(const Json& o, const char* key)
{
    const Json* v = JsonRead::member(o, key);
    if (!v || v->is_null()) return std::nullopt;
    return JsonRead::integer(o, key);
}

} // namespace

// The prompt is chosen from the member type, not from t, which has been moved from by then; this
// relies on type being declared before message.
IvrExtension::IvrExtension(QString t) : type(std::move(t)), message(defaultMessage(type)) {}

IvrPrompt IvrExtension::defaultMessage(const QString& type)
{
    IvrPrompt p;
    p.prefer = type == "charge" ? "text" : "text_auto";
    return p;
}

IvrExtension IvrExtension::fromJson(const Json& json)
{
    // The constructor sets the default prompt for this type, which stays unless the JSON has a
    // "message" object.
    IvrExtension e(IvrJson::text(json, "type"));
    e.name = IvrJson::text(json, "name");
    const std::optional<QString> key = JsonRead::text(json, "key");
    // "42" gives 42; an absent key, or one that is no decimal number, gives -1.
    e.subscriptionId = key ? IvrJson::decimal(*key, -1) : -1;
    // The same key can also name a target menu or flow, and key_type decides which; another
    // key_type leaves both empty.
    if (const Json* kt = JsonRead::member(json, "key_type"); kt && kt->is_string()) {
        if (*kt == "ivr_id")
            e.redirectMenuKey = key.value_or(QString());
        else if (*kt == "subscription_id")
            e.redirectFlowId = key.value_or(QString());
    }

    const Json* appData = IvrJson::object(json, "app_data");
    IvrDirectionsExtension& d = e.directionsAndShedule;
    d.street1 = IvrJson::text(json, "street1");
    d.workingHoursEnabled = JsonRead::boolean(json, "working_hours_enabled").value_or(false);
    // Read, a missing zone is the empty text (written so); only an option made in code has none.
    e.timezone = JsonRead::text(json, "timezone").value_or(QString());
    // The zone is held twice: toJson writes the option's copy, while the directions' valid()
    // checks this one, so a change has to set both.
    d.timezone = *e.timezone;
    if (const Json* days = IvrJson::array(json, "working_hours"))
        for (const Json& day : *days) {
            if (!day.is_object()) throw TallikRest::JsonTypeError("a working day is not an object");
            d.workingSchedule.push_back(IvrScheduleDay::fromJson(day));
        }
    if (appData) {
        d.mapUrl = IvrJson::text(*appData, "map_url");
        d.mapZoom = optionalInteger(*appData, "map_zoom").value_or(12);
        e.donateMin = JsonRead::number(*appData, "donate_min");
        e.donateMax = JsonRead::number(*appData, "donate_max");
        e.donateOptimal = JsonRead::number(*appData, "donate_optimal");
        e.customName = JsonRead::boolean(*appData, "custom_name").value_or(false);
    }

    if (auto amount = JsonRead::number(json, "amount")) e.chargeAmount = Utils::Money::centsOf(*amount);
    e.description = IvrJson::text(json, "description");
    if (const Json* s = IvrJson::object(json, "on_success")) e.onSuccess = fromJson(*s);
    if (const Json* f = IvrJson::object(json, "on_failure")) e.onFailure = fromJson(*f);
    // An entry that is not an object is skipped here, whereas such an entry in "working_hours"
    // throws.
    if (const Json* numbers = IvrJson::array(json, "numbers"))
        for (const Json& n : *numbers)
            if (n.is_object()) e.phoneNumbers.numbers.push_back(IvrExtensionPhoneNumber::fromJson(n));
    if (const Json* m = IvrJson::object(json, "message")) e.message = IvrPrompt::fromJson(*m);
    if (const Json* done = IvrJson::object(json, "on_complete")) {
        const Json* kt = JsonRead::member(*done, "key_type");
        if (kt && kt->is_string() && *kt == "ivr_id") {
            auto target = JsonRead::text(*done, "key");
            auto targetName = JsonRead::text(*done, "name");
            // The follow-up menu needs both its key and its name; with either missing, the
            // redirect stays unset.
            if (target && targetName) e.redirectAfterMessage = IvrOnCompleteAction{*target, *targetName};
        }
    }
    return e;
}

Json IvrExtension::toJson() const
{
    Json j{{"type", type.toStdString()}, {"name", name.toStdString()}};
    const Json customOnly{{"custom_name", customName}};
    const std::string subscription = std::to_string(subscriptionId);
    if (type == "dial") {
        Json numbers = Json::array();
        for (const auto& n : phoneNumbers.numbers) numbers.push_back(n.toJson());
        j["numbers"] = std::move(numbers);
        j["app_data"] = customOnly;
    } else if (type == "redirect") {
        // A menu target wins over a flow target; with neither set, only the type and name are
        // written.
        const bool menu = !redirectMenuKey.isEmpty();
        if (menu || !redirectFlowId.isEmpty()) {
            j["key_type"] = menu ? "ivr_id" : "subscription_id";
            j["key"] = (menu ? redirectMenuKey : redirectFlowId).toStdString();
            j["message"] = message.toJson();
            j["app_data"] = customOnly;
        }
    } else if (type == "discover") {
        j["key_type"] = "hub_id";
        j["key"] = subscription;
        j["app_data"] = customOnly;
    } else if (type == "conference") {
        j["key_type"] = "subscription_id";
        j["key"] = subscription;
        j["app_data"] = customOnly;
    } else if (type == "say") {
        j["message"] = message.toJson();
        if (redirectAfterMessage)
            j["on_complete"] = Json{{"type", "redirect"},
                                    {"key_type", "ivr_id"},
                                    {"name", redirectAfterMessage->name.toStdString()},
                                    {"key", redirectAfterMessage->key.toStdString()}};
        j["app_data"] = customOnly;
    } else if (type == "directions") {
        const IvrDirectionsExtension& d = directionsAndShedule;
        j["street1"] = d.street1.toStdString();
        j["working_hours_enabled"] = d.workingHoursEnabled;
        j["working_hours"] = d.workingSheduleJson();
        // An unset zone writes null, an empty one writes "".
        j["timezone"] = timezone ? Json(timezone->toStdString()) : Json(nullptr);
        // The spoken text is fixed, so the option's own message is not written for this type.
        j["message"] = Json{{"text", kDirectionsMessage}};
        j["app_data"] = Json{{"map_url", d.mapUrl.toStdString()}, {"map_zoom", d.mapZoom}, {"custom_name", customName}};
        // The struct does not hold these address parts; they go out as empty text.
        for (const char* k : {"country", "state", "city", "street2", "zip_code"}) j[k] = "";
    } else if (type == "charge") {
        j["key_type"] = "subscription_id";
        j["key"] = subscription;
        j["amount"] = chargeAmount ? Json(Utils::Money::dollarsOf(*chargeAmount)) : Json(nullptr);
        j["description"] = description.toStdString();
        j["message"] = message.toJson();
        if (onSuccess) j["on_success"] = onSuccess->toJson();
        if (onFailure) j["on_failure"] = onFailure->toJson();
        j["app_data"] = Json{{"donate_min", optionalReal(donateMin)},
                             {"donate_max", optionalReal(donateMax)},
                             {"donate_optimal", optionalReal(donateOptimal)},
                             {"custom_name", customName}};
    }
    // A type that matched no branch goes out with its type and name only.
    return j;
}

bool IvrExtension::equalsTo(const IvrExtension* other) const
{
    if (other == this) return true;
    // Two "say" options that differ only in chargeAmount are equal here, though operator== tells
    // them apart; a null other is unequal.
    return other && toJson().dump() == other->toJson().dump();
}

bool IvrExtension::dialRedirectsToVoicemail() const
{
    // Only the first number counts, so numbers after a leading voicemail box do not change the
    // answer; the empty test keeps front() valid.
    return type == "dial" && !phoneNumbers.numbers.empty() &&
           phoneNumbers.numbers.front().category == IvrExtensionPhoneNumber::voicemail;
}

} // namespace TKL::Ivr
