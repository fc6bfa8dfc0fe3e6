#pragma once
// Tallik::Widgets::VerifiedInfo: the verified-account mark: the verify picture with a hover
// tooltip that explains it.
#include <QString>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class VerifiedInfo {
public:
    static constexpr int kDefaultSize = 14;
    static constexpr double kTitleLineHeight = 1.5;
    static constexpr double kBodyLineHeight = 1.256875;
    // The mark, size x size, named key (an empty key leaves the name unset).
    static QWidget* mark(TKD::UiContext& ctx, const QString& key = {}, int size = kDefaultSize);
    // The tooltip's content: the title over the explanation.
    static QWidget* _createInfo();
};

} // namespace Tallik::Widgets
