#pragma once
// Tallik::Contacts::PaymentDialogFrame: the one modal frame of a payment dialog kind in a window:
// 600 x 600, centred title without a border line, its close control closing it. A new show closes
// the one before.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace TKD {
class UiContext;
}
class QPlainTextEdit;

namespace Tallik::Contacts {

class PaymentDialogFrame {
public:
    static constexpr int kSize = 600;
    static constexpr int kCommentPx = 14;
    // The dialogs' comment area: up to 4 lines, inset 16, outlined with corners of 8.
    static QPlainTextEdit* commentArea(const QString& name, const QString& hint);
    void show(TKD::UiContext& ctx, QWidget* content, const QString& title);
    void hide(TKD::UiContext& ctx);

private:
    QPointer<QWidget> m_frame;
};

} // namespace Tallik::Contacts
