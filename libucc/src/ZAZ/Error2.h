#pragma once
// ZAZ::Error2: the error record of a failed request as contact, call and C-interface features
// see it: aborted locally (kind 1), refused by the server with code 1 (kind 4) or another (5).
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace ZAZ {

struct ProgressStatus;

class Error2 : public RefObj {
public:
    enum Kind : uint32_t { Aborted = 1, ServerCodeOne = 4, ServerOther = 5 };

    explicit Error2(const ProgressStatus& result);

    uint32_t kind;
    uint32_t code;
    std::string text;
};

} // namespace ZAZ
