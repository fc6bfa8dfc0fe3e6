#pragma once
// Tallik::Pnv::BoxContent: a box whose one child the controls swap on each redraw.
#include <QString>
#include <QWidget>

#include <functional>

namespace Tallik::Pnv::BoxContent {

// A box with an empty vertical layout; fixed to height when it is not negative.
QWidget* make(const char* name, int height = -1);
// Replaces what box holds by content (none: empty), placed with align.
void set(QWidget* box, QWidget* content, Qt::Alignment align = Qt::AlignCenter);
// Replaces what box holds by build's content only when key differs from the one it was last
// built for: a redraw that would show the same keeps the widgets (a press on a button under way).
// true when it built.
bool setFor(QWidget* box, const QString& key, const std::function<QWidget*()>& build,
            Qt::Alignment align = Qt::AlignCenter);

} // namespace Tallik::Pnv::BoxContent
