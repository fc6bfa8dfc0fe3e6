/*
 * Shows an e-mail as optional sender and subject lines above the message text. The sender can be a
 * link, and a click on it passes through a strict address check before a mailto URL is opened.
 */
#include "Tallik/Chat/Messages/EmailMessage.h"

#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QRegularExpression>
#include <QUrl>

namespace Tallik::Chat::Messages {

using Elements::Element;
namespace KitFont = Widgets::KitFont;
namespace H = History;

namespace {
constexpr int64_t kFromPart = H::SelectionKey::kQuoteHeader + 1;
constexpr int64_t kSubjectPart = H::SelectionKey::kQuoteHeader + 2;
} // namespace

QString EmailMessage::mailtoUrl(const QString& address)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\s@?&#/\\\\:<>\"]+@[A-Za-z0-9.-]+$"));
    const QString a = address.trimmed();
    if (!plain.match(a).hasMatch()) return {};
    return QStringLiteral("mailto:") + a;
}

void EmailMessage::openMail(TKD::UiContext& ctx, const QString& address)
{
    const QString url = mailtoUrl(address);
    // An empty URL is the sign of a refused address; the log entry leaves the address out.
    if (url.isEmpty()) {
        ctx.log.event(QStringLiteral("Refused to open url [mailto]"));
        return;
    }
    Utils::UrlCheck::open(ctx, url, Utils::UrlCheck::Kind::mail);
}

std::unique_ptr<Element> EmailMessage::_buildFrom(const QString& from) const
{
    const QColor grey(MsgColors::grey);
    H::ChatText t;
    t.spans.push_back(MsgText::span(QStringLiteral("From: "), KitFont::semibold(16), grey));
    if (uiState->linksActive) {
        TKD::UiContext& ctx = ui();
        // The address is checked at the click, not here, so a sender that will be refused still
        // looks like a link.
        t.spans.push_back(H::ChatTextSpan::link(from, MsgText::style(KitFont::regular(16), {}),
                                                [&ctx, from] { openMail(ctx, from); }));
    } else {
        // With links inactive the sender keeps the accent colour but has no click handler.
        t.spans.push_back(MsgText::span(from, KitFont::regular(16), QColor(MsgColors::accent)));
    }
    return MsgText::build(*this, kFromPart, std::move(t));
}

std::unique_ptr<Element> EmailMessage::createContent()
{
    const auto* info = message->metaAs<TKD::Zaz::ZazEmailInfo>();
    auto column = FlexElement::column();
    if (info && !info->from.isEmpty()) column->add(_buildFrom(info->from));
    if (info && !info->subject.isEmpty()) {
        H::ChatText t;
        t.spans.push_back(MsgText::span(QStringLiteral("Subject: "), KitFont::semibold(16), QColor(MsgColors::grey)));
        t.spans.push_back(MsgText::span(info->subject, KitFont::semibold(16), bodyTextColor()));
        column->add(MsgText::build(*this, kSubjectPart, std::move(t)));
    }
    // The 8 px gap and the main text are added even when the record or both header lines are
    // absent.
    column->add(std::make_unique<PaintElement>(QSizeF(1, 8)));
    column->add(TextMessage::buildMainText(*this, true));
    return column;
}

} // namespace Tallik::Chat::Messages
