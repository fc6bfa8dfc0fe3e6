/*
 * Draws one background choice and reports a click on it through the action it was given. The
 * constructor loads the picture and sets the first lit state; later the owner changes that state
 * through setCurrent, and paintEvent combines it with the pointer's position. A user picture can
 * also be removed here: the tile deletes the file and, if it was in use, switches the shared
 * MediaDevices to "blur", but doesn't remove itself.
 */
#include "Tallik/Settings/VirtualBackgroundTile.h"

#include "TKD/UiContext.h"
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

// A title sits on a dark band along the thumbnail's foot, clear of the picture's middle.
constexpr int kTitleBand = 22;

} // namespace

VirtualBackgroundTile::VirtualBackgroundTile(TKD::UiContext& ctx, BackgroundImage image, MediaDevices& ms,
                                             Action action, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_image(std::move(image)), m_ms(ms), m_action(std::move(action))
{
    const bool adds = m_image.onTap == BackgroundImage::Tap::addFile;
    setObjectName(adds ? "vbAddTile" : (m_image.builtIn ? "vbTile" : "vbUserTile"));
    setProperty("effect", m_image.effect);
    // The border is added outside the thumbnail: 90 + 2 * 3 by 60 + 2 * 3 gives a widget of 96 x
    // 66.
    setFixedSize(kWidth + 2 * kBorder, kHeight + 2 * kBorder);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Built-in pictures come from the asset store at 92 x 62; user pictures are loaded from disk
    // at full size and scaled when painted. A file that can't be loaded gives a null pixmap, and
    // the tile stays white.
    m_picture = m_image.builtIn ? Style::AssetStore::of(ctx).pixmap(m_image.imagePath, QSize(kWidth + 2, kHeight + 2))
                                : QPixmap(m_image.imagePath);
    setCurrent(!adds && m_image.effect == m_ms.currentEffect());
    if (!m_image.builtIn) {
        QPointer<VirtualBackgroundTile> self(this);
        const QString path = m_image.imagePath;
        auto* close = new TapBox(new AssetIcon(ctx, "assets/img/close.svg", {kCloseSize, kCloseSize}), [self, path] {
            if (self) self->removeFile(path);
        });
        close->setObjectName("vbRemove");
        close->setParent(this);
        // Puts the mark in the top right corner: x is 96 - 18 - 5 = 73 and y is 5.
        close->setGeometry(width() - kCloseSize - kCloseInset, kCloseInset, kCloseSize, kCloseSize);
    }
}

void VirtualBackgroundTile::setCurrent(bool current)
{
    m_current = current;
    setProperty("current", current);
    update();
}

void VirtualBackgroundTile::removeFile(const QString& path)
{
    QFile f(path);
    // If the file can't be deleted, the current effect is left as it is, since its picture still
    // exists.
    if (!f.remove()) {
        m_ctx.log.warning("Virtual background error while deleting file " + f.errorString());
        return;
    }
    // The file names are compared whole: a.png is not the effect a.jpg, nor is none.png "none".
    if (QFileInfo(path).fileName() == QFileInfo(m_ms.currentEffect()).fileName()) m_ms.selectEffect("blur");
}

// Paints from back to front: the whole tile in the border colour, then white, the picture and the
// title band, all clipped to the rounded inner area, so only a 3-pixel rim of the first colour
// remains.
void VirtualBackgroundTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A tile made under a resting pointer may keep a stale under-mouse flag after the layout moves
    // it away: the pointer must really be over it.
    const bool hovered = underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(m_current || hovered ? KitColors::accent : KitColors::lineGrey));
    p.drawRoundedRect(rect(), 8, 8);
    const QRectF inner = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder);
    QPainterPath clip;
    clip.addRoundedRect(inner, 6, 6);
    p.setClipPath(clip);
    p.fillRect(inner, Qt::white);
    if (!m_picture.isNull()) {
        // Cover-fit into 92 x 62, centred.
        const QSize cover = m_picture.size().scaled(QSize(kWidth + 2, kHeight + 2), Qt::KeepAspectRatioByExpanding);
        // A 400 x 300 picture scales to 92 x 69 and is placed at (2, -1.5), around the inner
        // centre (48, 33); the clip cuts off what reaches past the 90 x 60 area.
        const QRectF target(inner.center().x() - cover.width() / 2.0, inner.center().y() - cover.height() / 2.0,
                            cover.width(), cover.height());
        p.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    }
    if (m_image.title) {
        // With the inner area ending at y = 63, the band covers y 41 to 63 over the full inner
        // width.
        const QRectF band(inner.left(), inner.bottom() - kTitleBand, inner.width(), kTitleBand);
        p.fillRect(band, QColor(0, 0, 0, 150));
        p.setPen(QColor::fromRgba(KitColors::white));
        p.setFont(KitFont::semibold(13));
        p.drawText(band, Qt::AlignCenter, *m_image.title);
    }
}

// paintEvent works out the hover state itself, so entering and leaving only need to ask for a
// repaint.
void VirtualBackgroundTile::enterEvent(QEnterEvent*)
{
    update();
}

void VirtualBackgroundTile::leaveEvent(QEvent*)
{
    update();
}

// The pick happens on release, and only inside the tile, so dragging off before letting go cancels
// it.
void VirtualBackgroundTile::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()) || !m_action) return;
    m_ctx.log.debug("Vb effect chosen = " + m_image.effect + " title = " + m_image.title.value_or(QString()));
    auto action = m_action; // the selector may rebuild and delete this tile
    // The action takes its argument by reference, so it gets a local copy that stays valid even if
    // this tile is deleted during the call.
    const QString effect = m_image.effect;
    action(effect);
}

} // namespace Tallik::Settings
