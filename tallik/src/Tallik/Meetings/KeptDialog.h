#pragma once
// Tallik::Meetings::KeptDialog: the frame of a meeting dialog kept across the dialog's rebuilds.
// Each rebuild names what the frame (title bar), the body and the footer show by a key of each,
// with their builders; a part is made again only when its key changed, and a body made again
// keeps the scroll offset. So an update that changes nothing shown leaves the dialog as it is
// (a press, the pointer, a copy's check mark and the scroll stay), and one that changes the body
// keeps the scroll and the footer. The UI thread.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace Tallik::Meetings {

class KeptDialog {
public:
    struct Part {
        QString key;
        std::function<QWidget*()> build;
    };
    // Makes the frame (a DialogWidget) around the body and footer holders.
    using Frame = std::function<QWidget*(QWidget* body, QWidget* footer)>;

    // The dialog's layout, which holds the frame.
    explicit KeptDialog(QVBoxLayout* host) : m_host(host) {}

    void show(const QString& frameKey, const Frame& frame, const Part& body, const Part& footer);
    // Forgets the frame (the dialog's layout now shows something else).
    void reset();

    QWidget* frame() const { return m_frame; }

private:
    void fill(QWidget* holder, const Part& part);

    QVBoxLayout* m_host;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_footer;
    QString m_frameKey, m_bodyKey, m_footerKey;
};

} // namespace Tallik::Meetings
