#pragma once
// Tallik::CallFlow::FlowMapUtils: the maps pieces of a directions option: the static-map picture URL
// of an address (its key never logged: request logs mask "key="), the maps web page of an address,
// the picture-cache name of a map URL (a hash, so no key lands in a file name) and the stored map:
// the picture downloaded, written to a new file of the data folder's tmp (created exclusively),
// uploaded as user content and the file removed again, whatever the outcome.
#include <QByteArray>
#include <QString>

class QWidget;

#include <cstdint>
#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMapUtils {
public:
    static constexpr int kDefaultZoom = 12;
    static constexpr int kLowestZoom = 1;
    static constexpr int kHighestZoom = 19;
    static constexpr int32_t kMapResource = 12;

    static int validZoom(std::optional<int64_t> zoom);
    static QString googleMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom);
    static QString nativeMapUrl(TKD::UiContext& ctx, const QString& address);
    static void openNativeMap(TKD::UiContext& ctx, const QString& address);
    static QString cacheName(const QString& url);

    // The live map of address at zoom (a rounded picture, width x height, cropped to fill); while
    // it loads, the previous zoom's picture (else the world map) under a loading ring.
    static QWidget* googleMapWidget(TKD::UiContext& ctx, const QString& address, int height, int width,
                                    std::optional<int64_t> zoom, std::optional<int64_t> previousZoom = std::nullopt);
    // The stored map picture at url; the world map under a loading ring while it loads.
    static QWidget* storedMapWidget(TKD::UiContext& ctx, int height, const QString& url, int width);
    // The world map picture, rounded.
    static QWidget* worldMapWidget(TKD::UiContext& ctx, int height, int width);

    using Stored = std::function<void(const std::optional<QString>& url)>;
    // The new file under the data folder's tmp holding bytes; none when it cannot be made.
    static std::optional<QString> writeTempPicture(TKD::UiContext& ctx, const QByteArray& bytes);
    // Uploads bytes as the map picture; done gets the stored picture's URL, or none on failure.
    static void storeMapPicture(TKD::UiContext& ctx, const QByteArray& bytes, Stored done);
    // Downloads the static map of address, then stores it; "Map creation failed" on a failure.
    static void storedMapImageUrl(TKD::UiContext& ctx, const QString& address, std::optional<int64_t> zoom,
                                  Stored done);
};

} // namespace Tallik::CallFlow
