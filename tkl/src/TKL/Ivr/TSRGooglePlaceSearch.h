#pragma once
// TKL::Ivr::TSRGooglePlaceSearch: address suggestions for typed text; result:
// std::vector<Pair<QString, QString>> of (place id, description) in answer order.
// Made with std::make_shared; its UI thread only.
#include "TKL/TallikServerRequest.h"

namespace TKL::Ivr {

class TSRGooglePlaceSearch : public TallikServerRequest {
public:
    TSRGooglePlaceSearch(TKD::UiContext& ctx, const QString& text, const QString& sessionToken);
    QString className() const override { return "TSRGooglePlaceSearch"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Ivr
