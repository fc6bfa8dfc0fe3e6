#pragma once
// Tallik::Settings::VirtualBackgroundSelector: the virtual-background effects as tiles (None, Blur,
// the four built-in pictures, the user's own pictures from <var>/virtual_background, the add tile
// last) under the status line "VirtualBackground:" ("Installing" with its percentage and Cancel,
// or "Installation failed" with Retry, and under the line why when the program has no key to
// check a plug-in). An effect picked before the plug-in is installed starts
// its download and is applied once the loader reports it installed (state 4); the loader is asked
// every second until then. A pick lights its tile at once (and no other). The tiles
// (VirtualBackgroundTile) scroll in an area 130 high. It holds media settings of its own, without
// the audio test. Thread: UI thread.
#include "Tallik/Settings/BackgroundImage.h"
#include "Tallik/Settings/MediaDevices.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QStringList>

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileSystemWatcher;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

class QScrollArea;

namespace Tallik::Widgets {
class FlowLayout;
}

namespace Tallik::Settings {

class VirtualBackgroundSelector : public QWidget {
public:
    static constexpr int kLoaderMs = 1000;
    static constexpr int kInstalled = 4, kFailed = 5;
    // The tiles scroll in an area this high.
    static constexpr int kAreaHeight = 130;
    // The plug-in loader of the core; tests put theirs here.
    struct Loader {
        explicit Loader(TKD::UiContext& ctx);
        std::function<int()> state, progress;
        // True when the program has no key to check a plug-in package (every install fails).
        std::function<bool()> keyMissing;
        std::function<bool()> isLoading;
        std::function<void()> startLoad, cancelLoading;
        std::function<QString()> pluginsDir;
    };
    // Picks the pictures to add; none after a cancel. Tests put theirs here.
    using FilesPicker = std::function<void(std::function<void(QStringList)>)>;

    VirtualBackgroundSelector(TKD::UiContext& ctx, bool onDark, QWidget* parent = nullptr);
    ~VirtualBackgroundSelector() override;

    // The picture file types the user's folder offers.
    static const QStringList& imageExtensions();
    static bool isImage(const QString& path);
    // The text with its first letter in upper case.
    static QString capitalize(const QString& text);
    // A tile of path: kind "special", "default", "add_file" or none (a user picture).
    BackgroundImage backgroundImageCreator(const QString& path, const QString& kind = {}) const;
    bool checkPluginInstalled() const;
    const std::vector<BackgroundImage>& backgroundImageList() const { return m_backgroundImageList; }
    const QString& imageUserDir() const { return m_imageUserDir; }
    const QString& savedEffect() const { return m_savedEffect; }
    void updateVbImages();
    void chooseVb(const QString& effect);
    void addFile();
    void copyFiles(const QStringList& files);
    // One follow of the loader.
    void followLoader();

    FilesPicker filesPicker;

private:
    // Brings the status line and the tiles up to date, each in place: the status line is made anew
    // only when what it says changed; a tile is kept by its picture while the list still holds it,
    // so a progress tick, a new effect or a picture added or removed keeps the tiles' scroll and
    // the hover and a press on a kept tile.
    void rebuild();
    void rebuildStatus();
    void rebuildTiles();
    // Lights the tile of effect alone, in place.
    void markCurrent(const QString& effect);

    TKD::UiContext& m_ctx;
    bool m_onDark;
    std::unique_ptr<MediaDevices> m_devices;
    QString m_imageUserDir, m_pluginJsonFilePath;
    std::vector<BackgroundImage> m_backgroundImageList;
    bool m_pluginInstalled = false;
    QString m_savedEffect;
    int m_pluginInstallState = 0, m_loadProgress = 0;
    bool m_loading = false;
    std::optional<uint64_t> m_vbTimer;
    QFileSystemWatcher* m_watch = nullptr;
    QVBoxLayout* m_column = nullptr;
    // What the status line says: loading, its progress, failed, the missing key's reason.
    struct StatusKey {
        bool loading = false;
        int progress = 0;
        bool failed = false, keyMissing = false;
        bool operator==(const StatusKey&) const = default;
    };
    std::optional<StatusKey> m_statusKey;
    QWidget* m_status = nullptr;
    QScrollArea* m_tilesArea = nullptr;
    Widgets::FlowLayout* m_tilesFlow = nullptr;
    Widgets::KeptRows<BackgroundImage> m_tiles;
    std::optional<std::vector<BackgroundImage>> m_shownImages;
};

} // namespace Tallik::Settings
