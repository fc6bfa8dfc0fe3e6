#include "TKL/MessageEditor/MessageEditorStyle.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace TKL::MessageEditor {

int MessageEditorStyle::maxLines(const QWidget& context) const
{
    const QWidget* window = context.window();
    return maxLinesFor(window ? window->height() : context.height());
}

int MessageEditorStyle::maxLinesFor(int windowHeight)
{
    // std::round rounds halves away from zero.
    const double lines = std::round((windowHeight - 500) / 50.0);
    return static_cast<int>(std::clamp(lines, 2.0, 15.0));
}

} // namespace TKL::MessageEditor
