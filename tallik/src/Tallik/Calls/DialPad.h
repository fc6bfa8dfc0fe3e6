#pragma once
// Tallik::Calls::DialPad: the number field, the twelve keys and, for the dialler, the green Call
// button. Key taps append to the field and tell onChanged with the whole text. The pad is compact
// when the width it gets (the smaller of its shown parent's and maxWidth) is below 300. The Call button
// dials the field (remembering the number; a national number in the country of the persona's
// number) and clears it once the call started; on an empty field it fills in the newest call of
// the history, else the last number dialled. GUI thread only.
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialInput;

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
    // Appends text to the field as a key would.
    void handleKeyTap(const QString& text);
    void onCall();

private:
    void changed();

    TKD::UiContext& m_ctx;
    std::function<void(const QString&)> m_onChanged;
    bool m_compact;
    DialInput* m_input = nullptr;
    QWidget* m_call = nullptr;
};

} // namespace Tallik::Calls
