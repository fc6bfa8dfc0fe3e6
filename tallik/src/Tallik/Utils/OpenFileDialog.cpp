#include "Tallik/Utils/OpenFileDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Utils/FileDialogFolder.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/ProgressOverlay.h"

#include <QFileDialog>
#include <QPointer>

#include <utility>

namespace Tallik::Utils {

namespace {

// The veil's empty area: as large as the overlay lets it be, so the veil covers the window.
class VeilArea : public QWidget {
public:
    QSize sizeHint() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
};

// The platform's save dialog, shown without a nested event loop.
void platformSave(TKD::UiContext& ctx, const QString& suggested, std::function<void(std::optional<QString>)> done)
{
    auto* dialog = new QFileDialog(nullptr);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    FileDialogFolder::prepare(ctx, dialog);
    dialog->selectFile(suggested);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& path) {
        *answered = true;
        done(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
        if (!*answered) done(std::nullopt);
    });
    dialog->open();
}

} // namespace

OpenFileDialog::OpenFileDialog(TKD::UiContext& ctx)
    : picker([&ctx](const QString& suggested, std::function<void(std::optional<QString>)> done) {
          platformSave(ctx, suggested, std::move(done));
      }),
      showVeil([this, &ctx] {
          // A 100 px spinner centred over an empty area, as the overlay's dialog.
          m_veil = new Widgets::ProgressOverlay(ctx, new VeilArea, 100);
          Widgets::OverlayLayer::showDialog(ctx, m_veil);
      }),
      closeVeil([this, &ctx] {
          // Gone already when another dialog took the overlay's place.
          if (QPointer<QWidget> veil = std::exchange(m_veil, nullptr)) Widgets::OverlayLayer::closeDialog(ctx, veil);
      })
{}

QString OpenFileDialog::cleanName(QString name)
{
    // Names come from message data: a folder part must not choose where the dialog saves.
    name = name.mid(name.lastIndexOf('/') + 1);
    name.remove(':').replace(' ', '_');
    // A folder holds names of at most 255 bytes: a longer one loses the end of its stem (between
    // characters) and keeps a short extension.
    constexpr int kMaxBytes = 255, kMaxExtension = 16;
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() <= kMaxBytes) return name;
    qsizetype dot = bytes.lastIndexOf('.');
    if (dot <= 0 || bytes.size() - dot > kMaxExtension) dot = bytes.size();
    const QByteArray extension = bytes.mid(dot);
    qsizetype cut = kMaxBytes - extension.size();
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return QString::fromUtf8(bytes.left(cut) + extension);
}

TallikRest::Signal::Ptr OpenFileDialog::saveAs(TKD::UiContext& ctx, const QString& suggestedName,
                                               std::function<void(const QString& path)> action)
{
    auto& self = ctx.single<OpenFileDialog>();
    auto out = TallikRest::Signal::make();
    const QString cleaned = cleanName(suggestedName);
    if (self.showVeil) self.showVeil();
    auto finish = [&ctx, out, action](std::optional<QString> path) {
        auto& s = ctx.single<OpenFileDialog>();
        if (s.closeVeil) s.closeVeil();
        if (path && action) action(*path);
        out->complete({});
    };
    try {
        self.picker(cleaned, finish);
    } catch (const std::exception& e) {
        ctx.log.error("Fail show save file dialog for [" + cleaned + "]: " + QString::fromUtf8(e.what()));
        finish(std::nullopt);
    }
    return out;
}

} // namespace Tallik::Utils
