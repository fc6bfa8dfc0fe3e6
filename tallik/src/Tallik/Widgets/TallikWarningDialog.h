#pragma once
// Tallik::Widgets::TallikWarningDialog: the shared warning dialog of a failed request: a title and
// the failure's message. The error is also written to the log. (The dialog itself comes with the
// widget kit.)
#include "TKL/TallikError.h"

#include <QString>

#include <optional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikWarningDialog {
public:
    explicit TallikWarningDialog(TKD::UiContext&) {}

    static void showError(TKD::UiContext& ctx, const QString& title, const TKL::TallikError& error);
    // The last dialog shown: title and error.
    static const std::optional<std::pair<QString, TKL::TallikError>>& last(TKD::UiContext& ctx);

private:
    std::optional<std::pair<QString, TKL::TallikError>> m_last;
};

} // namespace Tallik::Widgets
