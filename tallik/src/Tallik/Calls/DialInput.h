#pragma once
// Tallik::Calls::DialInput: the pad's number field: centred digits on a light background, the
// delete icon at its right. Typed or pasted text keeps only dial characters; a dial character
// typed on the keyboard also goes as DTMF to the active call once it is joined; the key is always
// passed on to the field. Every change tells onChanged. GUI thread only.
#include <QLineEdit>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialInput : public QLineEdit {
public:
    static constexpr QRgb kBackground = 0xFFFAFBFF;

    DialInput(TKD::UiContext& ctx, std::function<void(const QString&)> onChanged, bool compact,
              QWidget* parent = nullptr);

    // Removes the last character (if any) and tells onChanged.
    void deleteLast();
    QWidget* deleteButton() const { return m_delete; }
    // The compact field: 16 pt text instead of 28, a lower box.
    void setCompact(bool compact);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    std::function<void(const QString&)> m_onChanged;
    QWidget* m_delete = nullptr;
};

} // namespace Tallik::Calls
