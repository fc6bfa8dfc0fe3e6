#include "TKL/Ivr/IvrPrompt.h"

#include "TKL/Ivr/IvrJson.h"

#include <QUrl>

namespace TKL::Ivr {

using TallikRest::Json;

namespace {

// A link with a scheme and no fragment. Parsed tolerantly: a stored link with a blank or another
// character that wants percent-encoding stays a link.
bool absolute(const QString& link)
{
    if (link.isEmpty()) return false;
    const QUrl u(link, QUrl::TolerantMode);
    return u.isValid() && !u.scheme().isEmpty() && !u.hasFragment();
}

} // namespace

IvrPrompt IvrPrompt::fromJson(const Json& json)
{
    IvrPrompt p;
    p.prefer = IvrJson::text(json, "prefer", "text");
    p.textAuto = IvrJson::text(json, "text_auto");
    p.text = IvrJson::text(json, "text");
    p.url = IvrJson::text(json, "url");
    p.urlRecord = IvrJson::text(json, "url_record");
    return p;
}

Json IvrPrompt::toJson() const
{
    Json j{{"prefer", prefer.toStdString()}, {"text_auto", textAuto.toStdString()}, {"text", text.toStdString()}};
    if (absolute(url)) j["url"] = url.toStdString();
    if (absolute(urlRecord)) j["url_record"] = urlRecord.toStdString();
    return j;
}

QString IvrPrompt::preferredText() const
{
    if (prefer == "text_auto") return textAuto;
    if (prefer == "text") return text;
    if (prefer == "url") return "Voice prompt";
    if (prefer == "url_record") return "Recorded voice prompt";
    return {};
}

} // namespace TKL::Ivr
