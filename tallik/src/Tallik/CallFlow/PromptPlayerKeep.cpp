#include "Tallik/CallFlow/PromptPlayerKeep.h"

#include "TKD/TkdAudioPlayer.h"
#include "TKD/UiContext.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace Tallik::CallFlow {

PromptPlayerKeep::~PromptPlayerKeep()
{
    if (m_sweep) m_ctx.scheduler().cancel(m_sweep);
    for (Parked& p : m_parked) p.handOff.player->close();
}

PromptPlayerKeep& PromptPlayerKeep::of(TKD::UiContext& ctx)
{
    return ctx.single<PromptPlayerKeep>();
}

QString PromptPlayerKeep::placeOf(const QWidget& w)
{
    QStringList names;
    for (const QWidget* p = &w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) names << p->objectName();
    return names.join('/');
}

void PromptPlayerKeep::arrived(FlowAudioPromptPreview& preview)
{
    m_waiting.push_back(&preview);
    // A player left before this preview was made is matched once the preview has its place.
    if (!m_parked.empty() && !m_sweep)
        m_sweep = m_ctx.scheduler().after(0, [this] {
            m_sweep = 0;
            sweep();
        });
}

void PromptPlayerKeep::played(FlowAudioPromptPreview& preview)
{
    std::erase(m_waiting, &preview);
}

FlowAudioPromptPreview* PromptPlayerKeep::taker(const QString& url, const QString& place) const
{
    for (FlowAudioPromptPreview* p : m_waiting)
        if (p->url() == url && placeOf(*p) == place) return p;
    return nullptr;
}

void PromptPlayerKeep::left(FlowAudioPromptPreview& preview, const QString& place, HandOff handOff)
{
    std::erase(m_waiting, &preview);
    if (!handOff.player) return;
    if (!handOff.player->isOpened()) return handOff.player->close();
    if (FlowAudioPromptPreview* next = taker(preview.url(), place)) {
        played(*next);
        return next->adopt(std::move(handOff));
    }
    m_parked.push_back({preview.url(), place, std::move(handOff)});
    if (!m_sweep)
        m_sweep = m_ctx.scheduler().after(0, [this] {
            m_sweep = 0;
            sweep();
        });
}

void PromptPlayerKeep::sweep()
{
    std::vector<Parked> parked = std::exchange(m_parked, {});
    for (Parked& p : parked) {
        if (FlowAudioPromptPreview* next = taker(p.url, p.place)) {
            played(*next);
            next->adopt(std::move(p.handOff));
        } else {
            p.handOff.player->close();
        }
    }
}

} // namespace Tallik::CallFlow
