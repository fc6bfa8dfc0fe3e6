/*
 * Translates between stored options, told apart by their type string, and the editor's option
 * types, and derives the names shown for them. The builders return fresh values and leave it to
 * the caller to put them into a flow. What they fill in has to match what extType and
 * autoExtensionName read back, so a change to one side needs the other checked. The functions keep
 * no state between calls.
 */
#include "Tallik/CallFlow/FlowMenuUtils.h"

#include <QStringList>

namespace Tallik::CallFlow {

using TKL::Ivr::IvrConfig;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrExtensionPhoneNumber;
using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrWidget;

namespace {

IvrPrompt textPrompt(const QString& text = {})
{
    IvrPrompt p;
    p.prefer = "text";
    p.text = text;
    return p;
}

// One outcome of a payment: a named redirect to a flow that carries its own text message.
IvrExtension flowRedirect(int64_t flowId, const QString& name, const QString& message)
{
    IvrExtension e("redirect");
    e.name = name;
    e.redirectFlowId = QString::number(flowId);
    e.message = textPrompt(message);
    return e;
}

} // namespace

// "dial" stands for two editor types, so the voicemail check decides between them. A redirect
// reads as GoToMenuType whether it leads to a menu or a flow, and an unknown type string reads as
// DialSomeoneType.
FlowMenuOptionType FlowMenuUtils::extType(const IvrExtension& option)
{
    const QString& t = option.type;
    if (t == "dial")
        return option.dialRedirectsToVoicemail() ? FlowMenuOptionType::RecordVoiceType
                                                 : FlowMenuOptionType::DialSomeoneType;
    if (t == "conference") return FlowMenuOptionType::MeetingSomeoneType;
    if (t == "directions") return FlowMenuOptionType::DirectionsHoursType;
    if (t == "redirect") return FlowMenuOptionType::GoToMenuType;
    if (t == "discover") return FlowMenuOptionType::CompanySearchType;
    if (t == "say") return FlowMenuOptionType::PlayMessageType;
    if (t == "charge") return FlowMenuOptionType::ChargeType;
    return FlowMenuOptionType::DialSomeoneType;
}

// The old option is ignored, so none of its content, such as its name or message, carries over to
// the new type.
IvrExtension FlowMenuUtils::applyOptionTypeToExtension(const IvrExtension&, int64_t flowId, FlowMenuOptionType type)
{
    switch (type) {
    case FlowMenuOptionType::GoToMenuType: return goToFlow(flowId);
    case FlowMenuOptionType::DialSomeoneType: return IvrExtension("dial");
    case FlowMenuOptionType::PlayMessageType: {
        IvrExtension e("say");
        e.message = textPrompt();
        return e;
    }
    case FlowMenuOptionType::DirectionsHoursType: return IvrExtension("directions");
    // Here and for a meeting, 0 stands for nothing chosen yet; autoExtensionName looks up a
    // meeting's user only for an id above 0.
    case FlowMenuOptionType::CompanySearchType: return companyDirectory(0);
    case FlowMenuOptionType::MeetingSomeoneType: return meeting(0);
    case FlowMenuOptionType::RecordVoiceType: return recordVoicemail(flowId);
    case FlowMenuOptionType::ChargeType: return charge(flowId);
    }
    // Reached only with a value outside the enumerators handled above.
    return IvrExtension("dial");
}

// Sets only the menu key, as goToFlow sets only the flow id: autoExtensionName tells the two
// redirects apart by which one is filled.
IvrExtension FlowMenuUtils::goToMenu(const QString& menuKey)
{
    IvrExtension e("redirect");
    e.redirectMenuKey = menuKey;
    return e;
}

IvrExtension FlowMenuUtils::goToFlow(int64_t flowId)
{
    IvrExtension e("redirect");
    // The id is stored as decimal text, 42 as "42", and autoExtensionName parses it back into a
    // number.
    e.redirectFlowId = QString::number(flowId);
    return e;
}

// Duplicates are kept, and an empty list gives a dial option without numbers, which
// autoExtensionName calls "Dial".
IvrExtension FlowMenuUtils::dialList(const std::vector<FlowDialPick>& picks)
{
    IvrExtension e("dial");
    for (const FlowDialPick& pick : picks) {
        IvrExtensionPhoneNumber n;
        n.category = IvrExtensionPhoneNumber::detect;
        n.priority = 0;
        n.number = pick.e164;
        n.timeout = kRingTimeout;
        // A pick without a user keeps 0 here, which sends autoExtensionName to the number lookup
        // instead of the user lookup.
        n.subscriptionId = static_cast<int64_t>(pick.userId);
        e.phoneNumbers.numbers.push_back(std::move(n));
    }
    return e;
}

IvrExtension FlowMenuUtils::playMessage(const IvrPrompt& prompt, const QString& menuKey)
{
    IvrExtension e("say");
    e.message = prompt;
    // The same menu key fills both fields of the action that follows the message.
    e.redirectAfterMessage = TKL::Ivr::IvrOnCompleteAction{menuKey, menuKey};
    return e;
}

IvrExtension FlowMenuUtils::directions(const TKL::Ivr::IvrDirectionsExtension& d)
{
    IvrExtension e("directions");
    e.directionsAndShedule = d;
    // The time zone now stands in two places, on the option and inside its directions, so later
    // edits must keep them equal.
    e.timezone = d.timezone;
    return e;
}

IvrExtension FlowMenuUtils::companyDirectory(int64_t groupId)
{
    IvrExtension e("discover");
    e.subscriptionId = groupId;
    return e;
}

IvrExtension FlowMenuUtils::meeting(int64_t userId)
{
    IvrExtension e("conference");
    e.subscriptionId = userId;
    return e;
}

// Stored as a dial option whose single entry is of the voicemail category and carries the flow's
// id; no phone number is set.
IvrExtension FlowMenuUtils::recordVoicemail(int64_t flowId)
{
    IvrExtension e("dial");
    IvrExtensionPhoneNumber n;
    n.category = IvrExtensionPhoneNumber::voicemail;
    n.timeout = kRingTimeout;
    n.subscriptionId = flowId;
    e.phoneNumbers.numbers.push_back(std::move(n));
    return e;
}

// Success and failure both redirect to the flow the charge belongs to and differ only in name and
// message: for flow 42 both get the redirect id "42".
IvrExtension FlowMenuUtils::charge(int64_t flowId)
{
    IvrExtension e("charge");
    e.subscriptionId = flowId;
    e.message = textPrompt("Please confirm selected payment amount.");
    e.onSuccess = flowRedirect(flowId, "Success handler", "Payment succeeded");
    e.onFailure = flowRedirect(flowId, "Failure handler", "Payment failed");
    return e;
}

// The lookups in names are optional, so each is tested before it is called. Types are tried in
// turn, and what none of them matches, such as a redirect with neither target, ends as
// "Extension".
QString FlowMenuUtils::autoExtensionName(const IvrExtension& option, const IvrWidget& flow, const FlowNames& names)
{
    const QString& t = option.type;
    if (t == "dial" && !option.dialRedirectsToVoicemail()) {
        QStringList parts;
        for (const IvrExtensionPhoneNumber& n : option.phoneNumbers.numbers) {
            QString name;
            if (n.subscriptionId >= 1 && names.userName)
                name = names.userName(uint64_t(n.subscriptionId));
            else if (names.numberName)
                name = names.numberName(n.number);
            // A lookup that finds no name falls back to the number itself: a user found as "Ann"
            // followed by an unnamed number 100 gives "Ann, 100".
            parts << (name.isEmpty() ? n.number : name);
        }
        const QString joined = parts.join(", ");
        return joined.isEmpty() ? QStringLiteral("Dial") : joined;
    }
    // Only voicemail dials are left here, since the branch above returned for the others. The
    // first entry alone gives the name: an id found as "Ann" becomes "Ann voicemail".
    if (t == "dial") {
        const auto& numbers = option.phoneNumbers.numbers;
        const int64_t sid = numbers.empty() ? 0 : numbers.front().subscriptionId;
        if (sid < 1) return QStringLiteral("Extension");
        return (names.userName ? names.userName(uint64_t(sid)) : QString()) + " voicemail";
    }
    // The menu key wins when a redirect has both targets. A key the flow has no menu for gives an
    // empty name.
    if (t == "redirect" && !option.redirectMenuKey.isEmpty()) {
        const IvrConfig* menu = getMenuForKey(flow, option.redirectMenuKey);
        return menu ? menu->displayName : QString();
    }
    if (t == "redirect" && !option.redirectFlowId.isEmpty()) {
        bool ok = false;
        const uint64_t id = option.redirectFlowId.toULongLong(&ok);
        // Text that does not parse as an unsigned number gives an empty name, not a lookup of id
        // 0.
        return ok && names.subscriptionName ? names.subscriptionName(id) : QString();
    }
    if (t == "say") return QStringLiteral("Message");
    if (t == "conference")
        return "Meeting with " + (names.userName && option.subscriptionId > 0
                                      ? names.userName(uint64_t(option.subscriptionId))
                                      : QString());
    if (t == "discover") return QStringLiteral("Company directory");
    if (t == "directions") return QStringLiteral("Directions and hours");
    if (t == "charge") return QStringLiteral("Make a payment");
    return QStringLiteral("Extension");
}

// Returns null for an unknown key, so callers must check. The result points into the given flow:
// use it only while that flow exists and its menus are unchanged.
const IvrConfig* FlowMenuUtils::getMenuForKey(const IvrWidget& flow, const QString& key)
{
    return flow.config.ivrs.find(key);
}

// For flow 42 the result is "999002+42".
QString FlowMenuUtils::getTestFlowPhoneNumber(int64_t flowId)
{
    return "999002+" + QString::number(flowId);
}

} // namespace Tallik::CallFlow
