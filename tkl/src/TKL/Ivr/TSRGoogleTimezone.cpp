/*
 * Asks Google's time-zone service which zone holds a position at a given moment, and keeps the
 * "timeZoneId" text as the result.
 */
#include "TKL/Ivr/TSRGoogleTimezone.h"

#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/Ivr/IvrJson.h"

#include <QDateTime>

namespace TKL::Ivr {

// The location is latitude, then longitude. The timestamp is in seconds, so the milliseconds are
// divided as a double: 1500 becomes 1.5.
TSRGoogleTimezone::TSRGoogleTimezone(TKD::UiContext& ctx, const GeoCode& position, std::optional<int64_t> nowMs)
    : TallikServerRequest(
          ctx,
          GoogleMaps::url(
              ctx, "/maps/api/timezone/json",
              {{"location", GoogleMaps::decimal(position.lat) + ',' + GoogleMaps::decimal(position.lng), false},
               {"timestamp", GoogleMaps::decimal(double(nowMs.value_or(QDateTime::currentMSecsSinceEpoch())) / 1000.0),
                false},
               {"key", GoogleMaps::key(ctx)}}),
          TSRType::get)
{}

std::optional<TSRError> TSRGoogleTimezone::parseResponse(const QString& text, const QByteArray&)
{
    setResult(IvrJson::requiredText(GoogleMaps::answer(text), "timeZoneId"));
    return std::nullopt;
}

} // namespace TKL::Ivr
