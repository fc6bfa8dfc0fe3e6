#pragma once
// Tallik::Calls::DialPad: the number field, the twelve keys and, for the dialler, the green Call
// button. Key taps append to the field and tell onChanged with the whole text. The pad is compact
// when the width it gets (the smaller of its shown parent's and maxWidth) is below 300, and follows
// its parent's resizes across that width. The Call button
// dials the field (remembering the number; a national number in the country of the persona's
// number) and clears it once the call started; on an empty field it fills in the newest call of
// the history, else the last number dialled. GUI thread only.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QEvent;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialInput;
class DialKey;

class DialPad : public QWidget {
public:
    static constexpr QRgb kCallGreen = 0xFF38A727;
    static bool isCompactFor(double available, double maxWidth) { return std::min(available, maxWidth) < 300; }

    DialPad(TKD::UiContext& ctx, const QString& initialText, std::function<void(const QString&)> onChanged,
            bool showCallButton, double maxWidth, QWidget* parent = nullptr);

    QString text() const;
    DialInput* input() const { return m_input; }
    QWidget* callButton() const { return m_call; }
    bool isCompact() const { return m_compact; }
    // Another widest width, in place: the field keeps its text, focus and cursor.
    void setMaxWidth(double maxWidth);
    // Appends text to the field as a key would.
    void handleKeyTap(const QString& text);
    void onCall();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    // Compact or not for the parent's width now; the pieces follow a change.
    void followParentWidth();
    void applyCompact();

    TKD::UiContext& m_ctx;
    std::function<void(const QString&)> m_onChanged;
    double m_maxWidth;
    bool m_compact;
    QVBoxLayout* m_column = nullptr;
    QGridLayout* m_grid = nullptr;
    DialInput* m_input = nullptr;
    std::vector<DialKey*> m_keys;
    QWidget* m_call = nullptr;
    QPointer<QWidget> m_watched;
};

} // namespace Tallik::Calls
