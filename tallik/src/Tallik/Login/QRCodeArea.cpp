#include "Tallik/Login/QRCodeArea.h"

#include "Log/Redact.h"
#include "TKD/Rest/TkdRESTError.h"
#include "TKD/UiContext.h"
#include "Tallik/Login/LoginQRState.h"
#include "Tallik/Login/QRImageView.h"
#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QPointer>
#include <QStackedLayout>

namespace Tallik::Login {

QRCodeArea::QRCodeArea(TKD::UiContext& ctx, LoginQRState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("qrCodeArea");
    setFixedSize(kWidth, kHeight);
    refresh();
}

QRCodeArea::Shown QRCodeArea::shown() const
{
    if (m_failure) return Shown::failed;
    if (m_image && m_arrived) return Shown::code;
    return Shown::loading;
}

Widgets::RunsText* QRCodeArea::buildFailed(const std::optional<TKD::Rest::TkdRESTError>& error,
                                           std::function<void()> onTap, QWidget* parent)
{
    const QFont font = Widgets::KitFont::regular(16);
    const QColor accent = QColor::fromRgba(Widgets::KitColors::accent);
    const QColor dark = QColor::fromRgba(Widgets::KitColors::darkText);
    const QColor red = QColor::fromRgba(Widgets::KitColors::errorText);
    QString first, middle, last;
    QColor outer = red;
    if (error && error->isObjectNotFound()) {
        first = "Are you still there?\nClick ", middle = "here", last = " to start over.";
        outer = dark;
    } else if (error && error->type == TKD::TallikError::Network) {
        first = "It appears you are not connected to the Internet,\nplease check the conenction and ";
        middle = "try again";
    } else {
        first = "We are experiencing technical difficulties,\nplease ", middle = "try again", last = " later";
    }
    auto* text = new Widgets::RunsText({{first, font, outer}, {middle, font, accent, false, true}, {last, font, outer}},
                              std::move(onTap), true, parent);
    text->setObjectName("qrFailed");
    return text;
}

void QRCodeArea::clear()
{
    delete m_wait;
    m_wait = nullptr;
    delete m_failure;
    m_failure = nullptr;
}

void QRCodeArea::showLoading()
{
    if (m_wait) return;
    m_wait = Widgets::WaitIndicator::center(m_ctx, kWaitSize);
    m_wait->setParent(this);
    m_wait->setGeometry(rect());
    m_wait->show();
    if (m_image) m_image->raise();
}

void QRCodeArea::showFailed(const std::optional<TKD::Rest::TkdRESTError>& error)
{
    clear();
    delete m_image;
    m_image = nullptr;
    m_failure = buildFailed(
        error,
        [this] {
            m_failedUrl.reset();
            m_state.restart();
        },
        this);
    m_failure->setGeometry(rect());
    m_failure->show();
}

void QRCodeArea::onImageArrived()
{
    m_arrived = true;
    // Told while the picture paints: the indicator below it goes after that.
    if (m_wait) {
        m_wait->hide();
        m_wait->deleteLater();
        m_wait = nullptr;
    }
}

void QRCodeArea::onImageFailed()
{
    if (!m_image) return;
    m_ctx.log.error("Failed load QR code image: no picture from " +
                    QString::fromStdString(Log::urlHost(m_image->url().toStdString())));
    m_failedUrl = m_image->url();
    // Told from inside the view: it goes on the next turn.
    m_image->hide();
    m_image->deleteLater();
    m_image = nullptr;
    m_arrived = false;
    showFailed(std::nullopt);
}

void QRCodeArea::refresh()
{
    const auto& create = m_state.createRequest();
    const auto& pull = m_state.pullRequest();
    if (create && create->error()) return showFailed(create->error());
    if (pull && pull->error()) return showFailed(pull->error());
    const std::optional<QString> url = m_state.qrCodeImageURL();
    if (url && m_failedUrl == *url) {
        if (!m_failure) showFailed(std::nullopt);
        return;
    }
    if (m_failure) {
        delete m_failure;
        m_failure = nullptr;
    }
    if (!url) {
        delete m_image;
        m_image = nullptr;
        m_arrived = false;
        return showLoading();
    }
    if (m_image && m_image->url() == *url) return;
    delete m_image;
    m_arrived = false;
    QPointer<QRCodeArea> self(this);
    m_image = new QRImageView(
        m_ctx, *url, kWidth, kHeight,
        [self] {
            if (self) self->onImageArrived();
        },
        [self] {
            if (self) self->onImageFailed();
        },
        this);
    m_image->setGeometry(rect());
    m_image->show();
    showLoading();
}

} // namespace Tallik::Login
