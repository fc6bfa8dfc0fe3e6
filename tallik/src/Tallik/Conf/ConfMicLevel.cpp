#include "Tallik/Conf/ConfMicLevel.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Media/MicLevelWidget.h"

namespace Tallik::Conf {

ConfMicLevel::ConfMicLevel(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QSize size,
                           QWidget* parent)
    : QWidget(parent), m_call(std::move(call))
{
    setObjectName("confMicLevel");
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    new Widgets::MicLevelWidget(ctx, *this, size, this);
}

ConfMicLevel::~ConfMicLevel()
{
    // The bar goes first: it removes its listener from this state.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    for (auto& [id, l] : m_listeners) m_call->audioState().removeListener(l);
}

ConfMicLevel::ListenerId ConfMicLevel::createListener(std::function<void()> onChanged)
{
    const ListenerId id = m_next++;
    m_listeners[id] = m_call->audioState().createListener(std::move(onChanged));
    return id;
}

void ConfMicLevel::removeListener(ListenerId id)
{
    const auto it = m_listeners.find(id);
    if (it == m_listeners.end()) return;
    m_call->audioState().removeListener(it->second);
    m_listeners.erase(it);
}

int ConfMicLevel::levelForCall(int64_t callId) const
{
    return int(m_call->audioState().levelForCall(uint32_t(callId)));
}

double ConfMicLevel::micLevel() const
{
    return m_call->audioState().micLevel();
}

} // namespace Tallik::Conf
