/*
 * Turns a failed message's error code into either an account warning dialog or a popup with a
 * reason and actions. show picks the path: 405 and 406 go to showAcountWarning, any other code
 * builds the popup, whose wording textsFor settles once in the constructor. One Shown flag per
 * UiContext links show, hide, isShown and the dialog's dispose callback, so a popup closed by any
 * route can be followed by a new one. The action handlers work on the message and chat kept by the
 * popup, or on the payment manager, and then call hide.
 */
#include "Tallik/Chat/MessageErrorPopup.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "Tallik/Mw/AccountWarning.h"
#include "Tallik/Mw/StripePaymentManager.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;
using TKD::Zaz::ZazMsgType;

namespace {

// A row that runs its action as soon as the pointer goes down on it.
class PressRow : public QWidget {
public:
    explicit PressRow(std::function<void()> action) : m_action(std::move(action)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Other buttons are ignored, so a right click on a row does not resend or delete.
        if (event->button() != Qt::LeftButton) return;
        if (m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

// The message's text as built from its runs, with a mention for each mention run (UTF-8 bytes).
std::pair<QString, std::vector<TKD::Zaz::Mention>> builtTextOf(const TKD::Zaz::ZazMessage& message)
{
    // Without runs the stored text is used as it is, and no mentions are reported.
    if (message.textEntries.empty()) return {message.text, {}};
    QString text;
    std::vector<TKD::Zaz::Mention> mentions;
    // Offsets count UTF-8 bytes, not QString's UTF-16 units. With the runs "Hé " and a mention
    // "@Al", the first takes 4 bytes, so the mention is recorded at offset 4 with length 3.
    uint32_t bytes = 0;
    for (const TKD::Zaz::ZazTextEntry& e : message.textEntries) {
        const auto length = static_cast<uint32_t>(e.text.toUtf8().size());
        // A mention run with no value or no text gets no entry, but its text and bytes are still
        // added below, which keeps the later offsets right.
        if (e.type == TKD::Zaz::ZazTextEntry::Mention && e.value != 0 && length > 0)
            mentions.push_back({e.value, bytes, length});
        text += e.text;
        bytes += length;
    }
    return {text, mentions};
}

} // namespace

// Only 403 sets showAddFunds. A code outside 401 to 404 leaves title and text empty, unless the
// upload failed, which fills in the title alone.
MessageErrorPopup::Texts MessageErrorPopup::textsFor(int32_t statusCode, bool uploadFailed)
{
    Texts t;
    switch (statusCode) {
    case 401:
        t = {"Message not sent",
             "There was a problem sending  the message. It may be due to recipient being not available or carrier "
             "issues.",
             false};
        break;
    case 402:
        t = {"Rate limit exceeded",
             "You have sent too many messages recently. Please wait and try again. If you are on trial consider to "
             "upgrade to full subscription",
             false};
        break;
    case 403: t = {"Message not sent", "You do not have enough balance to send SMS", true}; break;
    case 404:
        t = {"Message not sent",
             "Messaging has not yet been enabled on your phone number.  If you have just purchased this number, "
             "please wait a few minutes and try again.  If problems persist, please contact customer support.",
             false};
        break;
    default: break;
    }
    // Comes after the switch because it replaces just the title: 403 with a failed upload keeps
    // the balance text and the funds button under the upload title.
    if (uploadFailed) t.title = "Failed to upload a file";
    return t;
}

void MessageErrorPopup::show(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                             const std::shared_ptr<TKD::Zaz::ZazChat>& chat)
{
    if (!message) return;
    // The two account codes are handled before the Shown flag is looked at, so their warning opens
    // even while the popup counts as shown, and does not mark it as shown.
    if (message->errorCode == 405) {
        showAcountWarning(ctx, "limit");
        return;
    }
    if (message->errorCode == 406) {
        showAcountWarning(ctx, "business_unregistered");
        return;
    }
    Shown& shown = ctx.single<Shown>();
    if (shown.isShown) return;
    OverlayLayer::DialogOptions options;
    // Runs when the dialog goes away without hide, such as by Escape. It captures the context and
    // not the popup, and looks the flag up again, so it needs nothing of the popup itself.
    options.onDispose = [&ctx] { ctx.single<Shown>().isShown = false; };
    OverlayLayer::showDialog(ctx, new MessageErrorPopup(ctx, message, chat), options);
    // Raised only after showDialog returns, so a dispose callback that runs during that call
    // cannot clear the flag of the new popup.
    shown.isShown = true;
}

void MessageErrorPopup::showAcountWarning(TKD::UiContext& ctx, const QString& kind)
{
    // The panel closes itself through the overlay directly. hide would not do here, since it
    // returns at once when the Shown flag is down.
    QWidget* panel = Mw::AccountWarning::create(ctx, kind, [&ctx] { OverlayLayer::closeDialog(ctx); });
    panel->setMaximumSize(600, 800);
    auto* spaced = new QWidget;
    spaced->setObjectName("accountWarningBox");
    auto* layout = new QVBoxLayout(spaced);
    // The outer widget exists for these 16 px above and below, which stay free around the box even
    // when the window is low.
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addWidget(OverlayLayer::defaultBox(panel));
    OverlayLayer::showDialog(ctx, spaced);
}

// Does nothing when the popup is not up, so a late call cannot close some other dialog:
// closeDialog is given no widget here. The flag is lowered before closing, and the dispose
// callback lowering it again changes nothing.
void MessageErrorPopup::hide(TKD::UiContext& ctx)
{
    Shown& shown = ctx.single<Shown>();
    if (!shown.isShown) return;
    shown.isShown = false;
    OverlayLayer::closeDialog(ctx);
}

bool MessageErrorPopup::isShown(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().isShown;
}

// message must not be null, which show checks beforehand. The texts are read through m_message
// because the parameter has been moved from by then; this relies on m_message being declared
// before m_texts in the class.
MessageErrorPopup::MessageErrorPopup(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                                     std::shared_ptr<TKD::Zaz::ZazChat> chat, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_message(std::move(message)),
      m_chat(std::move(chat)),
      m_texts(textsFor(m_message->errorCode, m_message->isAttachmentFailed()))
{
    setObjectName("messageErrorPopup");
    setFixedWidth(kWidth);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgba(KitColors::shadow));
    shadow->setBlurRadius(6 + 2 * 2);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(new AssetIcon(ctx, "assets/img/alert-circle.svg", QSize(20, 20),
                                      QColor::fromRgba(KitColors::red)));
    titleRow->addSpacing(8);
    QLabel* title = KitLabel::make(m_texts.title, KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
    title->setObjectName("messageErrorPopup.title");
    titleRow->addWidget(title, 1);
    QAbstractButton* close = Button::roundClose(
        ctx, [&ctx] { hide(ctx); }, this);
    close->setObjectName("messageErrorPopup.close");
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    QLabel* text = KitLabel::make(m_texts.text, KitFont::regular(14), QColor::fromRgba(KitColors::darkText));
    text->setObjectName("messageErrorPopup.text");
    text->setAlignment(Qt::AlignCenter);
    // The popup's width is fixed, so long texts must wrap: 350 less two 16 px margins leaves 318
    // px for a line.
    text->setWordWrap(true);
    column->addWidget(text);

    if (m_texts.showAddFunds) {
        column->addSpacing(16);
        column->addWidget(buildAddMoreFunds(), 0, Qt::AlignHCenter);
    }
    column->addSpacing(16);
    auto* separator = new QWidget(this);
    separator->setFixedHeight(1);
    // A plain QWidget does not fill itself with its palette's Window colour unless this is set;
    // without it the line would not show.
    separator->setAutoFillBackground(true);
    QPalette pal = separator->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::lineGrey));
    separator->setPalette(pal);
    column->addWidget(separator);
    column->addSpacing(16);
    column->addWidget(buildActionButton("assets/img/rotate.svg", "Retry", &MessageErrorPopup::retry));
    column->addSpacing(16);
    column->addWidget(buildActionButton("assets/img/trash.svg", "Delete message", &MessageErrorPopup::deleteMessage));
}

QWidget* MessageErrorPopup::buildAddMoreFunds()
{
    ButtonTextOptions funds;
    funds.width = 200;
    // The callback holds a QPointer, which turns null when the popup is destroyed, so a click
    // arriving later is dropped.
    QPointer<MessageErrorPopup> self(this);
    QWidget* button = Button::withText(
        [self] {
            if (self) self->addMoreFunds();
        },
        "Add more funds", funds);
    button->setObjectName("messageErrorPopup.addFunds");
    return button;
}

// Builds both action rows; the handler comes as a member pointer, so the rows differ only in icon,
// label and method. The label also forms the object name, as in "messageErrorPopup.Retry", so
// changing the wording changes the name.
QWidget* MessageErrorPopup::buildActionButton(const QString& icon, const QString& label,
                                              void (MessageErrorPopup::*action)())
{
    QPointer<MessageErrorPopup> self(this);
    auto* row = new PressRow([self, action] {
        if (self) (self.data()->*action)();
    });
    row->setObjectName("messageErrorPopup." + label);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* circle = new QWidget(row);
    circle->setFixedSize(40, 40);
    auto* inner = new QHBoxLayout(circle);
    // The margins leave the icon exactly its size: 40 less twice 12 is 16.
    inner->setContentsMargins(12, 12, 12, 12);
    inner->addWidget(new AssetIcon(m_ctx, icon, QSize(16, 16), QColor::fromRgba(KitColors::darkText)));
    circle->setObjectName("messageErrorPopup.circle");
    // The dot in the object name is escaped, as a style sheet would otherwise read what follows it
    // as a class. A radius of 20 px, half the side, makes the square a circle.
    circle->setStyleSheet("#messageErrorPopup\\.circle { background: " + KitColors::css(KitColors::lightGreyFill) +
                          "; border-radius: 20px; }");
    layout->addWidget(circle);
    layout->addWidget(KitLabel::make(label, KitFont::regular(16), QColor::fromRgba(KitColors::darkText)), 1);
    // Lets presses on the icon or label fall through to the row, which alone handles them. It must
    // stay after the widgets are added, since it reaches only the children present now.
    for (QWidget* child : row->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

void MessageErrorPopup::retry()
{
    if (m_chat && m_message) {
        // An attachment is sent again by its handle, and only then is the failed entry removed, so
        // the handle is read while the chat still holds the message.
        if (m_message->type == ZazMsgType::attachment) {
            m_chat->resendMessage(m_message->handle());
            m_chat->removeFailedMessage(m_message);
        } else if (m_message->textEntries.empty()) {
            // A plain text goes out as a new message at once, whatever the editor has on its way.
            m_chat->sendMessage(m_message->text);
        } else {
            // Held as runs only: their text goes out with its mentions.
            auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(m_ctx);
            auto [text, mentions] = builtTextOf(*m_message);
            task->text = text;
            task->mentions = std::move(mentions);
            m_chat->sendMessageEx(task);
        }
    }
    // Reached without a chat too, so the press closes the popup in every case.
    hide(m_ctx);
}

void MessageErrorPopup::deleteMessage()
{
    if (m_chat && m_message) {
        // Failed attachments are removed by the message object, all other types by handle.
        if (m_message->type == ZazMsgType::attachment)
            m_chat->removeFailedMessage(m_message);
        else
            m_chat->removeMessage(m_message->handle());
    }
    hide(m_ctx);
}

void MessageErrorPopup::addMoreFunds()
{
    Mw::StripePaymentManager::of(m_ctx).stripeRefill();
    hide(m_ctx);
}

void MessageErrorPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Only the rounded shape is painted. The corners stay transparent, and the drop shadow, which
    // follows the painted pixels, gets round corners as well.
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, Qt::white);
}

} // namespace Tallik::Chat
