#pragma once
// TKL::TklUtils: the request library's text hook, installed by the app: loc fills the "@[name]"
// placeholders of a text from named values, entry by entry in the given order. The library's texts
// with placeholders (the call-flow menu prompts) all go through it; without the app's hook a text
// comes back as written.
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKL {

struct TklUtils {
    using Args = std::vector<std::pair<QString, QVariant>>;

    explicit TklUtils(TKD::UiContext&) {}
    std::function<QString(const QString& text, const Args& args)> loc;

    // The window's hook applied to text, or text itself when the app installed none.
    static QString text(TKD::UiContext& ctx, const QString& text, const Args& args = {});
};

} // namespace TKL
