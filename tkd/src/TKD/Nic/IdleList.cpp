#include "TKD/Nic/IdleList.h"

#include "TKD/Nic/NICImage.h"
#include "TKD/Nic/NICImages.h"
#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD::Nic {

IdleList::~IdleList()
{
    if (m_trimTimer) m_ctx.scheduler().cancel(m_trimTimer);
}

void IdleList::putToList(UiContext& ctx, const std::shared_ptr<NICImage>& model)
{
    if (model->m_idleList) return;
    const QImage& image = model->m_image;
    model->m_pixels = image.isNull() ? 0 : int64_t(image.width()) * image.height();
    auto& images = ctx.single<NICImages>();
    (model->m_pixels > kSmallPixels ? images.idleList2 : images.idleList1).add(model);
}

void IdleList::add(const std::shared_ptr<NICImage>& model)
{
    m_total += model->m_pixels;
    m_queue.push_back(model);
    model->m_idleList = this;
    if (m_total <= m_capacity || m_trimTimer) return;
    m_trimTimer = m_ctx.scheduler().after(kTrimDelayMs, [this] { m_ctx.guard("NIC trim", [this] { trim(); }); });
}

void IdleList::trim()
{
    m_trimTimer = 0;
    while (m_total > m_capacity) {
        if (m_queue.empty()) {
            m_ctx.log.panic(QString("Empty list but remain %1 pixels").arg(m_total));
            m_total = 0;
            break;
        }
        std::shared_ptr<NICImage> oldest = std::move(m_queue.front());
        m_queue.pop_front();
        m_total -= oldest->m_pixels;
        oldest->m_idleList = nullptr;
        oldest->destroy();
    }
}

void IdleList::del(NICImage& model)
{
    m_total -= model.m_pixels;
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [&model](const auto& m) { return m.get() == &model; }),
                  m_queue.end());
    model.m_idleList = nullptr;
}

} // namespace TKD::Nic
