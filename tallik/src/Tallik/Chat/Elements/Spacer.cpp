/*
 * Sizes an empty box that takes the offered width, if above its minimum, only as a direct child of
 * a Row.
 */
#include "Tallik/Chat/Elements/Spacer.h"

#include "Tallik/Chat/Elements/Row.h"

#include <algorithm>

namespace Tallik::Chat::Elements {

QSizeF Spacer::layout(double width)
{
    const bool inRow = dynamic_cast<const Row*>(parent()) != nullptr;
    const QSizeF s(inRow ? std::max(width, m_minWidth) : m_minWidth, m_height);
    setSize(s);
    return s;
}

} // namespace Tallik::Chat::Elements
