#pragma once
// Tallik::Pnv::PinCodeField: a six-cell code field, left to right: digits only, each cell an
// underline (accent under the selected cell, light grey under the others, red in error); a paste
// is offered only when the clipboard reads as a whole number, after a confirmation.
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Pnv {

class PinCodeField : public QWidget {
public:
    static constexpr int kLength = 6;
    static constexpr int kCellHeight = 50;
    static constexpr int kLine = 2;

    PinCodeField(TKD::UiContext& ctx, std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // Sets the digits (at most six) without telling the change callback.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    bool isPasted() const { return m_pasted; }
    // In error: red, and no input taken.
    void setError(bool error);
    bool isError() const { return m_error; }
    // Offers text for pasting: refused unless it reads as a whole number; otherwise the
    // confirmation asks first.
    bool paste(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    void edit(const QString& text, bool pasted);

    TKD::UiContext& m_ctx;
    std::function<void(const QString&)> m_onChanged;
    QString m_text;
    bool m_pasted = false;
    bool m_error = false;
};

} // namespace Tallik::Pnv
