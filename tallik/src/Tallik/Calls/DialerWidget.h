#pragma once
// Tallik::Calls::DialerWidget: the Phone tab's home content while there is no call: the dial pad
// with its Call button at the bottom, centred, at most 425 wide; the field starts with the Phone
// tab's pending dial text. GUI thread only.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialPad;

class DialerWidget : public QWidget {
public:
    static constexpr double kMaxWidth = 425;

    DialerWidget(TKD::UiContext& ctx, const QString& initialText, QWidget* parent = nullptr);
    DialPad* pad() const { return m_pad; }

private:
    DialPad* m_pad;
};

} // namespace Tallik::Calls
