/*
 * Maps an account flag to a subtitle and text and stacks them with the shared notice pieces above
 * a button that runs the caller's onClose. The flag is read once, when the widget is built, so
 * another flag needs a new widget. It also decides which support line is shown.
 */
#include "Tallik/Mw/AccountWarning.h"

#include "Tallik/Mw/AccountNotice.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Mw {

using namespace Widgets;

namespace {

constexpr QRgb kOrange = KitColors::orange;

} // namespace

QWidget* AccountWarning::_subTitle(const QString& text)
{
    return AccountNotice::text(text, KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
}

QWidget* AccountWarning::_info(const QString& text, const QString& secondLine)
{
    // The two lines share one box so that frame sees a single child: added separately, they would
    // be pushed apart by a stretch. The box has no fixed width and so takes the column's full
    // width.
    auto* box = new QWidget;
    box->setObjectName("info");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AccountNotice::text(text, KitFont::regular(16), QColor::fromRgba(KitColors::grey), true));
    // An empty second line adds no label, so it takes up no height.
    if (!secondLine.isEmpty())
        column->addWidget(AccountNotice::text(secondLine, KitFont::bold(14), QColor::fromRgba(KitColors::darkText)));
    return box;
}

QWidget* AccountWarning::create(TKD::UiContext& ctx, const QString& flag, std::function<void()> onClose)
{
    const QString name = AccountNotice::accountName(ctx);
    QString subtitle, text, secondLine;
    // The texts that begin with the account's name go on with ")" to close the bracket accountName
    // leaves open. The business text does not use the name and has no second line.
    if (flag == "warning") {
        subtitle = "Account warning";
        text = name + ") has been flagged due to suspicious activity or a violation of our terms of service";
        secondLine = "and will be suspended";
    } else if (flag == "restricted") {
        subtitle = "Account restricted";
        text = name + ") has been restricted due to suspicious activity or a violation of our terms of service.";
        secondLine = "Some actions may be disabled or limited.";
    } else if (flag == "limit") {
        subtitle = "Account limit";
        text = name + ") is configured to send outbound SMS only to numbers you've had prior interactions with.";
        secondLine = "Please have your contact initiate a call or text to you first, enabling you to send them SMS "
                     "messages.";
    } else if (flag == "business_unregistered") {
        subtitle = "Business unregistered";
        text = "It appears that you're using SMS for business purposes. To maintain this functionality, it's "
               "necessary to register your business with us.";
    }
    std::vector<QWidget*> children{AccountNotice::title(),
                                   AccountNotice::picture(ctx, "info", QSize(232, 232), QColor::fromRgba(kOrange))};
    // A flag matched by no branch leaves the subtitle empty. The notice then skips both texts and
    // still shows title, picture, contact line, terms link and button.
    if (!subtitle.isEmpty()) {
        children.push_back(_subTitle(subtitle));
        children.push_back(_info(text, secondLine));
    }
    // The newline before the address becomes a line break in runsText, which puts the address at
    // the start of its own line.
    if (flag == "business_unregistered")
        children.push_back(AccountNotice::withSupportAddress(
            ctx,
            "For more information and assistance with the registration process, please reach out to our support "
            "team at\n",
            "."));
    else
        children.push_back(AccountNotice::contactLine(ctx));
    children.push_back(AccountNotice::termsLink(ctx));
    // An empty child adds one more stretch, setting the button further from the link than the
    // other pieces are from each other.
    children.push_back(new QWidget);
    // onClose is moved into the button here and must not be used after this line.
    QWidget* understand = Button::withText(std::move(onClose), "I understand");
    understand->setObjectName("understandButton");
    children.push_back(understand);
    return AccountNotice::frame("accountWarning", QSize(kMaxWidth, kMaxHeight), children);
}

} // namespace Tallik::Mw
