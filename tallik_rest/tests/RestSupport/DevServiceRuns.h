#pragma once
// The local-service fixture with the wait of a bearer-token request to its report (targets that
// link tkl).
#include "RestSupport/DevServiceRest.h"
#include "TKL/TallikServerRequest.h"

#include <optional>

namespace RestSupport {

class DevServiceRuns : public DevServiceRest {
protected:
    // Starts r and waits for its report (bounded); the failure, if any.
    std::optional<TKL::TSRError> run(const std::shared_ptr<TKL::TallikServerRequest>& r)
    {
        bool done = false;
        std::optional<TKL::TSRError> failure;
        r->start([&](TKL::TallikServerRequest&) { done = true; },
                 [&](TKL::TallikServerRequest&, const TKL::TSRError& e) {
                     failure = e;
                     done = true;
                 });
        EXPECT_TRUE(waitFor([&] { return done; })) << "no report";
        return failure;
    }
};

} // namespace RestSupport
