#pragma once
// Tallik::CallFlow::FlowMenuOptionType: the eight kinds of option a person picks for a key, in the
// chooser's order, with their chooser texts and stored type; FlowMenuOptionMode: whether the option
// editor shows a new option or one already in the menu.
#include <QString>

#include <array>

namespace Tallik::CallFlow {

enum class FlowMenuOptionType {
    GoToMenuType,
    DialSomeoneType,
    PlayMessageType,
    DirectionsHoursType,
    CompanySearchType,
    MeetingSomeoneType,
    RecordVoiceType,
    ChargeType,
};

enum class FlowMenuOptionMode { add, edit };

struct FlowMenuOptionTypeInfo {
    FlowMenuOptionType type;
    const char* name;
    const char* title;
    const char* description;
    const char* icon;       // asset name without folder and extension
    const char* storedType; // the option's JSON "type"
};

inline constexpr std::array<FlowMenuOptionTypeInfo, 8> kFlowMenuOptionTypes{{
    {FlowMenuOptionType::GoToMenuType, "GoToMenuType", "Go to", "Redirect to a menu or another flow", "ivr-menu",
     "redirect"},
    {FlowMenuOptionType::DialSomeoneType, "DialSomeoneType", "Dial someone", "Redirect to a phone number", "ivr-call",
     "dial"},
    {FlowMenuOptionType::PlayMessageType, "PlayMessageType", "Message", "Play a prerecorded message", "ivr-message",
     "say"},
    {FlowMenuOptionType::DirectionsHoursType, "DirectionsHoursType", "Direction and working hours",
     "Add address and working hours", "ivr-directions", "directions"},
    {FlowMenuOptionType::CompanySearchType, "CompanySearchType", "Company directory", "Display company directory",
     "ivr-company-directory", "discover"},
    {FlowMenuOptionType::MeetingSomeoneType, "MeetingSomeoneType", "Connect to meeting",
     "Allow customers to join a meeting", "ivr-meeting", "conference"},
    {FlowMenuOptionType::RecordVoiceType, "RecordVoiceType", "Record voicemail", "Allow customers to leave a voicemail",
     "ivr-record", "dial"},
    {FlowMenuOptionType::ChargeType, "ChargeType", "Payment", "Request payment from your callers", "dollar-sign",
     "charge"},
}};

inline const FlowMenuOptionTypeInfo& infoOf(FlowMenuOptionType type)
{
    return kFlowMenuOptionTypes[static_cast<size_t>(type)];
}

// "FlowMenuOptionType." and the value's name.
inline QString toString(FlowMenuOptionType type)
{
    return QStringLiteral("FlowMenuOptionType.") + QLatin1String(infoOf(type).name);
}

inline QString toString(FlowMenuOptionMode mode)
{
    return mode == FlowMenuOptionMode::add ? QStringLiteral("FlowMenuOptionMode.add")
                                           : QStringLiteral("FlowMenuOptionMode.edit");
}

} // namespace Tallik::CallFlow
