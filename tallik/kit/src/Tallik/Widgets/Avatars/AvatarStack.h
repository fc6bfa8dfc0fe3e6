#pragma once
// Tallik::Widgets::AvatarStack: a tile with a badge control whose bottom-right corner sits the
// overhang beyond the tile's; the container grows to hold the badge (widgets clip their
// children), the tile staying at its top-left.
#include <QWidget>

namespace Tallik::Widgets {

class AvatarStack : public QWidget {
public:
    AvatarStack(QWidget* tile, QWidget* badge, int overhang, QWidget* parent = nullptr);

    QWidget* tile() const { return m_tile; }
    QWidget* badge() const { return m_badge; }

private:
    QWidget* m_tile;
    QWidget* m_badge;
};

} // namespace Tallik::Widgets
