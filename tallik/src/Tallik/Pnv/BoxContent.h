#pragma once
// Tallik::Pnv::BoxContent: a box whose one child the controls swap on each redraw.
#include <QWidget>

namespace Tallik::Pnv::BoxContent {

// A box with an empty vertical layout; fixed to height when it is not negative.
QWidget* make(const char* name, int height = -1);
// Replaces what box holds by content (none: empty), placed with align.
void set(QWidget* box, QWidget* content, Qt::Alignment align = Qt::AlignCenter);

} // namespace Tallik::Pnv::BoxContent
