#pragma once
// Tallik::Calls::DialKey: one key of the dial pad: its digit (semibold) over its letters (grey),
// a light background under the mouse. A tap sends the digit as DTMF to the active call, whatever
// its status, then tells onTap. Held for half a second it asks onLongPress with its letters; when
// that does not handle it, the release works as a tap. GUI thread only.
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialKey : public QWidget {
public:
    static constexpr int kLongPressMs = 500;
    static constexpr QRgb kHover = 0xFFECF2FF;
    static constexpr QRgb kLetters = 0xFF8993A4;

    DialKey(TKD::UiContext& ctx, QString digit, QString letters, bool compact, std::function<void(QString)> onTap,
            std::function<bool(QString)> onLongPress = {}, QWidget* parent = nullptr);
    ~DialKey() override;

    const QString& digit() const { return m_digit; }
    bool isHovered() const { return m_hovered; }
    bool isCompact() const { return m_compact; }
    // Half-size digit and letters when compact.
    void setCompact(bool compact);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tap();
    void cancelHold();

    TKD::UiContext& m_ctx;
    QString m_digit;
    QString m_letters;
    bool m_compact;
    std::function<void(QString)> m_onTap;
    std::function<bool(QString)> m_onLongPress;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_longPressHandled = false;
    uint64_t m_hold = 0;
};

} // namespace Tallik::Calls
