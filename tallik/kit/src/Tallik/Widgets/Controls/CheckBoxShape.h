#pragma once
// Tallik::Widgets::CheckBoxShape: the check box drawings: round (20 x 20) and square (16 x 16).
namespace Tallik::Widgets {

enum class CheckBoxShape { round, squire };

} // namespace Tallik::Widgets
