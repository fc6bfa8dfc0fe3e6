#pragma once
// Tallik::Widgets::AvatarType: what a placeholder tile stands for; Group picks the group icon.
namespace Tallik::Widgets {

enum class AvatarType { Tallik, Phone, Group };

} // namespace Tallik::Widgets
