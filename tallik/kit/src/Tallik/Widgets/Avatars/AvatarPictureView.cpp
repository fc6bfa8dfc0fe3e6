/*
 * Wraps both painters handed to the base view in AvatarPaint::clipped, so the placeholder and the
 * picture get the same cuts. The shapes are read at each paint, which lets a container add them
 * after construction.
 */
#include "Tallik/Widgets/Avatars/AvatarPictureView.h"

#include "Tallik/Widgets/Avatars/AvatarPaint.h"

#include <QPainter>

namespace Tallik::Widgets {

// NICView is constructed before the AvatarClipTarget part, so the lambdas may run only after both:
// clips() reads a member of the later base.
AvatarPictureView::AvatarPictureView(TKD::UiContext& ctx, const QString& url, QSizeF size, Placeholder placeholder,
                                     Shape shape, QWidget* parent)
    : NICView(
          ctx, url, size.width(), size.height(),
          [this, placeholder = std::move(placeholder)](QPainter& p, const QRectF& rect, const QString&) {
              p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
              AvatarPaint::clipped(p, rect, clips(), [&](QPainter& q) { placeholder(q, rect); });
          },
          [this, shape = std::move(shape)](QPainter& p, const QImage& image, bool needScale, const QRectF& rect,
                                           double opacity) {
              p.setRenderHint(QPainter::Antialiasing);
              AvatarPaint::clipped(p, rect, clips(), [&](QPainter& q) { shape(q, image, needScale, rect, opacity); });
          },
          parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace Tallik::Widgets
