/*
 * Builds the GET requests to the e-signature API and turns their answers into results. Each
 * concrete request hands its path and query to TSRDropBoxSignApiRequest, which puts them on the
 * TK_SIGN_API_HOST host and sets the headers. When an answer arrives, parseResponse stores a list
 * record or the raw document with setResult and returns no error.
 */
#include "TKL/DropboxSign/TSRDropBoxSignApi.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/OutsideHost.h"
#include "TallikRest/HttpUtils.h"

namespace TKL::DropboxSign {

using TallikRest::HttpUtils;

TSRDropBoxSignApiRequest::TSRDropBoxSignApiRequest(TKD::UiContext& ctx, const QString& token,
                                                   const QString& pathAndQuery, bool jsonType)
    : TallikServerRequest(ctx, Dropbox::outsideUrl(ctx, "TK_SIGN_API_HOST", pathAndQuery), TSRType::get)
{
    if (jsonType) setHeader("Content-Type", "application/json");
    // The token is a plain text fixed at construction, so a renewed token needs a new request
    // object.
    setHeader("Authorization", "Bearer " + token);
    setLoggingEnabled(true);
}

TSRDropBoxSignListRequests::TSRDropBoxSignListRequests(TKD::UiContext& ctx, const QString& token, int64_t page)
    : TSRDropBoxSignApiRequest(ctx, token, QString("/v3/signature_request/list?page=%1&page_size=20").arg(page), true)
{}

std::optional<TSRError> TSRDropBoxSignListRequests::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBSListRequestsResponse::fromJson(text, m_ctx.setting("TK_SIGN_WEB_URL")));
    return std::nullopt;
}

// The search text is appended after arg() has run, so percent escapes in it cannot be taken for
// place markers. Page 2 with "nda" ends in "?page=2&page_size=20&query=nda"; an empty text leaves
// "query=" with no value.
TSRDropBoxSignListTemplates::TSRDropBoxSignListTemplates(TKD::UiContext& ctx, const QString& token,
                                                         const QString& query, int64_t page)
    : TSRDropBoxSignApiRequest(ctx, token,
                               QString("/v3/template/list?page=%1&page_size=20&query=").arg(page) +
                                   HttpUtils::encodeComponent(query),
                               true)
{}

std::optional<TSRError> TSRDropBoxSignListTemplates::parseResponse(const QString& text, const QByteArray&)
{
    setResult(DBSListTemplatesResponse::fromJson(text));
    return std::nullopt;
}

TSRDropBoxSignRequestDownload::TSRDropBoxSignRequestDownload(TKD::UiContext& ctx, const QString& token,
                                                             const DBSSignRequest& request)
    : TSRDropBoxSignApiRequest(
          ctx, token, "/v3/signature_request/files/" + HttpUtils::encodePathSegment(request.signatureRequestId), false)
{}

// Takes the bytes and ignores the text, because a document is binary and would not survive
// decoding to a QString.
std::optional<TSRError> TSRDropBoxSignRequestDownload::parseResponse(const QString&, const QByteArray& bytes)
{
    setResult(bytes);
    return std::nullopt;
}

TSRDropBoxSignTemplateDownload::TSRDropBoxSignTemplateDownload(TKD::UiContext& ctx, const QString& token,
                                                               const DBSSignTemplate& signTemplate)
    : TSRDropBoxSignApiRequest(ctx, token,
                               "/v3/template/files/" + HttpUtils::encodePathSegment(signTemplate.templateId), false)
{}

std::optional<TSRError> TSRDropBoxSignTemplateDownload::parseResponse(const QString&, const QByteArray& bytes)
{
    setResult(bytes);
    return std::nullopt;
}

} // namespace TKL::DropboxSign
