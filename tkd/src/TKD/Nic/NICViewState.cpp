#include "TKD/Nic/NICViewState.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/Nic/NICView.h"
#include "TKD/UiContext.h"

#include <QPainter>

namespace TKD::Nic {

NICViewState::~NICViewState()
{
    detach();
    m_ownImage = QImage();
}

void NICViewState::attach()
{
    m_nicImage = NICImage::getImage(m_ctx, m_view.url());
    m_nicImage->addClient(*this);
}

void NICViewState::detach()
{
    if (m_nicImage) m_nicImage->removeClient(*this);
    m_nicImage.reset();
    m_fade.reset();
    m_placeholder = false;
}

double NICViewState::opacity() const
{
    return m_fade ? m_fade->value() : 1.0;
}

double NICViewState::clientWidth() const
{
    return m_view.viewWidth();
}

double NICViewState::clientHeight() const
{
    return m_view.viewHeight();
}

void NICViewState::_update()
{
    if (m_nicImage) m_view.update();
}

void NICViewState::_failed()
{
    if (m_nicImage) m_view.loadFailed();
}

void NICViewState::draw(QPainter& painter)
{
    const QRectF rect(0, 0, m_view.viewWidth(), m_view.viewHeight());
    const QImage* shared = m_nicImage ? &m_nicImage->image() : nullptr;
    auto paintPlaceholder = [&] {
        if (m_view.placeholderBuilder()) m_view.placeholderBuilder()(painter, rect, QString());
    };
    if (!shared || shared->isNull()) {
        m_ownImage = QImage();
        if (!m_placeholder) {
            m_placeholder = true;
            m_placeholderTime = m_ctx.main.appTime();
        }
        paintPlaceholder();
        return;
    }
    if (m_ownImage.cacheKey() != shared->cacheKey()) m_ownImage = *shared;
    if (m_placeholder && !m_fade) {
        if (m_ctx.main.appTime() - m_placeholderTime > kNoFadeMs) {
            NICView* view = &m_view;
            auto redraw = [this, view] {
                if (m_nicImage) view->update();
            };
            m_fade = std::make_unique<NICFade>(m_ctx, kFadeMs, redraw, redraw);
        } else {
            m_placeholder = false;
        }
    }
    if (m_placeholder && m_fade && m_fade->value() >= 1.0) {
        m_fade.reset();
        m_placeholder = false;
    }
    if (m_placeholder) paintPlaceholder();
    if (m_view.imageBuilder())
        m_view.imageBuilder()(painter, m_ownImage, m_nicImage->isNeedScale(rect.width(), rect.height()), rect,
                              opacity());
}

} // namespace TKD::Nic
