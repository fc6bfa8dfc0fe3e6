#pragma once
// ZAZ::makeErrorObject: the error object that a failure callback hands the UI (read through the
// tkd_zaz_error_* exports: the record's code is the type, its reason the code). Counted: the
// caller's reference; the UI takes its own to keep it past the call.
#include "ZAZ/Error.h"

#include <cstdint>
#include <string>

namespace ZAZ {

inline RefObj::Ptr<ZAZ::Error> makeErrorObject(uint32_t type, int32_t code, const std::string& message)
{
    auto error = RefObj::Ptr<ZAZ::Error>::adopt(new ZAZ::Error(type));
    error->reason = static_cast<uint32_t>(code);
    error->text = message;
    return error;
}

} // namespace ZAZ
