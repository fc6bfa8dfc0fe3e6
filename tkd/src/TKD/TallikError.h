#pragma once
// TKD::TallikError: a failure record, the base of the UI's error records: its kind (type), the
// code within that kind, a technical detail (desc) and the text for the user (mess).
#include <QString>

#include <cstdint>
#include <optional>

namespace TKD {

struct TallikError {
    // The kinds of failure (type).
    enum Type : int {
        Unknown = 0,
        Network = 1,
        Application = 2,
        HttpStatus = 3, // code: the HTTP status
        Service = 4,    // code: the service's non-zero "retcode" (or an unreadable answer)
    };
    // The web service's codes of a Service failure.
    enum ServiceCode : int64_t {
        ObjectNotFound = 1,
        Duplicated = 5,
        InvalidParams = 6,
        InvalidCode = 10,
        Forbidden = 11,
        TooManyRequests = 13,
    };

    int type = Unknown;
    int64_t code = 0;
    std::optional<QString> desc;
    std::optional<QString> mess;

    TallikError() = default;
    TallikError(int t, int64_t c, std::optional<QString> d = std::nullopt, std::optional<QString> m = std::nullopt)
        : type(t), code(c), desc(std::move(d)), mess(std::move(m))
    {}
    virtual ~TallikError() = default;

    // A Service failure with code c.
    bool isService(int64_t c) const { return type == Service && code == c; }
    // Virtual: a record whose service numbers a missing object differently (the client API's
    // ZazError) answers by its own code through this base too.
    virtual bool isObjectNotFound() const { return isService(ObjectNotFound); }
    bool isDuplicated() const { return isService(Duplicated); }
    bool isInvalidParams() const { return isService(InvalidParams); }
    bool isInvalidCode() const { return isService(InvalidCode); }
    bool isForbidden() const { return isService(Forbidden); }
    bool isTooManyRequests() const { return isService(TooManyRequests); }

    // "TSRError: {type: <type>, code: <code>, desc: <desc>, mess: <mess>}"
    QString toString() const
    {
        return QString("TSRError: {type: %1, code: %2, desc: %3, mess: %4}")
            .arg(type)
            .arg(code)
            .arg(desc.value_or("null"), mess.value_or("null"));
    }
};

} // namespace TKD
