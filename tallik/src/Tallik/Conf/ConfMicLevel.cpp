/*
 * Places a level bar over an icon and acts as the bar's state source, passing its listeners and
 * level queries on to the call's audio state. Listeners are kept under ids of this widget's own,
 * so that each can be removed by its id.
 */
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
    // A 4 x 8 bar on the microphone icon's capsule: centred, an eighth of the icon down.
    auto* bar = new Widgets::MicLevelWidget(ctx, *this, kBar, this);
    bar->setObjectName("confMicLevelBar");
    // For a 24 px icon, x is (24 - 4) / 2 = 10 and y is 24 / 8 = 3.
    bar->place(QPoint((size.width() - kBar.width()) / 2, size.height() / 8));
}

// Left to QWidget's destructor, the bar would be deleted after m_listeners is gone. Listeners
// still registered then are taken off the call, which others may keep alive.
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
