#include "Tallik/Chat/ChatFrame.h"

namespace Tallik::Chat {

ChatFrame::ChatFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("chatFrame");
}

void ChatFrame::setHistory(QWidget* history)
{
    replace(m_history, history);
}

void ChatFrame::setRequestWidget(QWidget* request)
{
    replace(m_request, request);
}

void ChatFrame::setLine(QWidget* line)
{
    replace(m_line, line);
}

void ChatFrame::replace(QPointer<QWidget>& slot, QWidget* next)
{
    if (slot == next) {
        place();
        return;
    }
    // The widget held goes, unless the new one took it in.
    if (slot && !(next && next->isAncestorOf(slot))) {
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    if (next) {
        next->setParent(this);
        next->show();
    }
    place();
}

void ChatFrame::resizeEvent(QResizeEvent*)
{
    place();
}

void ChatFrame::place()
{
    const int historyHeight = std::max(0, height() - kGap);
    if (m_history) m_history->setGeometry(0, 0, width(), historyHeight);
    if (m_request) {
        m_request->setGeometry(0, 0, width(), std::min(historyHeight, m_request->sizeHint().height()));
        m_request->raise();
    }
    if (m_line) {
        const QSize hint = m_line->sizeHint();
        const int w = std::min(hint.width(), std::max(0, width() - kLineLeft));
        m_line->setGeometry(kLineLeft, height() - hint.height(), w, hint.height());
        m_line->raise();
    }
}

} // namespace Tallik::Chat
