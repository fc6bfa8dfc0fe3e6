#pragma once
// The e-signature API's requests (host TK_SIGN_API_HOST), made with its own short-lived access
// token: the signature-request and template lists, 20 a page, and their documents.
#include "TKL/DropboxSign/DBSListResponses.h"
#include "TKL/TallikServerRequest.h"

namespace TKL::DropboxSign {

class TSRDropBoxSignApiRequest : public TallikServerRequest {
public:
    // jsonType: also sends "Content-Type" "application/json".
    TSRDropBoxSignApiRequest(TKD::UiContext& ctx, const QString& token, const QString& pathAndQuery, bool jsonType);
};

// result: DBSListRequestsResponse.
class TSRDropBoxSignListRequests : public TSRDropBoxSignApiRequest {
public:
    TSRDropBoxSignListRequests(TKD::UiContext& ctx, const QString& token, int64_t page = 1);
    QString className() const override { return "TSRDropBoxSignListRequests"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: DBSListTemplatesResponse.
class TSRDropBoxSignListTemplates : public TSRDropBoxSignApiRequest {
public:
    TSRDropBoxSignListTemplates(TKD::UiContext& ctx, const QString& token, const QString& query, int64_t page = 1);
    QString className() const override { return "TSRDropBoxSignListTemplates"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: QByteArray (the document).
class TSRDropBoxSignRequestDownload : public TSRDropBoxSignApiRequest {
public:
    TSRDropBoxSignRequestDownload(TKD::UiContext& ctx, const QString& token, const DBSSignRequest& request);
    QString className() const override { return "TSRDropBoxSignRequestDownload"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: QByteArray (the document).
class TSRDropBoxSignTemplateDownload : public TSRDropBoxSignApiRequest {
public:
    TSRDropBoxSignTemplateDownload(TKD::UiContext& ctx, const QString& token, const DBSSignTemplate& signTemplate);
    QString className() const override { return "TSRDropBoxSignTemplateDownload"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::DropboxSign
