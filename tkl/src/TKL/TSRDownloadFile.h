#pragma once
// TKL::TSRDownloadFile: GETs a full URL with no headers; its result is the raw body bytes
// (QByteArray). It writes nothing: the caller stores the bytes.
#include "TKL/TallikServerRequest.h"

namespace TKL {

class TSRDownloadFile : public TallikServerRequest {
public:
    TSRDownloadFile(TKD::UiContext& ctx, QString url) : TallikServerRequest(ctx, std::move(url), TSRType::get) {}
    QString className() const override { return "TSRDownloadFile"; }
    std::optional<TSRError> parseResponse(const QString&, const QByteArray& bytes) override
    {
        setResult(bytes);
        return std::nullopt;
    }
};

} // namespace TKL
