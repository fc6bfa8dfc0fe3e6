#pragma once
// TKL::Ivr::IvrOnCompleteAction: the menu a "say" option goes on to: its id and display name.
#include <QString>

namespace TKL::Ivr {

struct IvrOnCompleteAction {
    QString key;
    QString name;
    bool operator==(const IvrOnCompleteAction&) const = default;
};

} // namespace TKL::Ivr
