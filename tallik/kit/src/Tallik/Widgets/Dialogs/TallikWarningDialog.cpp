/*
 * Builds a fixed-width card with a close button, a title, an optional subtitle, a message and one
 * action button, and turns service errors into the texts shown on it. showError logs and records
 * the error, then tries showStandardError, which takes its title and message from standardFor;
 * when that knows no text, a general one is used. Both paths end in show, which hands a new dialog
 * to OverlayLayer together with onClosed. The buttons and the Enter key only ask the overlay to
 * remove the dialog, so onClosed is never called directly here.
 */
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazError.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <limits>

namespace Tallik::Widgets {

namespace {
constexpr int kWidth = 350;
constexpr int kPadding = 24;

// Enter or Return on the dialog or anything in it presses its one button.
class EnterPresses : public QObject {
public:
    // The dialog is the parent and so deletes this object with itself. findChildren sees only the
    // widgets present at this moment, so construct this after the dialog's content is in place;
    // widgets added later are not watched.
    EnterPresses(QWidget* dialog, std::function<void()> press) : QObject(dialog), m_press(std::move(press))
    {
        dialog->installEventFilter(this);
        for (QWidget* w : dialog->findChildren<QWidget*>()) w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_press();
        // Eating the key keeps a focused button from acting on it too, and keeps it from
        // travelling up to a parent that is also watched, so one key event calls m_press once.
        return true;
    }

private:
    std::function<void()> m_press;
};
} // namespace

TallikWarningDialog::TallikWarningDialog(TKD::UiContext& ctx, const QString& title, const QString& subTitle,
                                         const QString& message, const QString& action)
    : m_ctx(&ctx)
{
    setObjectName("warningDialog");
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 8, 0, kPadding);
    v->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->addStretch(1);
    m_close = Button::roundClose(ctx, [this] { close_(); });
    top->addWidget(m_close);
    v->addLayout(top);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(kPadding, 0, kPadding, 0);
    text->setSpacing(0);
    auto* titleLabel = new LinesLabel(title, KitFont::semibold(24), dark, 2, Qt::AlignHCenter);
    titleLabel->setObjectName("warningTitle");
    text->addWidget(titleLabel);
    if (!subTitle.isEmpty()) {
        text->addSpacing(16);
        // The caller's own title: it wraps within the card, however long.
        auto* sub = new LinesLabel(subTitle, KitFont::semibold(16), dark, std::numeric_limits<int>::max(),
                                   Qt::AlignHCenter);
        sub->setObjectName("warningSubTitle");
        // 350 less 24 on either side leaves 302, the same width the message and the action button
        // get.
        sub->setWrapWidth(kWidth - 2 * kPadding);
        text->addWidget(sub);
    }
    text->addSpacing(16);
    auto* messageLabel = new LinesLabel(message, KitFont::regular(14), dark, 10, Qt::AlignHCenter);
    messageLabel->setObjectName("warningMessage");
    // A long message breaks at word boundaries within the card rather than losing its end.
    messageLabel->setWrapWidth(kWidth - 2 * kPadding);
    text->addWidget(messageLabel);
    text->addSpacing(24);
    m_action = Button::withText([this] { close_(); }, action, {2, {}, {}, 45, kWidth - 2 * kPadding, {}});
    m_action->setObjectName("warningAction");
    text->addWidget(m_action);
    v->addLayout(text);

    auto* box = new RoundBox(body, QMargins(), 16, Qt::white, std::nullopt, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    setFixedWidth(kWidth);
    // Lets the dialog itself hold the keyboard focus, so Enter can reach the filter when no child
    // has it.
    setFocusPolicy(Qt::StrongFocus);
    new EnterPresses(this, [this] { close_(); });
}

void TallikWarningDialog::close_()
{
    if (m_ctx) OverlayLayer::removeWidget(*m_ctx, this);
}

int64_t TallikWarningDialog::show(TKD::UiContext& ctx, const QString& message, const QString& title, Options options)
{
    auto* dialog = new TallikWarningDialog(ctx, title, options.subTitle, message, options.action);
    return OverlayLayer::pushDialog(ctx, dialog, {true, 0, std::move(options.onClosed)});
}

int64_t TallikWarningDialog::show(TKD::UiContext& ctx, const QString& message, const QString& title)
{
    return show(ctx, message, title, Options{});
}

// The first match wins, and the error's type is tested before its more specific conditions: a
// ZazError of type Network gets the network text whatever else it reports. An empty result leaves
// the choice of text to the caller.
std::optional<TallikWarningDialog::Standard> TallikWarningDialog::standardFor(const TKD::TallikError& e)
{
    if (e.type == TKD::TallikError::Network)
        return Standard{
            "Network error",
            "It appears you are not connected to the Internet,\nplease check the connection and try again."};
    if (e.type == TKD::TallikError::HttpStatus)
        return Standard{"Error", "We are experiencing technical difficulties,\nplease try again later."};
    if (e.isTooManyRequests())
        return Standard{"Too fast", "We received too many requests from your location.\nPlease try again later."};
    if (e.isInvalidParams()) {
        // A missing and an empty message count alike: with nothing to tell the user the error is
        // treated as unknown. Otherwise its own text is shown, and the false below drops the
        // caller's subtitle.
        if (e.mess.value_or("").isEmpty()) return std::nullopt;
        return Standard{"Bad parameters", *e.mess, false};
    }
    // The pointer form of the cast gives null for any other error class instead of throwing.
    const auto* zaz = dynamic_cast<const TKD::Zaz::Api::ZazError*>(&e);
    if (!zaz) return std::nullopt;
    if (zaz->isUpgradeRequired())
        return Standard{"Upgrade required",
                        "You use too old version of tallik application,\nplease try update your application."};
    if (zaz->isInsufficientBalance())
        return Standard{
            "Insufficient balance",
            "You not have enough funds on your balance.\nPlease add more funds to your balance and try again."};
    return std::nullopt;
}

bool TallikWarningDialog::showStandardError(TKD::UiContext& ctx, const TKD::TallikError& error,
                                            std::function<void()> onClosed, const QString& subTitle)
{
    const auto standard = standardFor(error);
    if (!standard) return false;
    show(ctx, standard->message, standard->title,
         {"OK", std::move(onClosed), standard->withSubTitle ? subTitle : QString()});
    return true;
}

void TallikWarningDialog::showError(TKD::UiContext& ctx, const QString& title, const TKD::TallikError& error,
                                    std::function<void()> onClosed)
{
    ctx.log.error(title + ": " + error.toString());
    // Recorded before a text is chosen, so last() also covers errors that get the general text.
    // Dialogs opened through show or showStandardError directly leave the record as it is.
    ctx.single<Record>().last = std::make_pair(title, error);
    // onClosed is copied here, not moved, because the fallback still needs it when this returns
    // false. With the title "Save", a network error shows "Network error" with "Save" beneath it,
    // while an unknown one shows "Save" above "Something went wrong".
    if (!showStandardError(ctx, error, onClosed, title))
        show(ctx, "Something went wrong", title, {"OK", std::move(onClosed), {}});
}

const std::optional<std::pair<QString, TKD::TallikError>>& TallikWarningDialog::last(TKD::UiContext& ctx)
{
    return ctx.single<Record>().last;
}

} // namespace Tallik::Widgets
