#include "TKL/Ivr/IvrUtils.h"

#include "TKL/Utils/FlowModelUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace TKL::Ivr {

namespace {

// The "@[name]" placeholders of a template filled from values.
QString fill(QString text, const QString& name, const QString& key, const QString& message = {})
{
    text.replace("@[name]", name);
    text.replace("@[key]", key);
    text.replace("@[message]", message);
    return text;
}

} // namespace

IvrWidget& IvrUtils::updateAutoPrompts(IvrWidget& flow)
{
    for (auto& [id, menu] : flow.config.ivrs.entries()) {
        const QString generated = _generateAutoPrompt(menu);
        IvrPrompt* current = menu.prompts.find(IvrPrompts::menu);
        if (!current && !generated.isEmpty()) {
            menu.prompts.put(IvrPrompts::menu, IvrPrompt{});
            current = menu.prompts.find(IvrPrompts::menu);
        }
        if (!current) continue;
        IvrPrompt updated = *current;
        updated.textAuto = generated;
        menu.prompts.put(IvrPrompts::menu, std::move(updated));
    }
    return flow;
}

QString IvrUtils::_generateAutoPrompt(const IvrConfig& menu)
{
    QStringList parts;
    for (const auto& entry : menu.extensions.asIterable()) {
        if (entry.first == 12 || entry.first == 13) continue;
        const QString text = _generateAutoPromptImpl(entry);
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(", ");
}

QString IvrUtils::_generateAutoPromptImpl(const IvrExtensions::Entry& entry)
{
    const IvrExtension& option = entry.second;
    if (option.name.isEmpty()) return {};
    const QString key = Utils::FlowModelUtils::keyToLetter(entry.first);
    const QString& t = option.type;
    if (t == "redirect" || t == "directions" || t == "discover")
        return fill("For @[name] press @[key]", option.name, key);
    if (t == "dial") {
        if (!option.dialRedirectsToVoicemail()) return fill("To call @[name] press @[key]", option.name, key);
        QString name = option.name;
        if (const qsizetype at = name.indexOf("voicemail"); at >= 0) name.remove(at, 9);
        return fill("To leave a voice mail for @[name] press @[key]", name, key);
    }
    if (t == "say")
        return fill("To listen to a @[message] press @[key]", option.name, key,
                    option.customName ? option.name : QString("message"));
    if (t == "conference") return fill("To connect to @[name] press @[key]", option.name, key);
    if (t == "charge") return fill("To @[name] press @[key]", option.name, key);
    return {};
}

QString IvrUtils::convertTo12HFormat(const QString& time)
{
    static const QRegularExpression pattern("^([01]?[0-9]|2[0-3]):[0-5][0-9]$");
    if (!pattern.match(time).hasMatch())
        throw std::invalid_argument(
            ("Invalid time string passed to convertTo12HFormat. 24-hour 16:19 format supported only. You passed: " +
             time)
                .toStdString());
    const qsizetype colon = time.indexOf(':');
    const int hour = time.left(colon).toInt();
    const QString minutes = time.mid(colon + 1);
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + ':' + minutes + (hour < 12 ? "am" : "pm");
}

} // namespace TKL::Ivr
