#pragma once
// Tallik::Mw::AccountWarning: the notice of an account flag ("warning", "restricted", and the SMS
// flags "limit" and "business_unregistered"), acknowledged with "I understand" (the close
// action). Another flag shows the frame without subtitle and info.
#include <QString>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class AccountWarning {
public:
    static constexpr int kMaxWidth = 460;
    static constexpr int kMaxHeight = 700;

    static QWidget* create(TKD::UiContext& ctx, const QString& flag, std::function<void()> onClose);

private:
    // The flag's subtitle, semi-bold 16.
    static QWidget* _subTitle(const QString& text);
    // The selectable grey info text and, when given, its bold second line below it.
    static QWidget* _info(const QString& text, const QString& secondLine);
};

} // namespace Tallik::Mw
