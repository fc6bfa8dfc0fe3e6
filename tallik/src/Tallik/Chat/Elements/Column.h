#pragma once
// Tallik::Chat::Elements::Column: children top to bottom, each laid out at the content width,
// aligned across by crossAlign (stretch lays each out again at the widest child's width, or the
// whole width when filling). Flexible children have no space to share (rows grow downwards)
// and take their own height.
#include "Tallik/Chat/Elements/FlexBox.h"

namespace Tallik::Chat::Elements {

class Column : public FlexBox {
public:
    using FlexBox::FlexBox;

protected:
    QSizeF layoutContent(double contentWidth) override;
};

} // namespace Tallik::Chat::Elements
