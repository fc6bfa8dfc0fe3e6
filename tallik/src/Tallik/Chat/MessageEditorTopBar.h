#pragma once
// Tallik::Chat::MessageEditorTopBar: the bar above the message editor's input while a message is
// replied to or edited: the icon, a short accent line, the title and the message's text (each cut
// with an ellipsis) and a close button at the right. Thread: the UI thread.
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class MessageEditorTopBar : public QWidget {
public:
    static constexpr int kHeight = 48;

    MessageEditorTopBar(TKD::UiContext& ctx, QString icon, QString title, QString text, std::function<void()> onClose,
                        QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QString m_icon;
    QString m_title;
    QString m_text;
    QWidget* m_close;
};

} // namespace Tallik::Chat
