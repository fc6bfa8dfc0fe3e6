#pragma once
// Tallik::VisualIvr::PathClipperView: the clip of one wave of the audio waves: the path it holds,
// or, without one, the ellipse that fills the box. Value type.
#include <QPainterPath>
#include <QSizeF>

#include <optional>

namespace Tallik::VisualIvr {

class PathClipperView {
public:
    explicit PathClipperView(std::optional<QPainterPath> path = std::nullopt) : m_path(std::move(path)) {}

    // The held path; without one a closed ellipse of size.
    QPainterPath getClip(const QSizeF& size) const;
    bool hasPath() const { return m_path.has_value(); }

private:
    std::optional<QPainterPath> m_path;
};

} // namespace Tallik::VisualIvr
