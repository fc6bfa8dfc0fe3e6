#pragma once
// Tallik::Contacts::ContactUtils: the editors of contact attributes: a social id (the network's
// name above a field and a trash button) and a plain attribute (a field and a trash button).
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class QLineEdit;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class TextController;
}

namespace Tallik::Contacts {

class ContactUtils {
public:
    static constexpr int kSocialFieldWidth = 256;
    static constexpr int kTrashSize = 36;
    static constexpr int kMaxLength = 100;

    // "Facebook", "Instagram", "LinkedIn", "Twitter", else "Unknown".
    static QString socialNetworkName(const QString& protocol);
    // width: the field's width (the profile editor gives 256); infinite: the field fills the row.
    static QWidget* buildSocialMediaEditor(TKD::UiContext& ctx, const TKD::Zaz::ZazSocialIdInfo& info,
                                           const std::shared_ptr<Widgets::TextController>& controller, double width,
                                           std::function<void()> onRemove);
    // inputWidth 0: the field fills the row.
    static QWidget* buildAttrEditor(TKD::UiContext& ctx, const std::shared_ptr<Widgets::TextController>& controller,
                                    const QString& hint, std::function<void()> onDelete, int inputWidth = 0);
    // The kit's outlined single-line field: grey hint, at most 100 characters.
    static QLineEdit* outlinedField(const QString& hint);
};

} // namespace Tallik::Contacts
