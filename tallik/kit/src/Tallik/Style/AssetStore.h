#pragma once
// Tallik::Style::AssetStore: one window's access to the UI assets, the folder <exe dir>/data/assets
// beside the UI module (img/, img/flags/, fonts/). Pictures are named as the screens address
// them, "assets/img/<name>"; SVG files are parsed once, and each drawn size, pixel ratio and
// tint is kept as a pixmap. A tint replaces every colour of the picture by the tint, keeping
// its coverage; without one the picture keeps its own colours. The context's single; making it
// registers the fonts (once per process). Thread: the GUI thread only.
#include <QColor>
#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace TKD {
class UiContext;
}

namespace Tallik::Style {

class AssetStore {
public:
    explicit AssetStore(TKD::UiContext& ctx);
    ~AssetStore();
    static AssetStore& of(TKD::UiContext& ctx);

    // The folder of the executable that the native core reports, else the process's own.
    static QString folderBeside(const QString& exeDir);

    const QString& root() const { return m_root; }
    bool fontsRegistered() const { return m_fonts; }

    // The file of a name ("assets/img/plus.svg" or "img/plus.svg"); empty when the name leaves
    // the folder (absolute, "..", backslash, NUL).
    QString pathOf(const QString& name) const;
    // "assets/img/flags/<iso>.svg" with the code in lower case.
    static QString flagName(const QString& iso);

    // The parsed SVG of a name, null when the file is missing or is not valid SVG.
    QSvgRenderer* renderer(const QString& name);
    // The size the file declares (an SVG's view box, a raster's pixels); empty when unreadable.
    QSize naturalSize(const QString& name);

    // The picture stretched to size (logical pixels) at the pixel ratio, tinted when asked;
    // a null pixmap when the file cannot be read.
    QPixmap pixmap(const QString& name, QSize size, std::optional<QColor> tint = std::nullopt, qreal dpr = 1.0);
    // The same drawn into a painter at a rectangle (at the painter's device pixel ratio).
    void paint(QPainter& painter, const QRectF& rect, const QString& name, std::optional<QColor> tint = std::nullopt);

    int cachedPixmaps() const { return m_pixmaps.count(); }

private:
    QImage draw(const QString& name, QSize pixels);

    TKD::UiContext& m_ctx;
    QString m_root;
    bool m_fonts = false;
    QHash<QString, std::shared_ptr<QSvgRenderer>> m_renderers;
    QCache<QString, QPixmap> m_pixmaps;
};

} // namespace Tallik::Style
