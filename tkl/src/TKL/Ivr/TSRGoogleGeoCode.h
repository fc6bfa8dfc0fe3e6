#pragma once
// TKL::Ivr::TSRGoogleGeoCode: the position of a place id; result: GeoCode.
// Made with std::make_shared; its UI thread only.
#include "TKL/Ivr/GeoCode.h"
#include "TKL/TallikServerRequest.h"

namespace TKL::Ivr {

class TSRGoogleGeoCode : public TallikServerRequest {
public:
    TSRGoogleGeoCode(TKD::UiContext& ctx, const QString& placeId);
    QString className() const override { return "TSRGoogleGeoCode"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Ivr
