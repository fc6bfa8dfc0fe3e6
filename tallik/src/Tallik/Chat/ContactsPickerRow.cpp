#include "Tallik/Chat/ContactsPickerRow.h"

#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Widgets/Controls/NewChatTap.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;

ContactsPickerRow::ContactsPickerRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact, bool picked,
                                     bool withCheckBox, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_contact(std::move(contact)), m_picked(picked), m_onTap(std::move(onTap))
{
    setObjectName("contactRow");
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    row->addWidget(ContactAvatar::build(ctx, m_contact, kAvatarSize, kAvatarSize, {.showStatus = false}));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = KitLabel::make(m_contact->displayName(), KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
    name->setObjectName("contactName");
    texts->addWidget(name);
    if (!m_contact->defaultNumber().isEmpty())
        texts->addWidget(KitLabel::make(m_contact->defaultNumber(), KitFont::regular(12),
                                        QColor::fromRgba(KitColors::grey)));
    row->addLayout(texts, 1);
    auto tap = [this] { this->tap(); };
    if (withCheckBox) {
        row->addWidget(CheckBox::build(ctx, m_picked, [tap](bool) { tap(); }));
    } else if (m_picked) {
        row->addWidget(new AssetIcon(ctx, CheckBox::kCheckIcon, {20, 20}, QColor::fromRgba(KitColors::accent)));
    }
    attachTap(this, tap);
}

void ContactsPickerRow::tap()
{
    if (m_onTap) m_onTap();
}

} // namespace Tallik::Chat
