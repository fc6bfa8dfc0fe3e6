#pragma once
// Tallik::App::TklUtilsImpl: the request library's text hook (TKL::TklUtils::loc): "@[name]"
// placeholders replaced by their values, entry by entry in the given order; a placeholder without a
// value stays as written. No translation takes place.
#include "TKL/TklUtils.h"

#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class TklUtilsImpl {
public:
    using Args = TKL::TklUtils::Args;

    // Fills the window's slot and the library's hook when they are empty.
    static void init(TKD::UiContext& ctx);
    static TklUtilsImpl* instance(TKD::UiContext& ctx);

    QString loc(const QString& text, const Args& args = {}) const;
};

} // namespace Tallik::App
