#pragma once
// Tallik::Login::AccentRow: the sign-in pages' way to the other page: a 45 px box with a centred
// row of a 20 px accent icon, 6 px and an 18 semibold accent text.
#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class AccentRow {
public:
    static constexpr int kHeight = 45;
    static QWidget* build(TKD::UiContext& ctx, const QString& icon, const QString& text);
};

} // namespace Tallik::Login
