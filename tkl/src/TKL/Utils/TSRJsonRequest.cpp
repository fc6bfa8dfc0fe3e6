/*
 * Adds a typed result to the web-service request: the inherited check runs first, and an answer
 * with an error code never reaches parseAnswer.
 */
#include "TKL/Utils/TSRJsonRequest.h"

namespace TKL::Utils {

std::optional<TSRError> TSRJsonRequest::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    // If parseAnswer throws, setResult is not called.
    setResult(parseAnswer(TallikRest::Json::parse(text.toStdString())));
    return std::nullopt;
}

TallikServerRequest::Headers TSRJsonRequest::personaHeaders(std::optional<int64_t> personaId, bool jsonBody)
{
    Headers h;
    if (jsonBody) h.emplace_back("Content-Type", "application/json");
    // Presence decides, not the value: a persona id of 0 is sent too.
    if (personaId) h.emplace_back("X-Persona-Id", QString::number(*personaId));
    return h;
}

} // namespace TKL::Utils
