/*
 * Sends typed text to Google's place autocomplete, limited to addresses, and turns the predictions
 * into (place id, description) pairs. The caller supplies the session token, which goes out
 * unchanged.
 */
#include "TKL/Ivr/TSRGooglePlaceSearch.h"

#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/Ivr/IvrJson.h"
#include "TKL/Pair.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRGooglePlaceSearch::TSRGooglePlaceSearch(TKD::UiContext& ctx, const QString& text, const QString& sessionToken)
    : TallikServerRequest(ctx,
                          GoogleMaps::url(ctx, "/maps/api/place/autocomplete/json",
                                          {{"input", text},
                                           {"types", "address"},
                                           {"key", GoogleMaps::key(ctx)},
                                           {"sessiontoken", sessionToken}}),
                          TSRType::get)
{}

std::optional<TSRError> TSRGooglePlaceSearch::parseResponse(const QString& text, const QByteArray&)
{
    const Json answer = GoogleMaps::answer(text);
    const Json* list = IvrJson::array(answer, "predictions");
    // A missing list is an error, while an empty one is a normal answer and gives an empty vector.
    if (!list) throw TallikRest::JsonTypeError("\"predictions\" is missing");
    std::vector<Pair<QString, QString>> places;
    for (const Json& p : *list) {
        // One malformed prediction fails the whole answer; no partial list is set.
        if (!p.is_object()) throw TallikRest::JsonTypeError("a prediction is not an object");
        const QString description = IvrJson::requiredText(p, "description");
        // The id goes first; both halves are QString, so a swap would still compile.
        places.emplace_back(IvrJson::requiredText(p, "place_id"), description);
    }
    setResult(std::move(places));
    return std::nullopt;
}

} // namespace TKL::Ivr
