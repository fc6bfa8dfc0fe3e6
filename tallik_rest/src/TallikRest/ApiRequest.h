#pragma once
// TallikRest::ApiRequest: a request of the API families: made on the window's API base with a
// fresh Interruptable, it sends its access token and, when it acts for a persona, "X-Persona-Id".
// Hold it by shared_ptr (createRequest); an execution keeps it alive. Thread: its UI thread.
#include "TallikRest/ServerRequest.h"

#include <cstdint>
#include <optional>
#include <type_traits>

namespace TallikRest {

class ApiRequest : public ServerRequest {
public:
    ApiRequest(TKD::UiContext& ctx, const QString& path, AccessToken token, std::optional<int64_t> personaId = {});

    static std::shared_ptr<ApiRequest> createRequest(TKD::UiContext& ctx, const QString& path, AccessToken token,
                                                     std::optional<int64_t> personaId = {});

    // A path segment from outside data: percent-encoded, and "." or ".." encoded whole so that
    // it never climbs the path.
    static QString segment(const QString& text);

    const AccessToken& accessToken() const { return m_token; }
    const std::optional<int64_t>& personaId() const { return m_personaId; }

    // New params: the token's Authorization header, "Content-Type" JSON when a JSON body goes
    // along, then "X-Persona-Id" when the request acts for a persona.
    ServerRequestParams params(bool jsonBody = false) const;

    // Executes on url() and gives parser's result for the answer; failures of either pass on.
    template <class Parser>
    auto call(ServerRequestParams p, Perform perform, Parser parser, int timeoutMs = kTimeoutMs) ->
        typename Completion<std::invoke_result_t<Parser, const Json&>>::Ptr
    {
        using Result = std::invoke_result_t<Parser, const Json&>;
        auto out = Completion<Result>::make();
        TKD::UiContext& ctx = m_ctx;
        execute(url(), std::move(p), std::move(perform), timeoutMs)
            ->then([&ctx, out, parser](const Json* answer, std::exception_ptr error) {
                if (!answer) return out->fail(error);
                try {
                    out->complete(parseResponse(ctx, *answer, parser));
                } catch (...) {
                    out->fail(std::current_exception());
                }
            });
        return out;
    }

private:
    AccessToken m_token;
    std::optional<int64_t> m_personaId;
};

} // namespace TallikRest
