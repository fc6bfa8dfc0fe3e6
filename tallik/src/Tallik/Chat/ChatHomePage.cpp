#include "Tallik/Chat/ChatHomePage.h"

#include "Tallik/Chat/ChatWidget.h"

namespace Tallik::Chat {

QWidget* ChatHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    return new ChatWidget(m_ctx, parent);
}

} // namespace Tallik::Chat
