/*
 * Builds map URLs from an address and turns a map into a stored picture. storedMapImageUrl runs
 * the whole chain: it downloads the static map, hands the bytes to storeMapPicture, which goes
 * through a temporary file and the uploader, and reports the resulting URL. The steps are
 * asynchronous and each passes on the done callback, so ctx must outlive them.
 */
#include "Tallik/CallFlow/FlowMapUtils.h"

#include "TKD/Rest/TkdRESTFileUploader.h"
#include "TKD/UiContext.h"
#include "TKL/Ivr/GoogleMaps.h"
#include "TKL/TSRDownloadFile.h"
#include "TallikRest/HttpUtils.h"
#include "Tallik/Widgets/TallikProgressDialog.h"
#include "Tallik/Widgets/TallikWarningDialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>

namespace Tallik::CallFlow {

// No zoom gives the default 12; others are brought into 1 to 19, so 0 becomes 1 and 25 becomes 19.
// The clamp runs on 64 bits, before the cast to int could cut a large value.
int FlowMapUtils::validZoom(std::optional<int64_t> zoom)
{
    if (!zoom) return kDefaultZoom;
    return int(std::clamp<int64_t>(*zoom, kLowestZoom, kHighestZoom));
}

QString FlowMapUtils::googleMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom)
{
    // A URI component: a space is "%20".
    const QString e = QString::fromLatin1(QUrl::toPercentEncoding(address));
    const QString base =
        TallikRest::HttpUtils::appendPathToUrl(ctx.setting(TKL::Ivr::GoogleMaps::kHostSetting), "/maps/api/staticmap");
    // The encoded address is used twice, as the centre and as the red marker. Encoding keeps its
    // own separators out of the query: "A & B" goes in as "A%20%26%20B".
    return base + "?center=" + e + "&markers=color:red|" + e + "&zoom=" + QString::number(validZoom(zoom)) +
           "&size=800x480&key=" + TKL::Ivr::GoogleMaps::key(ctx);
}

QString FlowMapUtils::nativeMapUrl(TKD::UiContext& ctx, const QString& address)
{
    // A query component: a space is "+".
    const QString q = TallikRest::HttpUtils::encodeComponent(address);
    return TallikRest::HttpUtils::appendPathToUrl(ctx.setting(TKL::Ivr::GoogleMaps::kHostSetting), "/") + "?q=" + q;
}

void FlowMapUtils::openNativeMap(TKD::UiContext& ctx, const QString& address)
{
    ctx.tkd.openUrl(nativeMapUrl(ctx, address));
}

QString FlowMapUtils::cacheName(const QString& url)
{
    // The same URL gives the same name, while another address or zoom gives another, as both are
    // part of the URL.
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex()) + ".png";
}

std::optional<QString> FlowMapUtils::writeTempPicture(TKD::UiContext& ctx, const QByteArray& bytes)
{
    const QString dir = ctx.tkd.tmpDir();
    if (!QDir().mkpath(dir)) return std::nullopt;
    QFile file(dir + '/' + ctx.tkd.genUUID() + ".png");
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return std::nullopt;
    if (file.write(bytes) != bytes.size()) {
        // A short write, as on a full disk, must not leave a broken picture behind.
        file.remove();
        return std::nullopt;
    }
    file.close();
    return file.fileName();
}

void FlowMapUtils::storeMapPicture(TKD::UiContext& ctx, const QByteArray& bytes, Stored done)
{
    const std::optional<QString> path = writeTempPicture(ctx, bytes);
    // Here done runs before this method returns; after a started upload it runs from the
    // uploader's callback.
    if (!path) return done(std::nullopt);
    auto uploader = TKD::Rest::TkdRESTFileUploader::create(ctx);
    // The request keeps itself in the window's registry until it ends.
    uploader->start(*path, kMapResource,
                    [path = *path, done](const std::optional<TKD::Rest::TkdRESTError>& error,
                                         const std::optional<QString>& url) {
                        // The uploader reads the file by its path, so it has to stay until this
                        // callback.
                        QFile::remove(path);
                        done(!error && url && !url->isEmpty() ? url : std::nullopt);
                    });
}

void FlowMapUtils::storedMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom,
                                     Stored done)
{
    Widgets::TallikProgressDialog::Options options;
    options.caption = "Preparing your map";
    Widgets::TallikProgressDialog::show(ctx, options);
    // Takes the progress dialog down before the warning goes up. The caller hears of the failure
    // only when Ok runs its handler.
    auto failed = [&ctx, done] {
        Widgets::TallikProgressDialog::hide(ctx);
        Widgets::TallikWarningDialog::show(ctx, "Please try again or contact customer support.", "Map creation failed",
                                           {"Ok", [done] { done(std::nullopt); }, {}});
    };
    auto request = std::make_shared<TKL::TSRDownloadFile>(ctx, googleMapImageUrl(ctx, address, zoom));
    request->start(
        [&ctx, done, failed](TKL::TallikServerRequest& r) {
            // The pointer form of any_cast gives null for a result of another type instead of
            // throwing; that then counts as an empty picture and fails.
            const auto* bytes = std::any_cast<QByteArray>(&r.result());
            const QByteArray picture = bytes ? *bytes : QByteArray();
            // The bytes are copied above, so nothing reads the request's result after dispose.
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
