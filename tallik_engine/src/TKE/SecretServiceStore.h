#pragma once
// TKE::SecretServiceStore: tokens in the desktop's Secret Service (libsecret over the session
// bus). available() asks the bus whether a secret service answers, with a short time-out. With no
// session bus to reach (no address, no per-user socket) every call fails at once: none starts one.
#include "TKE/TokenStore.h"

namespace TKE {

class SecretServiceStore : public TokenStore {
public:
    const char* name() const override { return "secret-service"; }
    bool available() override;
    bool load(const std::string& account, Tokens& out) override;
    bool store(const std::string& account, const Tokens& tokens) override;
};

} // namespace TKE
