#pragma once
// Tallik::Privacy::RadioOption: one choosable option of a policy page: the title (regular 16,
// taking the free width) and the radio box in a row; when given, 16 under it the description in
// grey. The whole option is one button that runs the tap action, as does the radio box.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::Privacy::RadioOption {

QWidget* build(const QString& title, bool selected, std::function<void()> onTap,
               const std::optional<QString>& description);

} // namespace Tallik::Privacy::RadioOption
