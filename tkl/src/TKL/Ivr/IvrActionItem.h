#pragma once
// TKL::Ivr::IvrActionItem: one option of the menu a running call is in.
#include <QString>

namespace TKL::Ivr {

struct IvrActionItem {
    QString serial; // the serial of the response that offered it
    QString key;    // "1" … "9", "0", "*", "#", "auto" or "fail_timeout_limit"
    QString type;
    QString name; // empty when the option has none
    bool operator==(const IvrActionItem&) const = default;
};

} // namespace TKL::Ivr
