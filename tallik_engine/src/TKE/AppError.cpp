/*
 * Logs an error's values when it is built and its address when it is destroyed.
 */
#include "TKE/AppError.h"

#include "Log/Log.h"

namespace TKE {

AppError::AppError(uint32_t code, int32_t value, std::string description, std::string message)
    : code(code), value(value), description(std::move(description)), message(std::move(message))
{
    // The texts are read through this-> because the parameters of the same names have already been
    // moved from.
    LOG_FLT("TKE::AppError[%p]::AppError(%u, %i, %s, %s)", static_cast<void*>(this), code, value,
            this->description.c_str(), this->message.c_str());
}

AppError::~AppError()
{
    LOG_MA1("TKE::AppError[%p]::~AppError()", static_cast<void*>(this));
}

} // namespace TKE
