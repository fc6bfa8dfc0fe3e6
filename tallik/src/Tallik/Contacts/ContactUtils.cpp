/*
 * Builds the rows in which a contact's attributes are edited. The social editor stacks a label
 * over the plain attribute row, so both kinds share one field style and one delete button. Text
 * passes between the field and the caller through the controller bound to it, while the trash
 * button only calls the callback it was given and removes nothing itself. The widgets are returned
 * without a parent, so the caller has to put them in a layout or own them.
 */
#include "Tallik/Contacts/ContactUtils.h"

#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Text/TextController.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/FieldFilter.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Tallik::Contacts {

using namespace Widgets;

// The match is exact and case-sensitive: "twitter" gives "Twitter", while "Twitter" or an empty
// protocol gives "Unknown".
QString ContactUtils::socialNetworkName(const QString& protocol)
{
    if (protocol == "facebook") return "Facebook";
    if (protocol == "instagram") return "Instagram";
    if (protocol == "linkedin") return "LinkedIn";
    if (protocol == "twitter") return "Twitter";
    return "Unknown";
}

QLineEdit* ContactUtils::outlinedField(const QString& hint)
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(hint);
    field->setFont(KitFont::regular(16));
    field->setValidator(new FieldFilter(kMaxLength, false, field)); // characters as a reader counts them
    field->setMinimumHeight(40);
    field->setStyleSheet(KitFieldSheet::of("QLineEdit",
                                           {.padding = "0 12px", .bodySize = true, .focused = KitColors::accent}));
    QPalette pal = field->palette();
    // Only the placeholder role is changed, so the grey does not reach the typed text.
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(KitColors::grey));
    field->setPalette(pal);
    return field;
}

namespace {

QToolButton* trashButton(TKD::UiContext& ctx, std::function<void()> onTap)
{
    auto* b = new QToolButton;
    b->setObjectName("trash");
    b->setIcon(QIcon(Style::AssetStore::of(ctx).pixmap("assets/img/trash.svg", QSize(20, 20), std::nullopt,
                                                       qApp->devicePixelRatio())));
    b->setIconSize(QSize(20, 20));
    b->setFixedSize(ContactUtils::kTrashSize, ContactUtils::kTrashSize);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QToolButton::clicked, b, [onTap = std::move(onTap)] {
        // Calling an empty std::function throws, so a button made without a callback just does
        // nothing.
        if (onTap) onTap();
    });
    return b;
}

} // namespace

QWidget* ContactUtils::buildAttrEditor(TKD::UiContext& ctx, const std::shared_ptr<Widgets::TextController>& controller,
                                       const QString& hint, std::function<void()> onDelete, int inputWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLineEdit* field = outlinedField(hint);
    controller->bind(field);
    // With a fixed width the stretch at the end takes the spare room and the trash button stays
    // right beside the field. Without one the field itself takes that room and pushes the button
    // to the row's end.
    if (inputWidth > 0) {
        field->setFixedWidth(inputWidth);
        layout->addWidget(field);
        layout->addWidget(trashButton(ctx, std::move(onDelete)));
        layout->addStretch(1);
    } else {
        layout->addWidget(field, 1);
        layout->addWidget(trashButton(ctx, std::move(onDelete)));
    }
    return row;
}

QWidget* ContactUtils::buildSocialMediaEditor(TKD::UiContext& ctx, const TKD::Zaz::ZazSocialIdInfo& info,
                                              const std::shared_ptr<Widgets::TextController>& controller, double width,
                                              std::function<void()> onRemove)
{
    auto* box = new QWidget;
    // The protocol is part of the object name, so editors of different networks can be told apart.
    box->setObjectName("social_" + info.protocol);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);
    auto* name = new QLabel(socialNetworkName(info.protocol));
    name->setObjectName("networkName");
    name->setFont(KitFont::regular(16));
    name->setStyleSheet("color: " + KitColors::css(KitColors::darkText));
    column->addWidget(name);
    // Infinity becomes 0, which buildAttrEditor() takes as "fill the row"; casting infinity to int
    // would be undefined. A finite width loses its fraction: 256.0 gives 256.
    column->addWidget(buildAttrEditor(ctx, controller, "Enter social identifier", std::move(onRemove),
                                      std::isinf(width) ? 0 : static_cast<int>(width)));
    return box;
}

} // namespace Tallik::Contacts
