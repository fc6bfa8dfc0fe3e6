/*
 * Shows the virtual-background choices and keeps them in step with a picture folder and a plug-in
 * loader. updateVbImages turns the folder into a tile list, and rebuild brings the status line and
 * the tiles up to that list and the loader's last known state. A pick goes through chooseVb, which
 * applies the effect or, without the plug-in, stores it and starts the download; followLoader then
 * polls on a timer and applies the stored effect once the install is reported. Adding a picture
 * only copies a file: the folder watcher notices it and refreshes the list.
 */
#include "Tallik/Settings/VirtualBackgroundSelector.h"

#include "TKD/Tkd.h"
#include "TKD/UiContext.h"
#include "Tallik/Settings/VirtualBackgroundTile.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/SavedFile.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

constexpr int kGap = 10;

} // namespace

// Each member is a callable that asks the core afresh when invoked, so nothing is cached here. The
// lambdas hold ctx by reference and must not be called after it is gone. keyMissing is true only
// for a setting of exactly "0"; any other value counts as having a key.
VirtualBackgroundSelector::Loader::Loader(TKD::UiContext& ctx)
    : state([&ctx] { return int(ctx.main.vbl_state()); }),
      progress([&ctx] { return int(ctx.main.vbl_progress()); }),
      keyMissing([&ctx] { return ctx.setting("TK_PLUGIN_KEY_SET") == "0"; }),
      isLoading([&ctx] { return ctx.main.vbl_isLoading() > 0; }),
      startLoad([&ctx] { ctx.main.vbl_startLoad(); }),
      cancelLoading([&ctx] { ctx.main.vbl_cancelLoading(); }),
      pluginsDir([&ctx] { return TKD::Tkd::str(ctx.main.vbl_pluginsDir()); })
{}

VirtualBackgroundSelector::VirtualBackgroundSelector(TKD::UiContext& ctx, bool onDark, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onDark(onDark), m_devices(MediaDevices::settingsOnly(ctx))
{
    setObjectName("virtualBackgroundSelector");
    auto& loader = ctx.single<Loader>();
    m_imageUserDir = ctx.tkd.varDir() + "/virtual_background";
    m_pluginJsonFilePath = loader.pluginsDir() + "/virtual_background/info.json";
    // State and loading are sampled before the timer starts, so followLoader reacts to a change
    // from these values and not to the first reading.
    m_pluginInstallState = loader.state();
    m_loading = loader.isLoading();
    m_pluginInstalled = checkPluginInstalled();
    // The folder must exist before the watcher is made below, because QFileSystemWatcher can't
    // watch a path that isn't there.
    QDir().mkpath(m_imageUserDir);
    // The default picker. open() returns at once, so done runs later: with the chosen files, or
    // with an empty list when the dialog is rejected. The dialog has no parent and deletes itself
    // on close, so it can outlive this widget; that is why the lambda holds ctx and not this.
    filesPicker = [&ctx](std::function<void(QStringList)> done) {
        QStringList patterns;
        // Builds the name filter from the same list isImage uses, giving "Pictures (*.png *.jpeg
        // *.jpg)", so the dialog offers the types that the tile list accepts.
        for (const QString& type : imageExtensions()) patterns << "*." + type;
        auto* dialog = new QFileDialog(nullptr, QString(), QString(), "Pictures (" + patterns.join(' ') + ")");
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [done](const QStringList& f) { done(f); });
        QObject::connect(dialog, &QFileDialog::rejected, dialog, [done] { done({}); });
        Utils::FileDialogFolder::prepare(ctx, dialog);
        dialog->open();
    };
    m_devices->onChanged = [this] { rebuild(); };
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    // The status line sits close over the tiles: the video section's controls keep to the room
    // its preview leaves them (VideoSettings::previewSize).
    m_column->setSpacing(2);
    m_watch = new QFileSystemWatcher(QStringList{m_imageUserDir}, this);
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, [this] { updateVbImages(); });
    // This first fill ends in rebuild, which inserts into m_column and reads m_devices, so both
    // have to be set up before it.
    updateVbImages();
    m_vbTimer = ctx.scheduler().every(kLoaderMs, [this] { followLoader(); });
}

VirtualBackgroundSelector::~VirtualBackgroundSelector()
{
    // The timer callback captures this, so it must be cancelled here. The optional is empty if
    // followLoader has already cancelled the timer after an install.
    if (m_vbTimer) m_ctx.scheduler().cancel(*m_vbTimer);
    // m_devices is destroyed only after this body, so its callback is cleared first: a change
    // reported during teardown must not reach rebuild.
    m_devices->onChanged = nullptr;
}

const QStringList& VirtualBackgroundSelector::imageExtensions()
{
    static const QStringList extensions{"png", "jpeg", "jpg"};
    return extensions;
}

// Looks only at the suffix after the last dot, in lower case: "photo.JPG" gives "jpg" and passes,
// while a name without a suffix fails. The content isn't read.
bool VirtualBackgroundSelector::isImage(const QString& path)
{
    return imageExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString VirtualBackgroundSelector::capitalize(const QString& text)
{
    return text.left(1).toUpper() + text.mid(1);
}

// The kind decides what the tile hands over when picked: a bare word for "special", a file in the
// plug-in's folder for "default", and the path itself otherwise. Any kind not named here, the
// empty default included, makes a user picture with builtIn false, which the tile loads from disk
// and gives a remove mark.
BackgroundImage VirtualBackgroundSelector::backgroundImageCreator(const QString& path, const QString& kind) const
{
    BackgroundImage t;
    t.imagePath = path;
    if (kind == "special") {
        // "assets/img/vb/blur.jpg" becomes the effect "blur" with the title "Blur".
        t.effect = QFileInfo(path).completeBaseName();
        t.title = capitalize(t.effect);
    } else if (kind == "default") {
        // The thumbnail and the effect are different files with the same name: the tile shows
        // assets/img/vb/background0.jpg, but the effect is virtual_background/img/background0.jpg
        // under the plug-ins folder.
        t.effect = m_ctx.single<Loader>().pluginsDir() + "/virtual_background/img/" + QFileInfo(path).fileName();
    } else if (kind == "add_file") {
        t.effect = path;
        t.onTap = BackgroundImage::Tap::addFile;
    } else {
        t.builtIn = false;
        t.effect = path;
    }
    return t;
}

// Counts the plug-in as installed only if info.json opens, parses to an object and has a non-empty
// string "version". A numeric version reads as an empty string and so counts as not installed. The
// reason for a negative answer goes to the log.
bool VirtualBackgroundSelector::checkPluginInstalled() const
{
    QFile f(m_pluginJsonFilePath);
    QString error;
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
    } else {
        QJsonParseError pe;
        // object() on a document that isn't an object gives an empty one, so the version is simply
        // empty after a parse error.
        const auto doc = QJsonDocument::fromJson(f.readAll(), &pe);
        const QString version = doc.object().value("version").toString();
        if (doc.isObject() && !version.isEmpty()) {
            m_ctx.log.info("Virtual background version: " + version);
            return true;
        }
        error = pe.error != QJsonParseError::NoError ? pe.errorString() : QString("no version");
    }
    m_ctx.log.info("Virtual background plugins file reading failed error: " + error);
    return false;
}

// Rebuilds the whole list in its fixed order: two special tiles, four default ones, the user's
// pictures, then the add tile. It runs at construction, on each folder change and after an
// install.
void VirtualBackgroundSelector::updateVbImages()
{
    std::vector<BackgroundImage> tiles;
    tiles.push_back(backgroundImageCreator("assets/img/vb/none.png", "special"));
    tiles.push_back(backgroundImageCreator("assets/img/vb/blur.jpg", "special"));
    for (int i = 0; i < 4; ++i)
        tiles.push_back(backgroundImageCreator(QString("assets/img/vb/background%1.jpg").arg(i), "default"));
    std::vector<QString> pictures;
    std::error_code error;
    // The error_code overloads report a failure in error instead of throwing, both when opening
    // the folder and when stepping through it.
    for (std::filesystem::directory_iterator it(m_imageUserDir.toStdString(), error), end; !error && it != end;
         it.increment(error)) {
        const QString path = QString::fromStdString(it->path().string());
        if (isImage(path)) pictures.push_back(path);
    }
    // After an error the pictures gathered so far are dropped as well, but the built-in tiles and
    // the add tile are still shown.
    if (error) {
        m_ctx.log.panic("Error while opening default vb path " + m_imageUserDir + ": " +
                        QString::fromStdString(error.message()));
    } else {
        // Directory iteration has no defined order, so sorting keeps the tiles from changing
        // places between refreshes. The comparison is by character code: "B.png" comes before
        // "a.png".
        std::sort(pictures.begin(), pictures.end());
        for (const QString& path : pictures) tiles.push_back(backgroundImageCreator(path));
    }
    tiles.push_back(backgroundImageCreator("assets/img/vb/plus.png", "add_file"));
    m_backgroundImageList = std::move(tiles);
    rebuild();
}

// Checks the plug-in on disk at each pick instead of relying on the stored flag. Without it the
// effect is only remembered and no tile is lit; a second pick during the download replaces the
// first, so the last one is applied. A pick after a failed install starts the load again.
void VirtualBackgroundSelector::chooseVb(const QString& effect)
{
    m_pluginInstalled = checkPluginInstalled();
    if (m_pluginInstalled) {
        m_devices->selectEffect(effect);
        markCurrent(effect);
        return;
    }
    m_savedEffect = effect;
    auto& loader = m_ctx.single<Loader>();
    if (!loader.isLoading()) loader.startLoad();
}

// Sets every tile, not just the matching one, so the previously lit tile goes dark. The add tile
// is kept out by its tap kind, whatever its effect holds.
void VirtualBackgroundSelector::markCurrent(const QString& effect)
{
    for (auto* tile : childrenOf<VirtualBackgroundTile>(this))
        tile->setCurrent(tile->image().onTap == BackgroundImage::Tap::chooseVb && tile->image().effect == effect);
}

// Progress and loading changes only redraw; a change of state is handled apart from them. A failed
// state doesn't stop the timer, so a retry is followed by the same polling.
void VirtualBackgroundSelector::followLoader()
{
    auto& loader = m_ctx.single<Loader>();
    const int state = loader.state();
    const bool loading = loader.isLoading();
    const int progress = loader.progress();
    if (progress != m_loadProgress || loading != m_loading) {
        m_loadProgress = progress;
        m_loading = loading;
        rebuild();
    }
    if (state == m_pluginInstallState) return;
    m_pluginInstallState = state;
    if (state == kInstalled) {
        m_pluginInstalled = checkPluginInstalled();
        updateVbImages();
        // An effect picked while the plug-in was missing wins; otherwise the current effect is
        // selected again. With neither, nothing is selected.
        const QString effect = m_savedEffect.isEmpty() ? m_devices->currentEffect() : m_savedEffect;
        if (!effect.isEmpty()) {
            m_devices->selectEffect(effect);
            m_savedEffect = effect;
        }
        // A watcher drops a folder that gets deleted, so the folder is made again if needed and
        // put back under watch.
        QDir().mkpath(m_imageUserDir);
        if (!m_watch->directories().contains(m_imageUserDir)) m_watch->addPath(m_imageUserDir);
        if (m_vbTimer) m_ctx.scheduler().cancel(*m_vbTimer);
        // Emptying the optional keeps the destructor from cancelling the same timer again.
        m_vbTimer.reset();
    }
    rebuild();
}

// The picker answers later, when the selector may already be gone, hence the guarded pointer.
void VirtualBackgroundSelector::addFile()
{
    QPointer<VirtualBackgroundSelector> self(this);
    filesPicker([self](QStringList files) {
        if (self) self->copyFiles(files);
    });
}

// Stops at the first failure with a warning; files copied before it stay, and later ones aren't
// tried. An empty list, as after a cancel, does nothing.
void VirtualBackgroundSelector::copyFiles(const QStringList& files)
{
    for (const QString& source : files) {
        const QString target = m_imageUserDir + "/" + QFileInfo(source).fileName();
        QString why;
        if (!TallikUtils::SavedFile::copy(source, target, why)) {
            m_ctx.log.panic("Error while coping files to vb path " + source + " to " + target + ": " + why);
            Widgets::TallikWarningDialog::show(m_ctx, TallikUtils::SavedFile::notSavedText("the picture", target, why),
                                               "Tallik");
            return;
        }
        m_ctx.log.debug("vb image file copied from: " + source + " to: " + target);
    }
}

void VirtualBackgroundSelector::rebuild()
{
    rebuildStatus();
    rebuildTiles();
}

// Boils the status line down to a key and returns early if the key is unchanged, which makes it
// cheap to call from each rebuild.
void VirtualBackgroundSelector::rebuildStatus()
{
    auto& loader = m_ctx.single<Loader>();
    const bool failed = !m_loading && m_pluginInstallState == kFailed;
    // Progress counts as 0 when not loading, so a leftover percentage can't force a new line.
    // keyMissing is asked only after a failure, and only if the callable is set.
    const StatusKey key{m_loading, m_loading ? m_loadProgress : 0, failed,
                        failed && loader.keyMissing && loader.keyMissing()};
    if (m_statusKey == key) return;
    // Another percentage of the same download says so in place: "Cancel" keeps a press and the
    // pointer across the ticks.
    if (m_status && m_statusKey && key.loading && m_statusKey->loading && key.failed == m_statusKey->failed &&
        key.keyMissing == m_statusKey->keyMissing)
        if (auto* percent = m_status->findChild<QLabel*>("vbProgress")) {
            percent->setText(QString::number(key.progress) + "%");
            m_statusKey = key;
            return;
        }
    m_statusKey = key;
    auto* made = new QWidget;
    auto* column = new QVBoxLayout(made);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    const QRgb dark = m_onDark ? KitColors::white : KitColors::darkText;
    const QRgb grey = m_onDark ? KitColors::lineGrey : KitColors::grey;
    status->addWidget(KitLabel::make("VirtualBackground:", KitFont::semibold(14), QColor::fromRgba(dark)));
    // Captures the local status by reference, so it may be called only within this method; the tap
    // handlers outlive the call and capture the context's Loader instead.
    auto link = [&](const QString& label, std::function<void()> tap, const char* name) {
        auto* l = new Widgets::TapBox(KitLabel::make(label, KitFont::semibold(14), QColor::fromRgba(KitColors::accent)),
                                      std::move(tap));
        l->setObjectName(name);
        status->addWidget(l);
    };
    if (key.loading) {
        auto* installing = KitLabel::make("Installing", KitFont::regular(14), QColor::fromRgba(grey));
        installing->setObjectName("vbInstalling");
        status->addWidget(installing);
        auto* percent =
            KitLabel::make(QString::number(key.progress) + "%", KitFont::regular(14), QColor::fromRgba(grey));
        percent->setObjectName("vbProgress");
        status->addWidget(percent);
        link(
            "Cancel", [&loader] { loader.cancelLoading(); }, "vbCancel");
    } else if (key.failed) {
        auto* failedText = KitLabel::make("Installation failed", KitFont::regular(14), QColor::fromRgba(KitColors::red));
        failedText->setObjectName("vbFailed");
        status->addWidget(failedText);
        link(
            "Retry", [&loader] { loader.startLoad(); }, "vbRetry");
    }
    status->addStretch();
    column->addLayout(status);
    if (key.keyMissing) {
        auto* reason =
            KitLabel::make("This build has no key to check the plug-in's signature, so it installs no plug-in.",
                           KitFont::regular(13), QColor::fromRgba(grey));
        reason->setObjectName("vbFailReason");
        reason->setWordWrap(true);
        column->addWidget(reason);
    }
    if (m_status) {
        Widgets::replaceInLayout(m_column, m_status, made);
    } else {
        // Index 0 keeps the status line above the tiles area, which rebuildTiles appends.
        m_column->insertWidget(0, made);
        m_status = made;
        made->show();
    }
}

// Makes the scroll area on the first call and reuses it afterwards. With an unchanged list only
// the lit tile is updated.
void VirtualBackgroundSelector::rebuildTiles()
{
    if (!m_tilesArea) {
        m_tilesArea = new QScrollArea;
        m_tilesArea->setObjectName("vbTiles");
        m_tilesArea->setFrameShape(QFrame::NoFrame);
        m_tilesArea->setWidgetResizable(true);
        m_tilesArea->setFixedHeight(VirtualBackgroundSelector::kAreaHeight);
        m_tilesArea->viewport()->setAutoFillBackground(false);
        m_tilesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The tiles wrap at the area's width, 10 apart in both directions.
        auto* grid = new QWidget;
        m_tilesFlow = new Widgets::FlowLayout(grid, kGap);
        m_tilesArea->setWidget(grid);
        grid->setAutoFillBackground(false); // setWidget turned it on
        m_column->addWidget(m_tilesArea);
    }
    if (m_shownImages == m_backgroundImageList) {
        markCurrent(m_devices->currentEffect());
        return;
    }
    m_shownImages = m_backgroundImageList;
    QPointer<VirtualBackgroundSelector> self(this);
    std::vector<Widgets::KeptRows<BackgroundImage>::Wanted> wanted;
    for (const BackgroundImage& image : m_backgroundImageList) {
        // The image is captured by value, so the maker doesn't depend on m_backgroundImageList,
        // which updateVbImages replaces. The tile's action checks self before using the selector.
        wanted.push_back({image, [this, self, image] {
                              const bool adds = image.onTap == BackgroundImage::Tap::addFile;
                              return new VirtualBackgroundTile(m_ctx, image, *m_devices,
                                                               [self, adds](const QString& effect) {
                                                                   if (!self) return;
                                                                   if (adds)
                                                                       self->addFile();
                                                                   else
                                                                       self->chooseVb(effect);
                                                               });
                          }});
    }
    // Tiles that go stay the grid's children until deleted: they never outlive the media settings
    // they show. The area keeps its offset: the grid is the same.
    m_tiles.placeIn(m_tilesFlow, std::move(wanted));
    // sendEvent delivers at once, so the scroll area adjusts its scroll range to the new tiles now
    // and not on a later turn of the event loop.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_tilesArea, &relayout);
    // A kept tile may still carry an old mark, so all are set again.
    markCurrent(m_devices->currentEffect());
}

} // namespace Tallik::Settings
