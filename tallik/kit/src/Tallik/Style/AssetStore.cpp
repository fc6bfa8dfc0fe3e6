#include "Tallik/Style/AssetStore.h"

#include "TKD/Tkd.h"
#include "TKD/UiContext.h"
#include "Tallik/Style/Fonts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Tallik::Style {

namespace {

// Pixmaps kept per window, by their size in bytes.
constexpr int kCacheBytes = 48 * 1024 * 1024;

QString exeDirOf(TKD::UiContext& ctx)
{
    try {
        return TKD::Tkd::str(ctx.main.exeDir());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

AssetStore::AssetStore(TKD::UiContext& ctx) : m_ctx(ctx), m_root(folderBeside(exeDirOf(ctx)))
{
    m_pixmaps.setMaxCost(kCacheBytes);
    m_fonts = Fonts::registerOnce(m_root);
    if (!m_fonts) m_ctx.log.error("UI fonts not found in [" + m_root + "/fonts]");
}

AssetStore::~AssetStore() = default;

AssetStore& AssetStore::of(TKD::UiContext& ctx)
{
    return ctx.single<AssetStore>();
}

QString AssetStore::folderBeside(const QString& exeDir)
{
    const QString dir = exeDir.isEmpty() ? QCoreApplication::applicationDirPath() : exeDir;
    return dir + "/data/assets";
}

QString AssetStore::pathOf(const QString& name) const
{
    QString rel = name;
    if (rel.startsWith(QLatin1String("assets/"))) rel = rel.mid(7);
    if (rel.isEmpty() || rel.startsWith('/') || rel.contains('\\') || rel.contains(QChar(0))) return {};
    for (const QString& part : rel.split('/'))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String(".")) return {};
    return m_root + "/" + rel;
}

QString AssetStore::flagName(const QString& iso)
{
    return "assets/img/flags/" + iso.toLower() + ".svg";
}

QSvgRenderer* AssetStore::renderer(const QString& name)
{
    auto it = m_renderers.find(name);
    if (it == m_renderers.end()) {
        std::shared_ptr<QSvgRenderer> r;
        const QString path = pathOf(name);
        if (!path.isEmpty() && path.endsWith(QLatin1String(".svg")) && QFileInfo::exists(path)) {
            r = std::make_shared<QSvgRenderer>(path);
            if (!r->isValid()) r.reset();
        }
        if (!r) m_ctx.log.warning("UI asset [" + name + "] not found or not valid");
        it = m_renderers.insert(name, r);
    }
    return it->get();
}

QSize AssetStore::naturalSize(const QString& name)
{
    if (name.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer* r = renderer(name);
        return r ? r->defaultSize() : QSize();
    }
    const QString path = pathOf(name);
    return path.isEmpty() ? QSize() : QImageReader(path).size();
}

QImage AssetStore::draw(const QString& name, QSize pixels)
{
    if (name.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer* r = renderer(name);
        if (!r) return {};
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        r->render(&p, QRectF(0, 0, pixels.width(), pixels.height()));
        return image;
    }
    const QString path = pathOf(name);
    QImage image = path.isEmpty() ? QImage() : QImage(path);
    if (image.isNull()) {
        m_ctx.log.warning("UI asset [" + name + "] not found or not valid");
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap AssetStore::pixmap(const QString& name, QSize size, std::optional<QColor> tint, qreal dpr)
{
    if (size.isEmpty() || dpr <= 0) return {};
    const QSize pixels(qMax(1, int(std::ceil(size.width() * dpr))), qMax(1, int(std::ceil(size.height() * dpr))));
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(name)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(tint ? QString::number(tint->rgba(), 16) : QStringLiteral("-"));
    if (const QPixmap* hit = m_pixmaps.object(key)) {
        QPixmap p = *hit;
        p.setDevicePixelRatio(dpr);
        return p;
    }
    QImage image = draw(name, pixels);
    if (image.isNull()) return {};
    if (tint) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), *tint);
    }
    QPixmap pm = QPixmap::fromImage(std::move(image));
    pm.setDevicePixelRatio(dpr);
    m_pixmaps.insert(key, new QPixmap(pm), qMax<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4));
    return pm;
}

void AssetStore::paint(QPainter& painter, const QRectF& rect, const QString& name, std::optional<QColor> tint)
{
    // A widget rendered into a pixmap of a higher ratio paints on its own device (ratio 1) with
    // the scale in the device transform: the larger of the two is what reaches the pixels.
    const QTransform t = painter.deviceTransform();
    const qreal scale = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const qreal dpr = std::max({painter.device() ? painter.device()->devicePixelRatioF() : 1.0, scale, 1.0});
    const QSize size(qRound(rect.width()), qRound(rect.height()));
    const QPixmap pm = pixmap(name, size, tint, dpr);
    if (!pm.isNull()) painter.drawPixmap(rect, pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
}

} // namespace Tallik::Style
