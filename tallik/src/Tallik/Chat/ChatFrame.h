#pragma once
// Tallik::Chat::ChatFrame: the chat screen's body: the history area, the search request panel over
// its top (across its width) while shown, and the price or typing line 17 px from the left whose
// bottom stands in the 16 px gap between the history and the editor (the gap belongs to the frame).
#include <QPointer>
#include <QWidget>

namespace Tallik::Chat {

class ChatFrame : public QWidget {
public:
    static constexpr int kGap = 16;
    static constexpr int kLineLeft = 17;

    explicit ChatFrame(QWidget* parent = nullptr);

    // Each replaces (and deletes) the widget it held, unless it is the same or the new one holds it;
    // null removes it.
    void setHistory(QWidget* history);
    void setRequestWidget(QWidget* request);
    void setLine(QWidget* line);
    QWidget* history() const { return m_history; }
    QWidget* requestWidget() const { return m_request; }
    QWidget* line() const { return m_line; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void replace(QPointer<QWidget>& slot, QWidget* next);
    void place();

    QPointer<QWidget> m_history;
    QPointer<QWidget> m_request;
    QPointer<QWidget> m_line;
};

} // namespace Tallik::Chat
