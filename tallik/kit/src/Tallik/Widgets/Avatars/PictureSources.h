#pragma once
// Tallik::Widgets::PictureSources: which picture addresses a window's avatars may show. Addresses
// from models and peers go to the network only over https; a "file://" address is read only when
// it names a file the user picked in this window (through pick or remember), so a peer's text
// cannot make the UI open local files. Local pictures decode scaled to their view and within a
// file size and an allocation limit. The context's single. Thread: the GUI thread only.
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class PictureSources {
public:
    static constexpr qint64 kMaxFileBytes = 32ll << 20;
    // Pixels (4 bytes each) a decode may allocate: 64 MiB.
    static constexpr qint64 kMaxDecodePixels = 16ll << 20;

    explicit PictureSources(TKD::UiContext&) {}
    static PictureSources& of(TKD::UiContext& ctx);

    // The window's image picker, its dialog titled title; the chosen file is remembered before done runs.
    static void pick(TKD::UiContext& ctx, std::function<void(std::optional<QString> path)> done,
                     const QString& title = {});
    // A file the user chose in this window by other means.
    void remember(const QString& path);
    bool isPicked(const QString& path) const;

    // An https address with a host.
    static bool isNetworkAddress(const QString& url);
    static bool isFileAddress(const QString& url) { return url.startsWith(QLatin1String("file://")); }
    // The picked file a "file://" address names; nullopt for any other address or file.
    std::optional<QString> pickedFileOf(const QString& url) const;

    // The picture of a local file scaled to cover size (logical) at the pixel ratio; null when the
    // file is no regular file, too large, unreadable or would decode beyond the limit.
    static QImage decodeFile(const QString& path, QSizeF size, double dpr);

private:
    static QString canonical(const QString& path);
    QSet<QString> m_picked;
};

} // namespace Tallik::Widgets
