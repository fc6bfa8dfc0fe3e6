/*
 * Lets the user edit a chat's name and description and writes both back in one step on Save.
 * Typing in the name goes through onNameEdited, which cuts it to the limit and clears the last
 * error. _saveChatInfo then either shows an error and leaves the dialog open, or changes the chat,
 * notifies and closes. setError keeps the stored text, the label and the underline in agreement.
 */
#include "Tallik/Chat/ChatProfileEditor.h"

#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/OvalLink.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;

namespace {

constexpr int kPadding = 20;
constexpr int kErrorHeight = 30;

// Setting a style sheet replaces the earlier one whole, so both states repeat the full rule and
// differ in the underline colour alone.
QString nameSheet(bool error)
{
    return QStringLiteral(
               "QLineEdit { background: white; border: none; border-bottom: 1px solid %1; padding: 5px 0px 5px 0px; color: %2; }")
        .arg(KitColors::css(error ? KitColors::red : KitColors::lineGrey), KitColors::css(KitColors::darkText));
}

} // namespace

// The chat must not be null: its title and description are read while the fields are built.
ChatEditProfileWidget::ChatEditProfileWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat_,
                                             QWidget* parent)
    : QWidget(parent), chat(std::move(chat_)), m_ctx(ctx)
{
    setObjectName("chatEditProfile");
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    column->addWidget(KitLabel::make("Name", KitFont::semibold(16), dark));
    column->addSpacing(10);
    m_name = new KitLineEdit;
    m_name->setObjectName("chatName");
    m_name->setFont(KitFont::regular(16));
    // The limit cuts what is typed; a longer stored title shows whole and is refused on saving.
    m_name->setText(chat->title());
    m_name->setStyleSheet(nameSheet(false));
    // textEdited fires for the user's typing but not for text set by code, so clear() in
    // _saveChatInfo does not come back through onNameEdited.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { onNameEdited(text); });
    column->addWidget(m_name);
    m_errorLabel = KitLabel::make(QString(), KitFont::semibold(14), QColor::fromRgba(KitColors::red));
    m_errorLabel->setObjectName("chatNameError");
    // A fixed height keeps the fields below from moving when a message appears or goes.
    m_errorLabel->setFixedHeight(kErrorHeight);
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_errorLabel);
    column->addWidget(KitLabel::make("Description", KitFont::semibold(16), dark));
    column->addSpacing(10);
    m_description = new QPlainTextEdit;
    m_description->setObjectName("chatDescription");
    m_description->setFont(KitFont::regular(16));
    m_description->setPlaceholderText("Optional");
    m_description->setPlainText(chat->description());
    m_description->setStyleSheet(KitFieldSheet::of("QPlainTextEdit", {.padding = "16px"}));
    const QFontMetrics fm(m_description->font());
    // Room for four lines plus padding: a line spacing of 22 and a document margin of 4 give 88 +
    // 32 + 2 + 8 = 130. The 16 repeats the padding in the sheet above, so the two change together.
    m_description->setFixedHeight(fm.lineSpacing() * kDescriptionLines + 2 * 16 + 2 +
                                  2 * int(m_description->document()->documentMargin()));
    column->addWidget(m_description);
    column->addStretch(1);
    auto* caption = KitLabel::make("Save", KitFont::semibold(18), Qt::white);
    caption->setAlignment(Qt::AlignCenter);
    caption->setContentsMargins(12, 0, 12, 0);
    auto* save = new OvalLink(156, 45, QColor::fromRgba(KitColors::accent), caption, [this] { _saveChatInfo(); });
    save->setObjectName("chatProfileSave");
    m_save = save;
    column->addWidget(save, 0, Qt::AlignRight | Qt::AlignBottom);

    DialogWidget::Options o;
    o.width = kWidth;
    o.height = kHeight;
    auto* frame = new DialogWidget(ctx, content, "Edit chat profile", o);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The dialog takes the size its frame reports when offered ample room, and stays fixed at it.
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

ChatEditProfileWidget* ChatEditProfileWidget::show(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazChat>& chat)
{
    auto* dialog = new ChatEditProfileWidget(ctx, chat);
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

int ChatEditProfileWidget::characterCount(const QString& text)
{
    return Widgets::CharacterLimit::count(text);
}

QString ChatEditProfileWidget::limitCharacters(const QString& text, int limit)
{
    return Widgets::CharacterLimit::limit(text, limit);
}

void ChatEditProfileWidget::onNameEdited(const QString&)
{
    Widgets::CharacterLimit::enforce(*m_name, kNameLimit);
    setError(QString());
}

void ChatEditProfileWidget::setError(const QString& error)
{
    m_error = error;
    m_errorLabel->setText(error);
    m_name->setStyleSheet(nameSheet(!error.isEmpty()));
}

void ChatEditProfileWidget::_saveChatInfo()
{
    const QString name = m_name->text().trimmed();
    // size() counts UTF-16 units while the field limits user-perceived characters, so 70 emoji of
    // two units each fit the field but make 140 here and are refused.
    if (name.size() > kNameLimit) {
        setError("Chat name can't be longer than 128 characters");
        return;
    }
    if (name.isEmpty()) {
        // Spaces alone trim to nothing; the field is emptied to match the message.
        m_name->clear();
        setError("Chat name can't be empty");
        return;
    }
    // Both texts go in before the listeners are told, so that they can read the new values.
    // Closing comes last because the dialog may not outlive it.
    chat->editChatProfile(name, m_description->toPlainText().trimmed());
    chat->onChanged();
    OverlayLayer::closeDialog(m_ctx, this);
}

} // namespace Tallik::Chat
