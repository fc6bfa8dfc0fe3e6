#pragma once
// TKL::Ivr::GoogleMaps: what the three maps requests share: the host and key settings
// (TK_MAPS_HOST, TK_MAPS_KEY, read through the window's settings) and their number texts.
#include "TallikRest/Json.h"

#include <QString>

#include <vector>

namespace TKD {
class UiContext;
}

namespace TKL::Ivr {

class GoogleMaps {
public:
    static constexpr const char* kHostSetting = "TK_MAPS_HOST";
    static constexpr const char* kKeySetting = "TK_MAPS_KEY";

    struct Param {
        QString name;
        QString value;
        // Values that are made here of digits, signs, points and commas go as they are.
        bool encode = true;
    };
    // The host, the path and the query of values, each percent-encoded unless marked otherwise.
    static QString url(TKD::UiContext& ctx, const QString& path, const std::vector<Param>& query);
    static QString key(TKD::UiContext& ctx);
    // The shortest decimal text that reads back as x, with ".0" for a whole number.
    static QString decimal(double x);
    // The answer body as a JSON object; throws for anything else.
    static TallikRest::Json answer(const QString& body);
};

} // namespace TKL::Ivr
