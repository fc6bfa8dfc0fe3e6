/*
 * Builds the spoken menu text of a call flow and converts stored times for display.
 * updateAutoPrompts() goes through the menus, _generateAutoPrompt() joins the phrases of one menu,
 * and _generateAutoPromptImpl() picks the phrase for one option by its type. An empty phrase means
 * that the option is not announced.
 */
#include "TKL/Ivr/IvrUtils.h"

#include "TKL/TklUtils.h"
#include "TKL/Utils/FlowModelUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace TKL::Ivr {

namespace {

// A menu template through the app's text hook. The typed values go last, so that a name holding a
// placeholder is never filled in itself.
QString fill(TKD::UiContext& ctx, const QString& text, const QString& key, const QString& name,
             const QString& message = {})
{
    TklUtils::Args args{{"key", key}};
    // Passes only the values the template asks for: "To call @[name] press @[key]" with "Sales"
    // and "1" needs no message and gives "To call Sales press 1".
    if (text.contains("@[message]")) args.emplace_back("message", message);
    if (text.contains("@[name]")) args.emplace_back("name", name);
    return TklUtils::text(ctx, text, args);
}

} // namespace

IvrWidget& IvrUtils::updateAutoPrompts(TKD::UiContext& ctx, IvrWidget& flow)
{
    for (auto& [id, menu] : flow.config.ivrs.entries()) {
        const QString generated = _generateAutoPrompt(ctx, menu);
        IvrPrompt* current = menu.prompts.find(IvrPrompts::menu);
        // A menu without prompt 1 gets one only if there is something to say; otherwise it is left
        // without.
        if (!current && !generated.isEmpty()) {
            menu.prompts.put(IvrPrompts::menu, IvrPrompt{});
            current = menu.prompts.find(IvrPrompts::menu);
        }
        if (!current) continue;
        IvrPrompt updated = *current;
        // Only the automatic text changes; the chosen source, the typed text and the links stay.
        // An existing prompt is updated even when the generated text is empty, so phrases of
        // removed options do not linger.
        updated.textAuto = generated;
        menu.prompts.put(IvrPrompts::menu, std::move(updated));
    }
    return flow;
}

QString IvrUtils::_generateAutoPrompt(TKD::UiContext& ctx, const IvrConfig& menu)
{
    QStringList parts;
    for (const auto& entry : menu.extensions.asIterable()) {
        // The options with key numbers 12 and 13 are never announced.
        if (entry.first == 12 || entry.first == 13) continue;
        const QString text = _generateAutoPromptImpl(ctx, entry);
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(", ");
}

QString IvrUtils::_generateAutoPromptImpl(TKD::UiContext& ctx, const IvrExtensions::Entry& entry)
{
    const IvrExtension& option = entry.second;
    // Without a name there is nothing to announce, whatever the type.
    if (option.name.isEmpty()) return {};
    const QString key = Utils::FlowModelUtils::keyToLetter(entry.first);
    const QString& t = option.type;
    if (t == "redirect" || t == "directions" || t == "discover")
        return fill(ctx, "For @[name] press @[key]", key, option.name);
    if (t == "dial") {
        if (!option.dialRedirectsToVoicemail()) return fill(ctx, "To call @[name] press @[key]", key, option.name);
        QString name = option.name;
        // The sentence already speaks of voice mail, so the first "voicemail" (nine characters) is
        // cut out of the name. The search is case-sensitive.
        if (const qsizetype at = name.indexOf("voicemail"); at >= 0) name.remove(at, 9);
        return fill(ctx, "To leave a voice mail for @[name] press @[key]", key, name);
    }
    // This template has no @[name]; the option's name is spoken as the message if it is a custom
    // one, else the word "message".
    if (t == "say")
        return fill(ctx, "To listen to a @[message] press @[key]", key, option.name,
                    option.customName ? option.name : QString("message"));
    if (t == "conference") return fill(ctx, "To connect to @[name] press @[key]", key, option.name);
    if (t == "charge") return fill(ctx, "To @[name] press @[key]", key, option.name);
    return {};
}

// Only the hour is computed; the minutes stay text and so keep a leading zero. "00:05" gives
// "12:05am", "12:00" gives "12:00pm" and "16:19" gives "4:19pm". A one-digit hour such as "9:30"
// is accepted too.
QString IvrUtils::convertTo12HFormat(const QString& time)
{
    static const QRegularExpression pattern("^([01]?[0-9]|2[0-3]):[0-5][0-9]$");
    // The whole text: "$" alone also matches before a final line break.
    const QRegularExpressionMatch m = pattern.match(time);
    if (!m.hasMatch() || m.capturedLength() != time.size())
        throw std::invalid_argument(
            ("Invalid time string passed to convertTo12HFormat. 24-hour 16:19 format supported only. You passed: " +
             time)
                .toStdString());
    const qsizetype colon = time.indexOf(':');
    const int hour = time.left(colon).toInt();
    const QString minutes = time.mid(colon + 1);
    // Hours 0 and 12 both leave remainder 0 but are shown as 12.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + ':' + minutes + (hour < 12 ? "am" : "pm");
}

} // namespace TKL::Ivr
