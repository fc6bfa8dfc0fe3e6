#pragma once
// Tallik::Chat::Messages::AttachmentPicture: one picture of an attachment in a history row. A picture
// being sent draws its local file; any other comes from the window's network image cache by
// address, with the local file (or a centred spinner) in its place while it loads. Local files are
// decoded off the UI thread, scaled to the drawn size at the window's pixel ratio and under an
// allocation limit. Drawn to cover its size when the size is known, else at its own size. A failed
// load of the address is told to its owner (setOnFailed).
// Thread: the UI thread of its window.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Elements/ProgressRing.h"

#include "TKD/Nic/NICImageClient.h"
#include "tkd_api.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Nic {
class NICImage;
}

namespace Tallik::Chat::Elements {
class Spinner;
}

namespace Tallik::Chat::Messages {

class AttachmentPicture : public Elements::Element, public TKD::Nic::NICImageClient {
public:
    // Pixels a decode may allocate at most.
    static constexpr int kAllocationLimitMb = 128;
    // Side of the placeholder of a picture of unknown size.
    static constexpr double kUnknownSide = 120;

    // What the picture's owner keeps across rebuilds of the picture: the decoded local file and
    // the loading spinner's turn.
    struct Kept {
        QString path;
        QImage image;
        std::shared_ptr<Elements::ProgressRing::Key> spinner = std::make_shared<Elements::ProgressRing::Key>();
    };

    // url empty: the local file is the picture (being sent). size none: unknown. kind: what url is
    // (TKD_URL_*; attachment and preview pictures load from the storage only). kept: where the
    // picture keeps its state; a picture made again over it draws the file at once and its spinner
    // goes on turning.
    AttachmentPicture(TKD::UiContext& ctx, QString url, QString localPath, std::optional<QSizeF> size,
                      int32_t kind = TKD_URL_ATTACHMENT, std::shared_ptr<Kept> kept = nullptr);
    ~AttachmentPicture() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    // Bounds the drawn size each way (the picture keeps covering it).
    void setMaxSize(QSizeF max) { m_max = max; }
    // The cache reported a failure for the address.
    void setOnFailed(std::function<void()> onFailed) { m_onFailed = std::move(onFailed); }
    void fail();

    const QString& url() const { return m_url; }
    const QString& localPath() const { return m_localPath; }
    // What is drawn now.
    bool showsSpinner() const;
    const QImage& shown() const;
    const Elements::Spinner* spinner() const { return m_spinner; }

    // Side of the loading spinner for a given size (none: unknown).
    static double spinnerSide(std::optional<QSizeF> size);
    // Decodes a local file scaled to cover target (physical pixels, empty: natural size).
    static QImage decodeFile(const QString& path, QSize target);

    double clientWidth() const override { return size().width(); }
    double clientHeight() const override { return size().height(); }
    void _update() override;
    void _failed() override { fail(); }

    // Starts decoding the local file (painting starts it too).
    void load();

private:
    QSizeF ownSize() const;
    QSizeF naturalSize() const;

    TKD::UiContext& m_ctx;
    QString m_url;
    QString m_localPath;
    std::optional<QSizeF> m_size;
    std::optional<QSizeF> m_max;
    std::shared_ptr<TKD::Nic::NICImage> m_nic;
    bool m_attached = false;
    QSizeF m_attachedSize;
    QImage m_local;
    std::shared_ptr<Kept> m_kept;
    bool m_decoding = false;
    Elements::Spinner* m_spinner = nullptr;
    std::function<void()> m_onFailed;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
