#pragma once
// TKL::Utils::TSRJsonRequest: a web-service request whose answer, after the "retcode" check, is a
// JSON object that the request class turns into its result. A parse that throws becomes the
// family's "Unexpected server response". Made with std::make_shared; its UI thread only.
#include "TKL/TallikWsServerRequest.h"

#include <optional>

namespace TKL::Utils {

class TSRJsonRequest : public TallikWsServerRequest {
public:
    using TallikWsServerRequest::TallikWsServerRequest;

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

    // Headers of a request made for a persona (and with a JSON body).
    static Headers personaHeaders(std::optional<int64_t> personaId, bool jsonBody);

protected:
    // The result of the answer object; throws for an answer it cannot read.
    virtual std::any parseAnswer(const TallikRest::Json& answer) = 0;
};

} // namespace TKL::Utils
