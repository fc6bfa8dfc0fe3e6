#pragma once
// Tallik::Settings::VirtualBackgroundSelector: the virtual-background effects as tiles (None, Blur,
// the four built-in pictures, the user's own pictures from <var>/virtual_background, the add tile
// last) under the status line "VirtualBackground:" ("Installing" with its percentage and Cancel,
// or "Installation failed" with Retry, and under the line why when the program has no key to
// check a plug-in). An effect picked before the plug-in is installed starts
// its download and is applied once the loader reports it installed (state 4); the loader is asked
// every second until then. A pick lights its tile at once (and no other). The tiles scroll in an
// area that shows two whole rows (142 high); a title is drawn on a dark band along its tile's foot. A user picture's close mark
// deletes it (the current one falls back to blur). Thread: UI thread.
#include "Tallik/Settings/MediaDevices.h"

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
    struct Tile {
        bool builtIn = true;
        QString imagePath;
        QString effect;
        std::optional<QString> title;
        bool addsFiles = false;
    };
    // Picks the pictures to add; none after a cancel. Tests put theirs here.
    using FilesPicker = std::function<void(std::function<void(QStringList)>)>;

    VirtualBackgroundSelector(TKD::UiContext& ctx, bool onDark, QWidget* parent = nullptr);
    ~VirtualBackgroundSelector() override;

    static bool isImage(const QString& path);
    // A tile of path: kind "special", "default", "add_file" or none (a user picture).
    Tile backgroundImageCreator(const QString& path, const QString& kind = {}) const;
    bool checkPluginInstalled() const;
    const std::vector<Tile>& tiles() const { return m_tiles; }
    const QString& userDir() const { return m_userDir; }
    const QString& savedEffect() const { return m_savedEffect; }
    void updateVbImages();
    void chooseVb(const QString& effect);
    void addFile();
    void copyFiles(const QStringList& files);
    void removeFile(const QString& path);
    // One follow of the loader.
    void followLoader();

    FilesPicker filesPicker;

private:
    void rebuild();
    QWidget* tileWidget(const Tile& tile);
    // Lights the tile of effect alone, in place.
    void markCurrent(const QString& effect);

    TKD::UiContext& m_ctx;
    bool m_onDark;
    std::unique_ptr<MediaDevices> m_devices;
    QString m_userDir, m_pluginJson;
    std::vector<Tile> m_tiles;
    bool m_installed = false;
    QString m_savedEffect;
    int m_state = 0, m_progress = 0;
    bool m_loading = false;
    std::optional<uint64_t> m_timer;
    QFileSystemWatcher* m_watch = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace Tallik::Settings
