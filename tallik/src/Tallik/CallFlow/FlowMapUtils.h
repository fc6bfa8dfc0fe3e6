#pragma once
// Tallik::CallFlow::FlowMapUtils: the maps pieces of a directions option: the static-map picture URL
// of an address (its key never logged: request logs mask "key="), the maps web page of an address,
// the picture-cache name of a map URL (a hash, so no key lands in a file name) and the stored map:
// the picture downloaded, written to a new file of the data folder's tmp (created exclusively),
// uploaded as user content and the file removed again, whatever the outcome.
#include <QByteArray>
#include <QString>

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
