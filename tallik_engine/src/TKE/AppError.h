#pragma once
// TKE::AppError: an error handed to the platform through Application::onError. Reference-counted;
// the receiver releases it.
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace TKE {

class AppError : public RefObj {
public:
    using Ptr = RefObj::Ptr<AppError>;

    AppError(uint32_t code, int32_t value, std::string description, std::string message);
    ~AppError() override;

    const uint32_t code;
    const int32_t value;
    const std::string description;
    const std::string message;
};

} // namespace TKE
