#pragma once
// Tallik::Utils::requestError: the error of a failed web request as the warning dialog takes it:
// for a service answer its return code and description (type 4), for anything else type 0.
#include "TKD/Rest/TkdRESTError.h"

#include <exception>

namespace Tallik::Utils {

TKD::Rest::TkdRESTError requestError(std::exception_ptr error);

} // namespace Tallik::Utils
