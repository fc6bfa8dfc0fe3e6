#pragma once
// TallikRest::AccessToken: the access token a request sends, read anew from the stored identity.
#include <QString>

#include <functional>

namespace TKD {
class UiContext;
}

namespace TallikRest {

struct AccessToken {
    QString token;

    // The identity's stored access token now (through the context's token source).
    static AccessToken fromAppConfig(TKD::UiContext& ctx);
};

// Where a context reads its stored access token; the configuration model installs it.
struct AccessTokenSource {
    explicit AccessTokenSource(TKD::UiContext&) {}
    std::function<QString()> read;
};

} // namespace TallikRest
