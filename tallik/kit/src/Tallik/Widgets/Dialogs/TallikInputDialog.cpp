#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"

#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Text/CharacterLimit.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Text/StyleText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {

// Dense: 5 above and below the text, no side padding; an underline with rounded upper corners.
QString fieldStyleSheet()
{
    return QStringLiteral("QLineEdit { background: white; border: none; border-bottom: 1px solid %1; "
                          "border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 5px 0px; "
                          "color: %2; }")
        .arg(KitColors::css(KitColors::lineGrey), KitColors::css(KitColors::darkText));
}

} // namespace

TallikInputDialog::TallikInputDialog(TKD::UiContext& ctx, const QString& title, const QString& message,
                                     const std::optional<QString>& inputValue, const QString& action, Done done)
    : m_ctx(ctx), m_actionText(action), m_done(std::move(done))
{
    setObjectName("inputDialog");
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 8, 0, kPadding);
    v->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(kPadding, 0, kPadding, 0);
    column->setSpacing(0);
    auto* titleLabel = new LinesLabel(title, KitFont::semibold(24), dark, 2, Qt::AlignHCenter);
    titleLabel->setObjectName("inputTitle");
    column->addWidget(titleLabel);
    column->addSpacing(16);
    auto* messageLabel = new LinesLabel(message, KitFont::regular(14), dark, 10, Qt::AlignHCenter);
    messageLabel->setObjectName("inputMessage");
    column->addWidget(messageLabel);
    column->addSpacing(24);

    m_field = new KitLineEdit;
    m_field->setObjectName("inputField");
    StyleText::regular16().apply(m_field);
    m_field->setStyleSheet(fieldStyleSheet());
    m_field->setHint(kHint, QColor::fromRgba(KitColors::grey));
    m_field->setText(inputValue.value_or(QString()));
    // The limit counts characters (an emoji is one); a cut changes the text again, and that
    // change rebuilds the button.
    QObject::connect(m_field, &QLineEdit::textChanged, this, [this] {
        if (!CharacterLimit::enforce(*m_field, kMaxLength)) buildAction();
    });
    QObject::connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(m_field);
    column->addSpacing(16);
    m_actionSlot = new QVBoxLayout;
    m_actionSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_actionSlot);
    buildAction();
    v->addLayout(column);
    // The close row goes on top, but into the focus chain after the field: the overlay focuses
    // the first control of its top item, and typing should start at once.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->addStretch(1);
    m_close = Button::roundClose(ctx, [this] { close_(); });
    top->addWidget(m_close);
    v->insertLayout(0, top);

    auto* box = new RoundBox(body, QMargins(), 16, Qt::white, std::nullopt, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    setFixedWidth(kWidth);
}

int64_t TallikInputDialog::present(TKD::UiContext& ctx, const QString& action, Done done, const QString& message,
                                   const QString& title, const std::optional<QString>& inputValue)
{
    auto* dialog = new TallikInputDialog(ctx, title, message, inputValue, action, std::move(done));
    return OverlayLayer::showDialog(ctx, dialog, {false, 0, nullptr});
}

void TallikInputDialog::buildAction()
{
    const bool enabled = !m_field->text().isEmpty();
    if (m_action && m_actionEnabled == enabled) return;
    m_actionEnabled = enabled;
    const ButtonTextOptions options{2, {}, {}, 45, kWidth - 2 * kPadding, {}};
    if (!m_action) {
        m_action = Button::withText([this] { submit(); }, m_actionText, options);
        m_actionSlot->addWidget(m_action);
    }
    // The button stays: its hover and press go on.
    Button::setTextEnabled(m_action, enabled, options);
}

void TallikInputDialog::submit()
{
    const QString text = m_field->text();
    if (text.isEmpty() || !m_done) return;
    // At most once: the dialog goes with its first submit.
    const Done done = std::move(m_done);
    m_done = nullptr;
    close_();
    done(text);
}

void TallikInputDialog::close_()
{
    OverlayLayer::closeDialog(m_ctx, this);
}

} // namespace Tallik::Widgets
