#pragma once
// Tallik::Login::UriSourceStateDelegate: draws a profile picture whose source is a URI. Remembers
// the URI (none for "meeting"); a "file" URI of a file picked in this window becomes the cached
// image at once, an https URI comes through a network image view that shows the default picture
// while it loads or when it fails; any other source shows the default picture. GUI thread.
#include "Tallik/Login/BaseStateDelegate.h"

#include <QImage>
#include <QUrl>

#include <optional>

namespace TKD::Nic {
class NICView;
}

namespace Tallik::Login {

class UriSourceStateDelegate : public BaseStateDelegate {
public:
    enum class Shown { defaultPicture, file, network };

    using BaseStateDelegate::BaseStateDelegate;
    ~UriSourceStateDelegate() override;

    void onStateInit();
    // Reloads only when the control's source differs from oldSource.
    void onStateWidgetUpdate(const std::optional<QUrl>& oldSource);
    void onStateDispose();
    void build(QPainter& p) override;
    // Drops the cached image source.
    void resetCache();

    const std::optional<QUrl>& uri() const { return m_uri; }
    const QImage& cachedImage() const { return m_cachedImage; }
    Shown shown() const { return m_shown; }
    int reloads() const { return m_reloads; }
    TKD::Nic::NICView* networkView() const { return m_network; }

private:
    void _reload();
    void load();
    void dropNetworkView();

    std::optional<QUrl> m_uri;
    QImage m_cachedImage;
    TKD::Nic::NICView* m_network = nullptr;
    Shown m_shown = Shown::defaultPicture;
    int m_reloads = 0;
};

} // namespace Tallik::Login
