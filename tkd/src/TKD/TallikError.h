#pragma once
// TKL::TallikError: a failure record: type 1 network, 2 application, 3 HTTP status, 4 service
// error (non-zero "retcode" or an unreadable answer); the base of the UI's error records.
#include <QString>

#include <cstdint>
#include <optional>

namespace TKL {

struct TallikError {
    int type = 0;
    int64_t code = 0;
    std::optional<QString> desc;
    std::optional<QString> mess;

    TallikError() = default;
    TallikError(int t, int64_t c, std::optional<QString> d = std::nullopt, std::optional<QString> m = std::nullopt)
        : type(t), code(c), desc(std::move(d)), mess(std::move(m))
    {
    }
    virtual ~TallikError() = default;

    bool isObjectNotFound() const { return type == 4 && code == 1; }
    bool isDuplicated() const { return type == 4 && code == 5; }
    bool isInvalidParams() const { return type == 4 && code == 6; }
    bool isForbidden() const { return type == 4 && code == 11; }
    bool isTooManyRequests() const { return type == 4 && code == 13; }

    // "TSRError: {type: <type>, code: <code>, desc: <desc>, mess: <mess>}"
    QString toString() const
    {
        return QString("TSRError: {type: %1, code: %2, desc: %3, mess: %4}")
            .arg(type)
            .arg(code)
            .arg(desc.value_or("null"), mess.value_or("null"));
    }
};

} // namespace TKL
