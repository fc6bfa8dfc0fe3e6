#include "Tallik/Settings/VirtualBackgroundSelector.h"

#include "TKD/Tkd.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/SavedFile.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

constexpr int kTileW = 90, kTileH = 60, kBorder = 3, kGap = 10;
// A title sits on a dark band along the thumbnail's foot, clear of the picture's middle.
constexpr int kTitleBand = 22;

// The thumbnail in its border: accent while hovered or current, grey otherwise.
class VbTile : public QWidget {
public:
    VbTile(QPixmap picture, std::optional<QString> title, bool current, std::function<void()> onTap)
        : m_picture(std::move(picture)), m_title(std::move(title)), m_current(current), m_onTap(std::move(onTap))
    {
        setFixedSize(kTileW + 2 * kBorder, kTileH + 2 * kBorder);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setProperty("current", current);
    }
    void setCurrent(bool current)
    {
        if (current == m_current) return;
        m_current = current;
        setProperty("current", current);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A tile made under a resting pointer may keep a stale under-mouse flag after the layout
        // moves it away: the pointer must really be over it.
        const bool hovered = underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
        const bool lit = m_current || hovered;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(lit ? KitColors::accent : KitColors::lineGrey));
        p.drawRoundedRect(rect(), 8, 8);
        const QRectF inner = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder);
        QPainterPath clip;
        clip.addRoundedRect(inner, 6, 6);
        p.setClipPath(clip);
        p.fillRect(inner, Qt::white);
        if (!m_picture.isNull()) {
            // Cover-fit into 92 x 62, centred.
            const QSize cover = m_picture.size().scaled(QSize(kTileW + 2, kTileH + 2), Qt::KeepAspectRatioByExpanding);
            const QRectF target(inner.center().x() - cover.width() / 2.0, inner.center().y() - cover.height() / 2.0,
                                cover.width(), cover.height());
            p.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
        }
        if (m_title) {
            const QRectF band(inner.left(), inner.bottom() - kTitleBand, inner.width(), kTitleBand);
            p.fillRect(band, QColor(0, 0, 0, 150));
            p.setPen(QColor::fromRgba(KitColors::white));
            p.setFont(KitFont::semibold(13));
            p.drawText(band, Qt::AlignCenter, *m_title);
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
            auto tap = m_onTap; // the owner may rebuild and delete this tile
            tap();
        }
    }

private:
    QPixmap m_picture;
    std::optional<QString> m_title;
    bool m_current;
    std::function<void()> m_onTap;
};

} // namespace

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
    : QWidget(parent), m_ctx(ctx), m_onDark(onDark), m_devices(MediaDevices::make(ctx))
{
    setObjectName("virtualBackgroundSelector");
    auto& loader = ctx.single<Loader>();
    m_userDir = ctx.tkd.varDir() + "/virtual_background";
    m_pluginJson = loader.pluginsDir() + "/virtual_background/info.json";
    m_state = loader.state();
    m_loading = loader.isLoading();
    m_installed = checkPluginInstalled();
    QDir().mkpath(m_userDir);
    filesPicker = [&ctx](std::function<void(QStringList)> done) {
        auto* dialog = new QFileDialog(nullptr, QString(), QString(), "Pictures (*.png *.jpeg *.jpg)");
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
    m_watch = new QFileSystemWatcher(QStringList{m_userDir}, this);
    connect(m_watch, &QFileSystemWatcher::directoryChanged, this, [this] { updateVbImages(); });
    updateVbImages();
    m_timer = ctx.scheduler().every(kLoaderMs, [this] { followLoader(); });
}

VirtualBackgroundSelector::~VirtualBackgroundSelector()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_devices->onChanged = nullptr;
}

bool VirtualBackgroundSelector::isImage(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == "png" || ext == "jpeg" || ext == "jpg";
}

VirtualBackgroundSelector::Tile VirtualBackgroundSelector::backgroundImageCreator(const QString& path,
                                                                                  const QString& kind) const
{
    Tile t;
    t.imagePath = path;
    if (kind == "special") {
        t.effect = QFileInfo(path).completeBaseName();
        t.title = t.effect.left(1).toUpper() + t.effect.mid(1);
    } else if (kind == "default") {
        t.effect = m_ctx.single<Loader>().pluginsDir() + "/virtual_background/img/" + QFileInfo(path).fileName();
    } else if (kind == "add_file") {
        t.effect = path;
        t.addsFiles = true;
    } else {
        t.builtIn = false;
        t.effect = path;
    }
    return t;
}

bool VirtualBackgroundSelector::checkPluginInstalled() const
{
    QFile f(m_pluginJson);
    QString error;
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
    } else {
        QJsonParseError pe;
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

void VirtualBackgroundSelector::updateVbImages()
{
    std::vector<Tile> tiles;
    tiles.push_back(backgroundImageCreator("assets/img/vb/none.png", "special"));
    tiles.push_back(backgroundImageCreator("assets/img/vb/blur.jpg", "special"));
    for (int i = 0; i < 4; ++i)
        tiles.push_back(backgroundImageCreator(QString("assets/img/vb/background%1.jpg").arg(i), "default"));
    QDir dir(m_userDir);
    if (!dir.exists()) {
        m_ctx.log.panic("Error while opening default vb path " + m_userDir);
    } else {
        for (const QFileInfo& e : dir.entryInfoList(QDir::Files, QDir::Name))
            if (isImage(e.filePath())) tiles.push_back(backgroundImageCreator(e.filePath()));
    }
    tiles.push_back(backgroundImageCreator("assets/img/vb/plus.png", "add_file"));
    m_tiles = std::move(tiles);
    rebuild();
}

void VirtualBackgroundSelector::chooseVb(const QString& effect)
{
    m_installed = checkPluginInstalled();
    if (m_installed) {
        m_devices->selectEffect(effect);
        markCurrent(effect);
        return;
    }
    m_savedEffect = effect;
    auto& loader = m_ctx.single<Loader>();
    if (!loader.isLoading()) loader.startLoad();
}

void VirtualBackgroundSelector::markCurrent(const QString& effect)
{
    for (auto* tile : childrenOf<VbTile>(this)) {
        const bool adds = tile->objectName() == "vbAddTile";
        tile->setCurrent(!adds && tile->property("effect").toString() == effect);
    }
}

void VirtualBackgroundSelector::followLoader()
{
    auto& loader = m_ctx.single<Loader>();
    const int state = loader.state();
    const bool loading = loader.isLoading();
    const int progress = loader.progress();
    if (progress != m_progress || loading != m_loading) {
        m_progress = progress;
        m_loading = loading;
        rebuild();
    }
    if (state == m_state) return;
    m_state = state;
    if (state == kInstalled) {
        m_installed = checkPluginInstalled();
        updateVbImages();
        const QString effect = m_savedEffect.isEmpty() ? m_devices->currentEffect() : m_savedEffect;
        if (!effect.isEmpty()) {
            m_devices->selectEffect(effect);
            m_savedEffect = effect;
        }
        QDir().mkpath(m_userDir);
        if (!m_watch->directories().contains(m_userDir)) m_watch->addPath(m_userDir);
        if (m_timer) m_ctx.scheduler().cancel(*m_timer);
        m_timer.reset();
    }
    rebuild();
}

void VirtualBackgroundSelector::addFile()
{
    QPointer<VirtualBackgroundSelector> self(this);
    filesPicker([self](QStringList files) {
        if (self) self->copyFiles(files);
    });
}

void VirtualBackgroundSelector::copyFiles(const QStringList& files)
{
    for (const QString& source : files) {
        const QString target = m_userDir + "/" + QFileInfo(source).fileName();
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

void VirtualBackgroundSelector::removeFile(const QString& path)
{
    QFile f(path);
    if (!f.remove()) {
        m_ctx.log.warning("Virtual background error while deleting file " + f.errorString());
        return;
    }
    if (QFileInfo(path).completeBaseName() == QFileInfo(m_devices->currentEffect()).completeBaseName())
        m_devices->selectEffect("blur");
}

void VirtualBackgroundSelector::rebuild()
{
    clearLayout(m_column);
    QPointer<VirtualBackgroundSelector> self(this);
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    const QRgb dark = m_onDark ? KitColors::white : KitColors::darkText;
    const QRgb grey = m_onDark ? KitColors::lineGrey : KitColors::grey;
    status->addWidget(KitLabel::make("VirtualBackground:", KitFont::semibold(14), QColor::fromRgba(dark)));
    auto link = [&](const QString& label, std::function<void()> tap, const char* name) {
        auto* l = new Widgets::TapBox(KitLabel::make(label, KitFont::semibold(14), QColor::fromRgba(KitColors::accent)),
                                      std::move(tap));
        l->setObjectName(name);
        status->addWidget(l);
    };
    auto& loader = m_ctx.single<Loader>();
    if (m_loading) {
        auto* installing = KitLabel::make("Installing", KitFont::regular(14), QColor::fromRgba(grey));
        installing->setObjectName("vbInstalling");
        status->addWidget(installing);
        auto* percent = KitLabel::make(QString::number(m_progress) + "%", KitFont::regular(14), QColor::fromRgba(grey));
        percent->setObjectName("vbProgress");
        status->addWidget(percent);
        link(
            "Cancel", [&loader] { loader.cancelLoading(); }, "vbCancel");
    } else if (m_state == kFailed) {
        auto* failed = KitLabel::make("Installation failed", KitFont::regular(14), QColor::fromRgba(KitColors::red));
        failed->setObjectName("vbFailed");
        status->addWidget(failed);
        link(
            "Retry", [&loader] { loader.startLoad(); }, "vbRetry");
    }
    status->addStretch();
    m_column->addLayout(status);
    if (!m_loading && m_state == kFailed && loader.keyMissing && loader.keyMissing()) {
        auto* reason =
            KitLabel::make("This build has no key to check the plug-in's signature, so it installs no plug-in.",
                           KitFont::regular(13), QColor::fromRgba(grey));
        reason->setObjectName("vbFailReason");
        reason->setWordWrap(true);
        m_column->addWidget(reason);
    }

    auto* scroll = new QScrollArea;
    scroll->setObjectName("vbTiles");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(VirtualBackgroundSelector::kAreaHeight);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tiles wrap at the area's width, 10 apart in both directions.
    auto* grid = new QWidget;
    auto* g = new Widgets::FlowLayout(grid, kGap);
    for (const Tile& t : m_tiles) g->addWidget(tileWidget(t));
    scroll->setWidget(grid);
    grid->setAutoFillBackground(false); // setWidget turned it on
    m_column->addWidget(scroll);
}

QWidget* VirtualBackgroundSelector::tileWidget(const Tile& tile)
{
    QPointer<VirtualBackgroundSelector> self(this);
    QPixmap picture = tile.builtIn ? Style::AssetStore::of(m_ctx).pixmap(tile.imagePath, QSize(kTileW + 2, kTileH + 2))
                                   : QPixmap(tile.imagePath);
    const Tile t = tile;
    auto* w = new VbTile(std::move(picture), tile.title, !tile.addsFiles && tile.effect == m_devices->currentEffect(),
                         [self, t] {
                             if (!self) return;
                             self->m_ctx.log.debug("Vb effect chosen = " + t.effect +
                                                   " title = " + t.title.value_or(QString()));
                             if (t.addsFiles)
                                 self->addFile();
                             else
                                 self->chooseVb(t.effect);
                         });
    w->setObjectName(tile.addsFiles ? "vbAddTile" : (tile.builtIn ? "vbTile" : "vbUserTile"));
    w->setProperty("effect", tile.effect);
    if (!tile.builtIn) {
        const QString path = tile.imagePath;
        auto* close = new Widgets::TapBox(new AssetIcon(m_ctx, "assets/img/close.svg", {18, 18}), [self, path] {
            if (self) self->removeFile(path);
        });
        close->setObjectName("vbRemove");
        close->setParent(w);
        close->setGeometry(w->width() - 18 - 5, 5, 18, 18);
    }
    return w;
}

} // namespace Tallik::Settings
