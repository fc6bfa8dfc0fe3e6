#pragma once
// Runs a request of the bearer-token family to its report, for tests against the local service.
#include "TKL/TallikServerRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace RestSupport {

// Starts r and waits for its report with wait (a bounded run of the event loop, such as
// DevServiceRest::waitFor); the failure, if any.
inline std::optional<TKL::TSRError> runToReport(const std::shared_ptr<TKL::TallikServerRequest>& r,
                                                const std::function<bool(const std::function<bool()>&)>& wait)
{
    bool done = false;
    std::optional<TKL::TSRError> failure;
    r->start([&](TKL::TallikServerRequest&) { done = true; },
             [&](TKL::TallikServerRequest&, const TKL::TSRError& e) {
                 failure = e;
                 done = true;
             });
    EXPECT_TRUE(wait([&] { return done; })) << "no report";
    return failure;
}

} // namespace RestSupport
