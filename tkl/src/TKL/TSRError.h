#pragma once
// TKL::TSRError: a request's failure; responseBody holds the body of an HTTP-status failure.
#include "TKD/TallikError.h"

namespace TKL {

struct TSRError : TKD::TallikError {
    std::optional<QString> responseBody;

    using TallikError::TallikError;
    TSRError(const TallikError& e) : TallikError(e) {}
};

} // namespace TKL
