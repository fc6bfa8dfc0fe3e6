#pragma once
// Tallik::CallFlow::FlowMenuUtils: the option rules of the call-flow editor: the type of a stored
// option, the content of a new option of a type, an option's automatic name, a flow's menu by key
// and the test number of a flow; and the maps pieces of a directions option: the static-map
// picture URL of an address (its key never logged: request logs mask "key="), the maps web page of
// an address, the picture-cache name of a map URL (a hash, so no key lands in a file name) and the
// stored map: the picture downloaded, written to a new file of the data folder's tmp (created
// exclusively), uploaded as user content and the file removed again, whatever the outcome.
// Stateless.
#include "Tallik/CallFlow/FlowMenuOptionType.h"
#include "Tallik/CallFlow/FlowNames.h"
#include "TKL/Ivr/IvrWidget.h"

#include <QByteArray>
#include <QString>

class QWidget;

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

// One number picked on the dial list.
struct FlowDialPick {
    QString e164;
    uint64_t userId = 0;
};

class FlowMenuUtils {
public:
    static constexpr int kRingTimeout = 15;

    static FlowMenuOptionType extType(const TKL::Ivr::IvrExtension& option);
    // The option the editor gets when a person changes an option's type.
    static TKL::Ivr::IvrExtension applyOptionTypeToExtension(const TKL::Ivr::IvrExtension& option, int64_t flowId,
                                                             FlowMenuOptionType type);

    // New options as the menu panel makes them from a chooser's result.
    static TKL::Ivr::IvrExtension goToMenu(const QString& menuKey);
    static TKL::Ivr::IvrExtension goToFlow(int64_t flowId);
    // One number per pick, in the order picked.
    static TKL::Ivr::IvrExtension dialList(const std::vector<FlowDialPick>& picks);
    static TKL::Ivr::IvrExtension playMessage(const TKL::Ivr::IvrPrompt& prompt, const QString& menuKey);
    static TKL::Ivr::IvrExtension directions(const TKL::Ivr::IvrDirectionsExtension& directions);
    static TKL::Ivr::IvrExtension companyDirectory(int64_t groupId);
    static TKL::Ivr::IvrExtension meeting(int64_t userId);
    static TKL::Ivr::IvrExtension recordVoicemail(int64_t flowId);
    static TKL::Ivr::IvrExtension charge(int64_t flowId);

    static QString autoExtensionName(const TKL::Ivr::IvrExtension& option, const TKL::Ivr::IvrWidget& flow,
                                     const FlowNames& names);
    static const TKL::Ivr::IvrConfig* getMenuForKey(const TKL::Ivr::IvrWidget& flow, const QString& key);
    static QString getTestFlowPhoneNumber(int64_t flowId);

    // Maps of a directions option.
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
