#pragma once
// TKE::REST::ReplyStatus: the common part of every web-API reply ("retcode" kSuccess,
// "error_description", "errors"), TKE::REST::FailureType, what kind of failure ended a request,
// and TKE::REST::ErrorInfo, a failure outcome as one record.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace JSON {
class Object;
}

namespace TKE::REST {

struct ReplyStatus {
    virtual ~ReplyStatus() = default;
    // Absent keys leave the fields as they were; unknown keys are ignored.
    virtual void read(const JSON::Object& root);
    // Parses body (a JSON object, else Exception) and read()s it.
    void readBody(Utils::StrSlice body);

    static constexpr int32_t kSuccess = 0;

    int32_t retcode = kSuccess;
    std::string errorDescription;
    std::string errors;
};

// The type number of a failed request's outcome (onFailed, ErrorInfo::type).
enum FailureType : int32_t {
    TransportFailure = 1, // no reply: connection, TLS or I/O error
    LocalFailure = 2,     // this side: a bad URL or reply, a value that can't be sent
    StatusFailure = 3,    // an HTTP status the request does not accept
    ServiceRefused = 4,   // the service answered and refused (retcode, 4xx, revoked token)
};

struct ErrorInfo {
    int32_t type = 0; // a FailureType
    int32_t code = 0;
    std::string description;
    std::string message;
};

} // namespace TKE::REST
