#pragma once
// Tallik::Widgets::PlainTextPainter: plain text in one text look, wrapped up to a number of lines
// and optionally ended with an ellipsis: the painter behind the self-changing text controls, also
// for lists that paint such texts into their own painter.
#include "Tallik/Widgets/Text/TextLook.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

namespace Tallik::Widgets {

struct PlainTextPainter {
    QString text;
    TextLook look;
    std::optional<int> maxLines;
    bool ellipsis = false;

    // The size the text takes within width (unbounded when width < 0).
    QSizeF size(double width = -1) const;
    void paint(QPainter& p, const QRectF& rect) const;
};

} // namespace Tallik::Widgets
