#include "Tallik/Login/UriSourceStateDelegate.h"

#include "TKD/Nic/NICView.h"
#include "Tallik/Login/ProfilePicture.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"

namespace Tallik::Login {

UriSourceStateDelegate::~UriSourceStateDelegate()
{
    dropNetworkView();
}

void UriSourceStateDelegate::onStateInit()
{
    _reload();
}

void UriSourceStateDelegate::onStateWidgetUpdate(const std::optional<QUrl>& oldSource)
{
    if (m_state.source() != oldSource) _reload();
}

void UriSourceStateDelegate::onStateDispose()
{
    m_uri.reset();
    dropNetworkView();
}

void UriSourceStateDelegate::resetCache()
{
    m_cachedImage = QImage();
}

void UriSourceStateDelegate::dropNetworkView()
{
    delete m_network;
    m_network = nullptr;
}

void UriSourceStateDelegate::_reload()
{
    ++m_reloads;
    rebuild([this] {
        m_uri.reset();
        resetCache();
        dropNetworkView();
        m_shown = Shown::defaultPicture;
        const std::optional<QUrl>& source = m_state.source();
        if (source && source->scheme() == QLatin1String("meeting")) return;
        m_uri = source;
        load();
    });
}

void UriSourceStateDelegate::load()
{
    if (!m_uri || m_uri->isEmpty()) return;
    const QString text = m_uri->toString();
    auto& sources = Widgets::PictureSources::of(context());
    if (m_uri->scheme() == QLatin1String("file")) {
        if (const auto path = sources.pickedFileOf(text)) {
            m_cachedImage =
                Widgets::PictureSources::decodeFile(*path, m_state.pictureRect().size(), m_state.devicePixelRatioF());
            if (!m_cachedImage.isNull()) m_shown = Shown::file;
        }
    } else if (Widgets::PictureSources::isNetworkAddress(text)) {
        TKD::UiContext& ctx = context();
        m_network = new TKD::Nic::NICView(
            ctx, text, ProfilePicture::kSize, ProfilePicture::kSize,
            [&ctx](QPainter& p, const QRectF& r, const QString&) { ProfilePicture::paintDefault(ctx, p, r); },
            [](QPainter& p, const QImage& image, bool, const QRectF& r, double opacity) {
                ProfilePicture::paintPicture(p, image, r, opacity);
            },
            &m_state);
        m_network->setObjectName("profilePictureNetwork");
        m_network->setGeometry(m_state.pictureRect().toAlignedRect());
        m_network->show();
        m_shown = Shown::network;
    }
    m_state.raiseBadge();
}

void UriSourceStateDelegate::build(QPainter& p)
{
    switch (m_shown) {
    case Shown::file: buildPicture(p, m_cachedImage); break;
    case Shown::network: break; // the network view draws the picture, or the default one meanwhile
    case Shown::defaultPicture: buildDefaultPicture(p); break;
    }
}

} // namespace Tallik::Login
