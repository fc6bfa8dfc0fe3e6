#pragma once
// Tallik::Utils::FailedListView: the body of a cloud list whose load failed: "Something goes
// wrong" in red, what could not be loaded, and the link "Try again".
#include <QString>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

struct FailedListView {
    // objectName names the view; the link is "<objectName>TryAgain".
    static QWidget* build(const QString& text, std::function<void()> onRetry, const QString& objectName);
};

} // namespace Tallik::Utils
