#pragma once
// Tallik::App::TklUtilsImpl: the request library's text hook: "@[name]" placeholders replaced by
// their values, entry by entry in the given order; a placeholder without a value stays as written.
// No translation takes place.
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class TklUtilsImpl {
public:
    using Args = std::vector<std::pair<QString, QVariant>>;

    // Fills the window's slot when it is empty.
    static void init(TKD::UiContext& ctx);
    static TklUtilsImpl* instance(TKD::UiContext& ctx);

    QString loc(const QString& text, const Args& args = {}) const;
};

} // namespace Tallik::App
