#include "Tallik/CallFlow/FlowMenuUtils.h"

#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/UiContext.h"
#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/TSRDownloadFile.h"
#include "TKD/Nic/NICView.h"
#include "TallikRest/HttpUtils.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>

namespace Tallik::CallFlow {

namespace {

constexpr double kRadius = 8;

void clipRounded(QPainter& p, const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    p.setClipPath(path);
}

void paintRing(QPainter& p, const QRectF& rect);

// The world map cropped to fill rect, rounded; with ring, a loading ring a third of its height.
void paintWorld(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, bool ring)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    clipRounded(p, rect);
    const QPixmap world = Style::AssetStore::of(ctx).pixmap("assets/img/world_map.png", QSize(400, 240));
    if (!world.isNull()) {
        const QSizeF scaled = QSizeF(world.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(rect.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), world,
                     QRectF(world.rect()));
    }
    p.restore();
    if (ring) paintRing(p, rect);
}

// The loading ring centred on rect, a third of its height.
void paintRing(QPainter& p, const QRectF& rect)
{
    const double d = rect.height() / 3;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(Widgets::KitColors::accent), 2));
    p.drawArc(QRectF(rect.center() - QPointF(d / 2, d / 2), QSizeF(d, d)), 90 * 16, -270 * 16);
    p.restore();
}

void paintRounded(QPainter& p, const QImage& image, bool needScale, const QRectF& rect, double opacity)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    clipRounded(p, rect);
    TKD::Nic::NICView::createImageWidget(p, image, needScale, rect, opacity);
    p.restore();
}

QWidget* picture(TKD::UiContext& ctx, const QString& url, int height, int width, bool placeholderWorld)
{
    TKD::UiContext* c = &ctx;
    auto* view = new TKD::Nic::NICView(
        ctx, url, width, height,
        [c, placeholderWorld](QPainter& p, const QRectF& rect, const QString&) {
            // Without the world map the picture below (the previous zoom's) shows under the ring.
            if (placeholderWorld)
                paintWorld(*c, p, rect, true);
            else
                paintRing(p, rect);
        },
        paintRounded);
    view->setFixedSize(width, height);
    return view;
}

} // namespace

QWidget* FlowMenuUtils::googleMapWidget(TKD::UiContext& ctx, const QString& address, int height, int width,
                                       std::optional<int64_t> zoom, std::optional<int64_t> previousZoom)
{
    auto* box = new QWidget;
    box->setObjectName("flow.map");
    box->setFixedSize(width, height);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    if (previousZoom && validZoom(previousZoom) != validZoom(zoom))
        grid->addWidget(picture(ctx, googleMapImageUrl(ctx, address, previousZoom), height, width, true), 0, 0);
    auto* shown = picture(ctx, googleMapImageUrl(ctx, address, zoom), height, width, !previousZoom);
    shown->setObjectName("flow.map.picture");
    grid->addWidget(shown, 0, 0);
    return box;
}

QWidget* FlowMenuUtils::storedMapWidget(TKD::UiContext& ctx, int height, const QString& url, int width)
{
    QWidget* view = picture(ctx, url, height, width, true);
    view->setObjectName("flow.map.stored");
    return view;
}

namespace {
class WorldMap : public QWidget {
public:
    WorldMap(TKD::UiContext& ctx, int height, int width) : m_ctx(ctx) { setFixedSize(width, height); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintWorld(m_ctx, p, QRectF(rect()), false);
    }

private:
    TKD::UiContext& m_ctx;
};
} // namespace

QWidget* FlowMenuUtils::worldMapWidget(TKD::UiContext& ctx, int height, int width)
{
    auto* w = new WorldMap(ctx, height, width);
    w->setObjectName("flow.map.world");
    return w;
}

int FlowMenuUtils::validZoom(std::optional<int64_t> zoom)
{
    if (!zoom) return kDefaultZoom;
    return int(std::clamp<int64_t>(*zoom, kLowestZoom, kHighestZoom));
}

QString FlowMenuUtils::googleMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom)
{
    // A URI component: a space is "%20".
    const QString e = QString::fromLatin1(QUrl::toPercentEncoding(address));
    const QString base =
        TallikRest::HttpUtils::appendPathToUrl(ctx.setting(TKL::Ivr::GoogleMaps::kHostSetting), "/maps/api/staticmap");
    return base + "?center=" + e + "&markers=color:red|" + e + "&zoom=" + QString::number(validZoom(zoom)) +
           "&size=800x480&key=" + TKL::Ivr::GoogleMaps::key(ctx);
}

QString FlowMenuUtils::nativeMapUrl(TKD::UiContext& ctx, const QString& address)
{
    // A query component: a space is "+".
    const QString q = TallikRest::HttpUtils::encodeComponent(address);
    return TallikRest::HttpUtils::appendPathToUrl(ctx.setting(TKL::Ivr::GoogleMaps::kHostSetting), "/") + "?q=" + q;
}

void FlowMenuUtils::openNativeMap(TKD::UiContext& ctx, const QString& address)
{
    ctx.tkd.openUrl(nativeMapUrl(ctx, address));
}

QString FlowMenuUtils::cacheName(const QString& url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex()) + ".png";
}

std::optional<QString> FlowMenuUtils::writeTempPicture(TKD::UiContext& ctx, const QByteArray& bytes)
{
    const QString dir = ctx.tkd.tmpDir();
    if (!QDir().mkpath(dir)) return std::nullopt;
    QFile file(dir + '/' + ctx.tkd.genUUID() + ".png");
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
    if (file.write(bytes) != bytes.size()) {
        file.remove();
        return std::nullopt;
    }
    file.close();
    return file.fileName();
}

void FlowMenuUtils::storeMapPicture(TKD::UiContext& ctx, const QByteArray& bytes, Stored done)
{
    const std::optional<QString> path = writeTempPicture(ctx, bytes);
    if (!path) return done(std::nullopt);
    auto uploader = TKD::Rest::TkdRESTFileUploader::create(ctx);
    // The request keeps itself in the window's registry until it ends.
    uploader->start(*path, kMapResource,
                    [path = *path, done](const std::optional<TKD::Rest::TkdRESTError>& error,
                                         const std::optional<QString>& url) {
                        QFile::remove(path);
                        done(!error && url && !url->isEmpty() ? url : std::nullopt);
                    });
}

void FlowMenuUtils::storedMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom,
                                     Stored done)
{
    Widgets::TallikProgressDialog::Options options;
    options.caption = "Preparing your map";
    Widgets::TallikProgressDialog::show(ctx, options);
    auto failed = [&ctx, done] {
        Widgets::TallikProgressDialog::hide(ctx);
        Widgets::TallikWarningDialog::show(ctx, "Please try again or contact customer support.", "Map creation failed",
                                           {"Ok", [done] { done(std::nullopt); }, {}});
    };
    auto request = std::make_shared<TKL::TSRDownloadFile>(ctx, googleMapImageUrl(ctx, address, zoom));
    request->start(
        [&ctx, done, failed](TKL::TallikServerRequest& r) {
            const auto* bytes = std::any_cast<QByteArray>(&r.result());
            const QByteArray picture = bytes ? *bytes : QByteArray();
            r.dispose();
            if (picture.isEmpty()) return failed();
            storeMapPicture(ctx, picture, [&ctx, done, failed](const std::optional<QString>& url) {
                if (!url) return failed();
                Widgets::TallikProgressDialog::hide(ctx);
                done(url);
            });
        },
        [failed](TKL::TallikServerRequest& r, const TKL::TSRError&) {
            r.dispose();
            failed();
        });
}

} // namespace Tallik::CallFlow
