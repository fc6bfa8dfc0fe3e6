#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"

#include "Tallik/Contacts/ContactUtils.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/KitLineEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::ProfileCards {

using namespace Widgets;

UserGeneratedContentMemoEditScreen::UserGeneratedContentMemoEditScreen(TKD::UiContext& ctx,
                                                                       UserGeneratedContent::Ptr memo, bool isNew,
                                                                       std::function<void(Outcome)> onDone)
    : ViewPage(true), m_ctx(ctx), m_content(std::move(memo)), m_isNew(isNew), m_onDone(std::move(onDone))
{
    if (m_content && m_content->kind() == UserGeneratedContent::Kind::memo) {
        m_caption = m_content->memoValue().caption;
        m_memo = m_content->memoValue().memo;
    }
}

void UserGeneratedContentMemoEditScreen::setTexts(const QString& caption, const QString& memo)
{
    m_caption = caption.left(kCaptionLength);
    m_memo = memo;
    update();
}

void UserGeneratedContentMemoEditScreen::finish(Outcome outcome)
{
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    if (done) done(std::move(outcome));
}

void UserGeneratedContentMemoEditScreen::save()
{
    if (!canSave()) return;
    const auto alignment = m_content ? m_content->alignment() : UserGeneratedContentAlignment::fullWidth;
    finish(std::optional(std::optional(UserGeneratedContent::memo(alignment, {m_caption, m_memo}))));
    popPage();
}

void UserGeneratedContentMemoEditScreen::remove()
{
    finish(std::optional<UserGeneratedContent::Ptr>());
    popPage();
}

void UserGeneratedContentMemoEditScreen::onBack()
{
    finish(std::nullopt);
    ViewPage::onBack();
}

void UserGeneratedContentMemoEditScreen::onPageRemoved()
{
    finish(std::nullopt);
    ViewPage::onPageRemoved();
}

QWidget* UserGeneratedContentMemoEditScreen::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget(parent);
    body->setObjectName("ugcMemoEdit");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(10);
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UserGeneratedContentMemoEditScreen>(weak.lock()); };
    column->addWidget(KitLabel::make("Caption", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    QLineEdit* caption = Contacts::ContactUtils::outlinedField("Enter something");
    caption->setObjectName("ugcCaptionField");
    caption->setMaxLength(kCaptionLength);
    caption->setText(m_caption);
    QObject::connect(caption, &QLineEdit::textEdited, caption, [self](const QString& t) {
        if (auto p = self()) p->m_caption = t;
    });
    column->addWidget(caption);
    column->addWidget(KitLabel::make("Memo", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    auto* memo = new QPlainTextEdit;
    memo->setObjectName("ugcMemoField");
    memo->setPlainText(m_memo);
    memo->setMinimumHeight(160);
    column->addWidget(memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonTextOptions look;
    look.width = 160;
    if (!m_isNew) {
        look.style = 1;
        QWidget* del = Button::withText(
            [self] {
                if (auto p = self()) p->remove();
            },
            "Delete", look);
        del->setObjectName("ugcDelete");
        buttons->addWidget(del);
        buttons->addStretch(1);
        look.style = 2;
    }
    QPointer<QWidget> saveButton;
    QWidget* save = Button::withText(
        [self] {
            if (auto p = self()) p->save();
        },
        "Save", look);
    save->setObjectName("ugcSave");
    save->setEnabled(canSave());
    saveButton = save;
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [self, memo, saveButton] {
        auto p = self();
        if (!p) return;
        p->m_memo = memo->toPlainText();
        if (saveButton) saveButton->setEnabled(p->canSave());
    });
    buttons->addWidget(save);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return body;
}

} // namespace Tallik::ProfileCards
