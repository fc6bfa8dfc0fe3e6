#pragma once
// Tallik::Chat::Messages::AvatarElement: a user's avatar in a history row: the initials of the
// name on a tile of the user's colour, or the kit's default picture when there is no name.
#include "Tallik/Chat/Messages/PaintElement.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Messages {

class AvatarElement {
public:
    // name empty: the default avatar picture.
    static std::unique_ptr<PaintElement> make(TKD::UiContext& ctx, const QString& name, uint64_t uid, double size,
                                              double radius);
};

} // namespace Tallik::Chat::Messages
