#pragma once
// Tallik::Chat::MessageEditorForwardPreview: what stands in the message editor's input while a
// message waits to be forwarded: "Forward Message" and a line of the sender's name and the message
// text, cut with an ellipsis. Thread: the UI thread.
#include <QString>
#include <QWidget>

namespace Tallik::Chat {

class MessageEditorForwardPreview : public QWidget {
public:
    MessageEditorForwardPreview(QString sender, QString text, QWidget* parent = nullptr);

    QString line() const { return m_sender + ": " + m_text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_sender;
    QString m_text;
};

} // namespace Tallik::Chat
