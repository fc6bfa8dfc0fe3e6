#pragma once
// TallikRest::UserGeneratedContent::UserGeneratedContentApi: reads and writes the profile content
// of a subscription, a JSON map that the profile-content store builds. Both pass failures on.
// Reached as RestApi::get(ctx).ugc; holds no state. Thread: its UI thread.
#include "TallikRest/AccessToken.h"
#include "TallikRest/Completion.h"
#include "TallikRest/Json.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace TallikRest::UserGeneratedContent {

class UserGeneratedContentApi {
public:
    using Encoder = std::function<QByteArray(const Json& body)>;

    explicit UserGeneratedContentApi(TKD::UiContext& ctx) : m_ctx(ctx) {}
    // The window's one instance, RestApi's ugc member.
    static UserGeneratedContentApi& shared(TKD::UiContext& ctx);

    // The stored content map of subscriptionId, read for the persona personaId; none when the
    // service holds none.
    Completion<std::optional<Json>>::Ptr pullUserGeneratedContent(const AccessToken& token, int64_t personaId,
                                                                  const QString& subscriptionId);
    // Stores content ({"configuration": content} as encoder writes it); the stored map as for the pull.
    Completion<std::optional<Json>>::Ptr pushUserGeneratedContent(const AccessToken& token, const Json& content,
                                                                  Encoder encoder, int64_t personaId,
                                                                  const QString& subscriptionId);

    // The answer's "external_configuration" → "configuration" object; none when either is absent.
    static std::optional<Json> parseContent(const Json& answer);

private:
    TKD::UiContext& m_ctx;
};

} // namespace TallikRest::UserGeneratedContent
