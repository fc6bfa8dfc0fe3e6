#pragma once
// TKE::TokenStore: where the identity's secrets (WebSocket, access and refresh tokens) are kept
// when not in the configuration file. FileAppConfig keeps them in its 0600 file when no store is
// available. Thread: called from the configuration's load (main thread) and its save thread.
#include <memory>
#include <string>

namespace TKE {

struct Tokens {
    std::string wsToken;
    std::string accessToken;
    std::string refreshToken;

    bool empty() const noexcept { return wsToken.empty() && accessToken.empty() && refreshToken.empty(); }
    bool operator==(const Tokens&) const = default;
};

class TokenStore {
public:
    virtual ~TokenStore() = default;
    // Short name for the log.
    virtual const char* name() const = 0;
    // Whether the store answers now.
    virtual bool available() = 0;
    // Reads the tokens of account; false when none are stored or the store failed.
    virtual bool load(const std::string& account, Tokens& out) = 0;
    // Replaces the tokens of account (empty tokens remove them); false on failure.
    virtual bool store(const std::string& account, const Tokens& tokens) = 0;

    // candidate when it is available, else null (the tokens stay in the file).
    static std::unique_ptr<TokenStore> choose(std::unique_ptr<TokenStore> candidate);
};

} // namespace TKE
