/*
 * Builds addresses, number texts and parsed answers for the maps requests, with host and key read
 * from the context's settings at each call.
 */
#include "TKL/Ivr/GoogleMaps.h"

#include "TKD/UiContext.h"
#include "TallikRest/HttpUtils.h"

#include <charconv>

namespace TKL::Ivr {

QString GoogleMaps::key(TKD::UiContext& ctx)
{
    return ctx.setting(kKeySetting);
}

QString GoogleMaps::url(TKD::UiContext& ctx, const QString& path, const std::vector<Param>& query)
{
    QString out = TallikRest::HttpUtils::appendPathToUrl(ctx.setting(kHostSetting), path);
    QChar sep = '?';
    for (const Param& p : query) {
        out += sep + p.name + '=' + (p.encode ? TallikRest::HttpUtils::encodeComponent(p.value) : p.value);
        sep = '&';
    }
    return out;
}

QString GoogleMaps::decimal(double x)
{
    char buf[400];
    // Fixed format rules out exponents, and the buffer holds the longest finite double, which
    // needs fewer than 330 characters. So 52.5 gives "52.5", and 3 gives "3", which becomes "3.0"
    // below.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, r.ec == std::errc() ? int(r.ptr - buf) : 0);
    if (!text.contains('.')) text += ".0";
    return text;
}

TallikRest::Json GoogleMaps::answer(const QString& body)
{
    TallikRest::Json j = TallikRest::Json::parse(body.toStdString());
    if (!j.is_object()) throw TallikRest::JsonTypeError("the answer is not an object");
    return j;
}

} // namespace TKL::Ivr
