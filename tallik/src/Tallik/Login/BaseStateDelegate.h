#pragma once
// Tallik::Login::BaseStateDelegate: the base of the profile picture's drawing delegates, one per
// kind of source. Reads the picture's fixed properties and its badge builder from the owning
// control, and draws the picture or the default picture in the control's picture box. GUI thread.
#include <QPen>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class ProfilePicture;

class BaseStateDelegate {
public:
    enum class Shape { rectangle, circle };

    explicit BaseStateDelegate(ProfilePicture& state) : m_state(state) {}
    virtual ~BaseStateDelegate() = default;
    BaseStateDelegate(const BaseStateDelegate&) = delete;
    BaseStateDelegate& operator=(const BaseStateDelegate&) = delete;

    double width() const;
    Shape shape() const { return Shape::rectangle; }
    double borderRadius() const;
    double borderWidth() const { return 0; }
    QPointF alignment() const;
    QString defaultPicture() const;
    std::optional<QString> sourceTag() const { return std::nullopt; }
    bool hasBadgeBuilder() const;
    TKD::UiContext& context() const;

    // The same radius on all four corners.
    double resolveBorderRadius() const { return borderRadius(); }
    // No pen while the border width is 0.
    std::optional<QPen> resolveBorder() const;

    // The image covering the picture box at the focus, corners rounded; the badge stays over it.
    void buildPicture(QPainter& p, const QImage& image) const;
    // Light grey with the contact picture at half size; the badge stays over it.
    void buildDefaultPicture(QPainter& p) const;
    // Runs action and redraws the control while it is on screen.
    void rebuild(const std::function<void()>& action) const;

    virtual void build(QPainter& p) = 0;

protected:
    ProfilePicture& m_state;
};

} // namespace Tallik::Login
