#pragma once
// Tallik::Widgets::TallikInputDialog: asks for one line of text (a name): title, message, a field
// with the hint "Enter name" (at most 100 user-perceived characters) and the action button, disabled while the
// field is empty. The button or Enter closes the dialog and hands the text, as typed, to done;
// the close button closes it and calls nothing. present() closes any open overlay dialog first;
// Escape leaves this one open.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class KitLineEdit;

class TallikInputDialog : public QWidget {
public:
    using Done = std::function<void(const QString& text)>;

    static constexpr int kWidth = 350;
    static constexpr int kPadding = 24;
    static constexpr int kMaxLength = 100;
    static constexpr const char* kHint = "Enter name";

    // Shows the dialog; returns its overlay id.
    static int64_t present(TKD::UiContext& ctx, const QString& action, Done done, const QString& message,
                           const QString& title, const std::optional<QString>& inputValue = std::nullopt);

    TallikInputDialog(TKD::UiContext& ctx, const QString& title, const QString& message,
                      const std::optional<QString>& inputValue, const QString& action, Done done);

    KitLineEdit* field() const { return m_field; }
    QWidget* actionButton() const { return m_action; }
    QWidget* closeButton() const { return m_close; }

private:
    // Brings the action button to the field's text in place (no tap while the field is empty).
    void buildAction();
    void submit();
    void close_();

    TKD::UiContext& m_ctx;
    QString m_actionText;
    Done m_done;
    KitLineEdit* m_field = nullptr;
    QVBoxLayout* m_actionSlot = nullptr;
    QWidget* m_action = nullptr;
    bool m_actionEnabled = false;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Widgets
