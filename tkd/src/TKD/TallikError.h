#pragma once
// TKD::TallikError: the error of the UI's service requests: type (1 no connection or time-out,
// 2 application failure, 4 service error carrying the service's code), code, technical detail
// and the text for the user.
#include <QString>

#include <cstdint>

namespace TKD {

class TallikError {
public:
    TallikError() = default;
    TallikError(int32_t type, int32_t code, QString description, QString message)
        : type(type), code(code), description(std::move(description)), message(std::move(message))
    {
    }
    virtual ~TallikError() = default;

    bool isServiceError(int32_t serviceCode) const { return type == 4 && code == serviceCode; }
    virtual bool isObjectNotFound() const { return isServiceError(1); }
    bool isDuplicated() const { return isServiceError(5); }
    bool isInvalidParams() const { return isServiceError(6); }
    bool isForbidden() const { return isServiceError(11); }
    bool isTooManyRequests() const { return isServiceError(13); }

    int32_t type = 0;
    int32_t code = 0;
    QString description;
    QString message;
};

} // namespace TKD
