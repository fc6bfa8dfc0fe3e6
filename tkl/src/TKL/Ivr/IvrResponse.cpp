/*
 * Reads one answer of the call endpoint into an IvrResponse, and gives up on the whole answer with
 * an exception as soon as a needed member is missing or of the wrong type. The small helpers do
 * the checking. fromJson() reads the type first, then the members common to the steps, then those
 * that only some types need. Whatever depends on the clock or the date comes in through Local, so
 * the same JSON and Local give the same working-hours lines.
 */
#include "TKL/Ivr/IvrResponse.h"

#include "TKL/Ivr/IvrJson.h"
#include "TKL/Ivr/IvrUtils.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QDate>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace TKL::Ivr {

using TallikRest::Json;
using TallikRest::JsonTypeError;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// Counts a null member as missing. The reference points into the given object and is valid only as
// long as that is.
const Json& required(const Json& object, const char* key)
{
    const Json* v = JsonRead::member(object, key);
    if (!v || v->is_null()) throw JsonTypeError(std::string("\"") + key + "\" is missing");
    return *v;
}

bool requiredBool(const Json& object, const char* key)
{
    const Json& v = required(object, key);
    if (!v.is_boolean()) throw JsonTypeError(std::string("\"") + key + "\" is not a truth value");
    return v.get<bool>();
}

const Json& requiredArray(const Json& object, const char* key)
{
    const Json& v = required(object, key);
    if (!v.is_array()) throw JsonTypeError(std::string("\"") + key + "\" is not an array");
    return v;
}

const Json& objectElement(const Json& v)
{
    if (!v.is_object()) throw JsonTypeError("an element is not an object");
    return v;
}

// Takes a null holder, so the result of IvrJson::object() can be passed on without a test; a
// missing holder or prompt gives none, not an error.
std::optional<IvrPrompt> prompt(const Json* holder, const char* key)
{
    if (!holder) return std::nullopt;
    const Json* p = IvrJson::object(*holder, key);
    if (!p) return std::nullopt;
    return IvrPrompt::fromJson(*p);
}

// A link the payment page may open: http or https with a host.
std::optional<QString> webLink(const QString& text)
{
    // The host test turns away texts that have the right scheme but name no server. The link is
    // given back as sent, not in the form QUrl would write.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return std::nullopt;
    return text;
}

// Gives one line per interval, not per day. With 24-hour times and Monday as today, Monday 09:30
// to 17:00 gives "Today: 09:30 - 17:00" first and "Mon: 09:30 - 17:00" among the week's lines.
QStringList workingHoursLines(const Json& days, const IvrResponse::Local& local)
{
    QStringList today, week;
    for (const Json& d : days) {
        const Json& day = objectElement(d);
        const QString name = IvrJson::requiredText(day, "day_of_week");
        // The week's lines show the first three letters, so a shorter name could not fill them.
        if (name.size() < 3) throw JsonTypeError("\"day_of_week\" is shorter than three characters");
        const QString shortName = name.left(3);
        const bool isToday = name.compare(local.weekday, Qt::CaseInsensitive) == 0;
        for (const Json& i : requiredArray(day, "intervals")) {
            const Json& interval = objectElement(i);
            QString start = IvrJson::requiredText(interval, "start_time");
            QString end = IvrJson::requiredText(interval, "end_time");
            if (!local.is24H) {
                try {
                    // Both times are converted before either is replaced, so a failure never
                    // leaves one line with mixed forms: "09:30" with "24:00" stays "09:30 -
                    // 24:00", as the second is refused.
                    const QString s = IvrUtils::convertTo12HFormat(start);
                    const QString e = IvrUtils::convertTo12HFormat(end);
                    start = s;
                    end = e;
                } catch (const std::invalid_argument&) {
                    // Both stay as sent.
                }
            }
            week << shortName + ": " + start + " - " + end;
            if (isToday) today << "Today: " + start + " - " + end;
        }
    }
    // A week without a single interval gives no lines at all, not "Today: closed".
    if (!week.isEmpty() && today.isEmpty()) today << "Today: closed";
    return today + week;
}

} // namespace

IvrResponse::Local IvrResponse::Local::now()
{
    return {TallikUtils::DateTimeUtils::is24H(),
            TallikUtils::DateTimeUtils::locale().toString(QDate::currentDate(), "dddd")};
}

// The type "dial" matches none of the is...() tests, so isUISupported() is false for the
// placeholder.
IvrResponse IvrResponse::empty()
{
    IvrResponse r;
    r.serial = "0";
    r.type = "dial";
    r.detached = true;
    r.isPlaceholder = true;
    r.isRootMenu = true;
    r.street1 = "address";
    return r;
}

IvrResponse IvrResponse::fromJson(const Json& json)
{
    return fromJson(json, Local::now());
}

IvrResponse IvrResponse::fromJson(const Json& json, const Local& local)
{
    if (!json.is_object()) throw JsonTypeError("the response is not an object");
    IvrResponse r;
    r.type = IvrJson::requiredText(json, "type");
    // Must come before the required members are read: these two types need nothing but "type", and
    // the rest of their answer is not looked at.
    if (r.type == "init" || r.type == "back") return empty();
    r.detached = requiredBool(json, "detached");
    r.serial = IvrJson::requiredText(json, "serial");
    const Json& session = IvrJson::requiredObject(json, "session");
    const Json& config = IvrJson::requiredObject(json, "config");
    const Json& chain = requiredArray(json, "chain");
    // These members are demanded for every remaining type, even where the type makes no use of
    // them.
    const Json& view = IvrJson::requiredObject(json, "view");

    // The session: the fixed amount (a decimal text) and the link after payment; the Stripe keys
    // type-checked only.
    if (const auto text = JsonRead::text(session, "amount")) {
        bool ok = false;
        const double v = text->toDouble(&ok);
        if (ok && std::isfinite(v)) r.amount = v;
    }
    // A link that webLink() turns down leaves paymentUrl unset and does not fail the answer.
    if (const auto url = JsonRead::text(session, "url"); url && !url->isEmpty()) r.paymentUrl = webLink(*url);
    (void)JsonRead::text(session, "client_secret");
    (void)JsonRead::text(session, "stripe_account");

    if (const Json* tmpl = IvrJson::object(config, "template")) r.isPersona = IvrJson::text(*tmpl, "type") == "persona";
    // The size test comes first, so chain[0] is read only when it exists. A chain of one "ivr"
    // step is the root menu; two steps are not, whatever they are.
    r.isRootMenu = chain.size() == 1 && IvrJson::requiredText(objectElement(chain[0]), "act") == "ivr";
    r.welcome = prompt(IvrJson::object(config, "prompts"), "welcome");
    // The greeting in "config" wins; the one in "view" is only a fallback.
    if (!r.welcome) r.welcome = prompt(IvrJson::object(view, "prompts"), "welcome");
    r.message = prompt(&config, "message");
    const QString keyType = IvrJson::text(config, "key_type");
    const QString key = IvrJson::text(config, "key");
    // With any other key type the key is dropped and hubId stays empty.
    if (keyType == "hub_id") r.hubId = key;
    (void)JsonRead::text(config, "timezone");
    (void)JsonRead::text(config, "description");

    // The matches are checked but not kept: one match without an integer "subscription_id" and
    // "dtmf" fails the answer.
    if (r.isCompany())
        if (const Json* matches = IvrJson::array(view, "curr_matches"))
            for (const Json& m : *matches)
                for (const char* k : {"subscription_id", "dtmf"}) {
                    const Json& v = required(objectElement(m), k);
                    if (!v.is_number_integer()) throw JsonTypeError(std::string("\"") + k + "\" is not an integer");
                }

    // Only directions must carry these members; the other types may leave them out.
    if (r.isDirections()) {
        r.workingHoursEnabled = requiredBool(config, "working_hours_enabled");
        r.street1 = IvrJson::requiredText(config, "street1");
        r.workingHours = workingHoursLines(requiredArray(config, "working_hours"), local);
    }

    if (const Json* app = IvrJson::object(config, "app_data")) {
        r.mapUrl = IvrJson::text(*app, "map_url");
        (void)JsonRead::integer(*app, "map_zoom");
        r.donateMin = JsonRead::number(*app, "donate_min");
        r.donateMax = JsonRead::number(*app, "donate_max");
        r.donateOptimal = JsonRead::number(*app, "donate_optimal");
    }

    const Json* extensions = IvrJson::object(config, "extensions");
    // The options of a menu are read twice: here as actions, and below as extension items, which
    // other types can have as well.
    if (extensions && r.isIvr()) {
        for (const auto& [k, v] : extensions->items()) {
            const Json& option = objectElement(v);
            // Copies the serial into each action, so r.serial has to be read by now.
            IvrActionItem item{r.serial, QString::fromStdString(k), IvrJson::requiredText(option, "type"),
                               IvrJson::text(option, "name")};
            (void)JsonRead::text(option, "key");
            if (const Json* app = IvrJson::object(option, "app_data")) (void)JsonRead::text(*app, "type");
            r.actions.push_back(std::move(item));
        }
        // Sorts by the key number, not by the key's text; a stable sort keeps options with equal
        // numbers in the order of the JSON.
        std::stable_sort(r.actions.begin(), r.actions.end(), [](const IvrActionItem& a, const IvrActionItem& b) {
            return Utils::FlowModelUtils::letterToKey(a.key) < Utils::FlowModelUtils::letterToKey(b.key);
        });
    }
    // Missing or empty "extensions" leave extensionItems unset. If there are entries but
    // fromJson() gives no item for any of them, the list is set and empty.
    if (extensions && !extensions->empty()) {
        std::vector<IvrExtensionItem> items;
        for (const auto& [k, v] : extensions->items())
            if (auto item = IvrExtensionItem::fromJson(objectElement(v), QString::fromStdString(k)))
                items.push_back(std::move(*item));
        r.extensionItems = std::move(items);
    }
    r.isPlaceholder = false;
    return r;
}

// A menu without options has nothing to press, so it does not count as supported; the other four
// types need no further content.
bool IvrResponse::isUISupported() const
{
    if (isIvr()) return !actions.empty();
    return isCompany() || isDirections() || isSay() || isCharge();
}

} // namespace TKL::Ivr
