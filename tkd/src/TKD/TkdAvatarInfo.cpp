/*
 * Converts avatar descriptions to JSON and back. Decoding checks each element through two helpers
 * that throw on a missing key or wrong type; the array decoder catches the exception, keeps what
 * it has read so far and reports the reason. A second overload adds logging for callers that only
 * want the list.
 */
#include "TKD/TkdAvatarInfo.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"

#include <limits>

namespace TKD {

using Json = nlohmann::ordered_json;

nlohmann::ordered_json TkdAvatarInfo::toJson() const
{
    Json j;
    j["url"] = url.toStdString();
    j["initials"] = initials.toStdString();
    j["isTallik"] = isTallik;
    // Written here but not read by fromJsonArray, so a decoded avatar has defaultIndex 0.
    j["defaultIndex"] = defaultIndex;
    j["plus"] = plus;
    return j;
}

TkdAvatarInfo TkdAvatarInfo::apply() const
{
    TkdAvatarInfo copy = *this;
    copy.isTallik = false;
    return copy;
}

namespace {

const Json& member(const Json& element, const char* key)
{
    auto it = element.find(key);
    if (it == element.end()) throw std::invalid_argument(std::string("missing key ") + key);
    return *it;
}

QString text(const Json& element, const char* key)
{
    const Json& v = member(element, key);
    if (!v.is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
    return QString::fromStdString(v.get<std::string>());
}

} // namespace

QList<TkdAvatarInfo> TkdAvatarInfo::fromJsonArray(const QString& source, QString* error)
{
    QList<TkdAvatarInfo> out;
    // Malformed JSON lands in the same catch as a bad element, but then the list is empty because
    // parsing comes before the loop.
    try {
        const Json doc = Json::parse(source.toStdString());
        if (!doc.is_array()) throw std::invalid_argument("not an array");
        for (const Json& element : doc) {
            if (!element.is_object()) throw std::invalid_argument("element is not a map");
            TkdAvatarInfo info;
            info.url = text(element, "url");
            info.initials = text(element, "initials");
            const Json& flag = member(element, "isTallik");
            if (!flag.is_boolean()) throw std::invalid_argument("isTallik is not a truth value");
            info.isTallik = flag.get<bool>();
            const Json& plus = member(element, "plus");
            if (!plus.is_number_integer()) throw std::invalid_argument("plus is not an integer");
            // Unsigned values are compared as uint64_t, since a huge one converted to int64_t
            // could turn negative and pass. 2147483648 is rejected, as is anything below the int
            // minimum.
            if (plus.is_number_unsigned() ? plus.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                          : (plus.get<int64_t>() < std::numeric_limits<int>::min() ||
                                             plus.get<int64_t>() > std::numeric_limits<int>::max()))
                throw std::invalid_argument("plus is out of range");
            info.plus = static_cast<int>(plus.get<int64_t>());
            // Appended only once its fields have passed, so no half-filled avatar gets out: a good
            // element, a bad one and a good one give a list of one.
            out.push_back(info);
        }
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
    return out;
}

QList<TkdAvatarInfo> TkdAvatarInfo::fromJsonArray(UiContext& ctx, const QString& text)
{
    QString error;
    QList<TkdAvatarInfo> out = fromJsonArray(text, &error);
    // The decoder writes error only on failure, so a string still empty means success. The
    // elements before the failure are returned either way.
    if (!error.isEmpty())
        ctx.log.error("Fail parse avatar info array [" + QString::fromStdString(Log::textSize(text.toStdString())) +
                      "]: " + error);
    return out;
}

} // namespace TKD
