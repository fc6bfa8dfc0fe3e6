#pragma once
// Tallik::Widgets::AvatarClipTarget: an avatar tile that a composing container (a grid) cuts to
// extra shapes, given in the tile's own coordinates; the tile applies them when it paints.
#include <QList>
#include <QPainterPath>

namespace Tallik::Widgets {

class AvatarClipTarget {
public:
    virtual ~AvatarClipTarget() = default;
    void addClip(const QPainterPath& shape) { m_clips.append(shape); }
    const QList<QPainterPath>& clips() const { return m_clips; }

private:
    QList<QPainterPath> m_clips;
};

} // namespace Tallik::Widgets
