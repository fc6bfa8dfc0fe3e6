#include "Tallik/Login/SignupWidget.h"

#include "Tallik/Login/ProfilePicture.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFieldSheet.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Avatars/PictureSources.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

namespace Tallik::Login {

using namespace Widgets;

SignupWidget::SignupWidget(TKD::UiContext& ctx, OnSignup onSignup, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_onSignup(std::move(onSignup))
{
    setObjectName("signup");
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    const QColor grey = QColor::fromRgba(KitColors::grey);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setMaximumWidth(kMaxWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Centred, as wide as the page allows up to the limit; the fields and the button take that width.
    outer->addWidget(content, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* intro = KitLabel::make("Let's set up your account", KitFont::regular(14), grey, content);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);
    column->addSpacing(40);

    m_picture =
        new ProfilePicture(ctx, ProfilePicture::getCameraBadgeBuilder(ctx, 0.4, 0.4, [this] { onPictureTap(); }),
                           std::nullopt, content);
    Button::withChild(m_picture, [this] { onPictureTap(); });
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    column->addWidget(KitLabel::make("Name", KitFont::semibold(16), dark, content));
    m_name = new KitLineEdit(content);
    m_name->setObjectName("signupName");
    m_name->setFont(KitFont::regular(16));
    m_name->setHint("Type your name here", grey);
    m_name->setFrame(false);
    m_name->setTextMargins(0, 0, 0, 0);
    m_name->setStyleSheet(QString("QLineEdit { border: none; padding: 0; background: transparent; color: %1; }")
                              .arg(KitColors::css(KitColors::darkText)));
    m_name->setMaxLength(kMaxLength);
    QObject::connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) setNameMissing(false);
    });
    // Enter submits the form, as "Let's go" does; the keyboard focus leaves the name.
    QObject::connect(m_name, &QLineEdit::returnPressed, m_name, [this] {
        m_name->clearFocus();
        saveChanges();
    });
    column->addWidget(m_name);
    column->addSpacing(10);

    m_missing =
        KitLabel::make("Please enter your name", KitFont::regular(16), QColor::fromRgba(KitColors::errorText), content);
    m_missing->setObjectName("signupNameMissing");
    column->addWidget(m_missing);
    m_missingGap = new QWidget(content);
    m_missingGap->setFixedHeight(10);
    column->addWidget(m_missingGap);

    column->addWidget(KitLabel::make("BIO", KitFont::semibold(16), dark, content));
    column->addSpacing(10);
    m_bio = new QPlainTextEdit(content);
    m_bio->setObjectName("signupBio");
    m_bio->setFont(KitFont::regular(16));
    m_bio->setPlaceholderText("Optional");
    m_bio->setStyleSheet(KitFieldSheet::of("QPlainTextEdit", {.padding = "8px"}));
    QPalette pal = m_bio->palette();
    pal.setColor(QPalette::PlaceholderText, grey);
    m_bio->setPalette(pal);
    // Up to four lines show; more scroll.
    const int line = QFontMetrics(m_bio->font()).lineSpacing();
    m_bio->setFixedHeight(4 * line + 2 * 8 + 2 + int(m_bio->document()->documentMargin() * 2));
    QObject::connect(m_bio, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_bio->toPlainText();
        if (text.size() <= kMaxLength) return;
        // Longer input is cut, the cursor at the end.
        const QSignalBlocker block(m_bio);
        m_bio->setPlainText(text.left(kMaxLength));
        m_bio->moveCursor(QTextCursor::End);
    });
    column->addWidget(m_bio);
    column->addSpacing(16);

    m_go = Button::solidWithText([this] { saveChanges(); }, "Let's go");
    m_go->setObjectName("signupGo");
    // Like every child of the column, the button takes its width.
    m_go->setMinimumWidth(0);
    m_go->setMaximumWidth(QWIDGETSIZE_MAX);
    m_go->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_go);
    setNameMissing(false);
}

void SignupWidget::setNameMissing(bool missing)
{
    m_nameMissing = missing;
    m_missing->setVisible(missing);
    m_missingGap->setVisible(missing);
}

void SignupWidget::saveChanges()
{
    const QString name = m_name->text();
    const QString bio = m_bio->toPlainText();
    if (name.isEmpty()) {
        setNameMissing(true);
        return;
    }
    if (m_onSignup) m_onSignup(SignupInfo{name, bio, m_chosen, true});
}

void SignupWidget::onPictureTap()
{
    QPointer<SignupWidget> self(this);
    TKD::UiContext& ctx = m_ctx;
    PictureSources::pick(
        ctx,
        [self, &ctx](std::optional<QString> path) {
            if (!self || !path) return;
            if (path->isEmpty() || !QFileInfo(*path).isFile()) {
                TallikWarningDialog::show(ctx, "Please, contact customer support, if problem persists.",
                                          "Cant load this file", {"Continue", nullptr, {}});
                return;
            }
            self->m_chosen = *path;
            self->m_picture->setSource(QUrl::fromLocalFile(*path));
        },
        "Choose your profile image");
}

} // namespace Tallik::Login
