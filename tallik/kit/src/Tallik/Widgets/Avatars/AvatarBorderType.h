#pragma once
// Tallik::Widgets::AvatarBorderType: the ring kinds of an avatar tile. single: a 1.5 px ring on
// a service user's tile of the asked size; dual: the tile grows by 3 px each way, a service user
// getting a 1.5 px ring over a 3 px white frame, others the picture inset by 1.5 px.
namespace Tallik::Widgets {

enum class AvatarBorderType { none, single, dual };

} // namespace Tallik::Widgets
