#pragma once
// Tallik::Chat::Elements::Row: children left to right. Children without flex are laid out first,
// each at the width still left; the flexible ones share what remains by their factors (a row with
// one takes the whole width). The height is the tallest child's; crossAlign places them vertically
// (stretch as start: children keep their heights).
#include "Tallik/Chat/Elements/FlexBox.h"

namespace Tallik::Chat::Elements {

class Row : public FlexBox {
public:
    using FlexBox::FlexBox;

protected:
    QSizeF layoutContent(double contentWidth) override;
};

} // namespace Tallik::Chat::Elements
