/*
 * Answers the drawing delegates' questions from ProfilePicture's constants and the owning control,
 * and paints through its static functions into the control's current picture box. The control is
 * held by reference, so it must outlive the delegate.
 */
#include "Tallik/Login/BaseStateDelegate.h"

#include "Tallik/Login/ProfilePicture.h"

#include <QPainter>

namespace Tallik::Login {

double BaseStateDelegate::width() const
{
    return ProfilePicture::kSize;
}

double BaseStateDelegate::borderRadius() const
{
    return ProfilePicture::kRadius;
}

QPointF BaseStateDelegate::alignment() const
{
    return {ProfilePicture::kAlignX, ProfilePicture::kAlignY};
}

QString BaseStateDelegate::defaultPicture() const
{
    return ProfilePicture::kDefaultPicture;
}

bool BaseStateDelegate::hasBadgeBuilder() const
{
    return static_cast<bool>(m_state.badgeBuilder());
}

TKD::UiContext& BaseStateDelegate::context() const
{
    return m_state.context();
}

std::optional<QPen> BaseStateDelegate::resolveBorder() const
{
    // A Qt pen of width 0 still draws a one-pixel line, so no border has to mean no pen.
    if (borderWidth() <= 0) return std::nullopt;
    return QPen(Qt::black, borderWidth());
}

void BaseStateDelegate::buildPicture(QPainter& p, const QImage& image) const
{
    ProfilePicture::paintPicture(p, image, m_state.pictureRect());
}

void BaseStateDelegate::buildDefaultPicture(QPainter& p) const
{
    ProfilePicture::paintDefault(context(), p, m_state.pictureRect());
}

void BaseStateDelegate::rebuild(const std::function<void()>& action) const
{
    // The action runs even while the control is hidden, and before update(), so the repaint sees
    // its result.
    action();
    if (m_state.isVisible()) m_state.update();
}

} // namespace Tallik::Login
