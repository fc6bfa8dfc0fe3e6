/*
 * Asks Google's geocoding service for a place id and keeps the position of the first result. Any
 * gap on the way down to "lat" and "lng" throws a JsonTypeError.
 */
#include "TKL/Ivr/TSRGoogleGeoCode.h"

#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRGoogleGeoCode::TSRGoogleGeoCode(TKD::UiContext& ctx, const QString& placeId)
    : TallikServerRequest(ctx,
                          GoogleMaps::url(ctx, "/maps/api/geocode/json",
                                          {{"place_id", placeId}, {"key", GoogleMaps::key(ctx)}}),
                          TSRType::get)
{}

std::optional<TSRError> TSRGoogleGeoCode::parseResponse(const QString& text, const QByteArray&)
{
    const Json answer = GoogleMaps::answer(text);
    const Json* results = IvrJson::array(answer, "results");
    // Must come before front(), which needs a non-empty array.
    if (!results || results->empty()) throw TallikRest::JsonTypeError("no \"results\"");
    if (!results->front().is_object()) throw TallikRest::JsonTypeError("a result is not an object");
    const Json& location = IvrJson::requiredObject(IvrJson::requiredObject(results->front(), "geometry"), "location");
    const auto lat = TallikRest::JsonRead::number(location, "lat");
    const auto lng = TallikRest::JsonRead::number(location, "lng");
    // Tests presence, not value: a place on the equator, with "lat" 0, passes.
    if (!lat || !lng) throw TallikRest::JsonTypeError("the location has no \"lat\" and \"lng\"");
    setResult(GeoCode{*lat, *lng});
    return std::nullopt;
}

} // namespace TKL::Ivr
