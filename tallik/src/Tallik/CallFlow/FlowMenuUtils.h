#pragma once
// Tallik::CallFlow::FlowMenuUtils: the option rules of the call-flow editor: the type of a stored
// option, the content of a new option of a type, an option's automatic name, a flow's menu by key
// and the test number of a flow. Stateless.
#include "Tallik/CallFlow/FlowMenuOptionType.h"
#include "Tallik/CallFlow/FlowNames.h"
#include "TKL/Ivr/IvrWidget.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tallik::CallFlow {

// One number picked on the dial list.
struct FlowDialPick {
    QString e164;
    uint64_t userId = 0;
};

class FlowMenuUtils {
public:
    static constexpr int kRingTimeout = 15;

    static FlowMenuOptionType extType(const TKL::Ivr::IvrExtension& option);
    // The option the editor gets when a person changes an option's type.
    static TKL::Ivr::IvrExtension applyOptionTypeToExtension(const TKL::Ivr::IvrExtension& option, int64_t flowId,
                                                             FlowMenuOptionType type);

    // New options as the menu panel makes them from a chooser's result.
    static TKL::Ivr::IvrExtension goToMenu(const QString& menuKey);
    static TKL::Ivr::IvrExtension goToFlow(int64_t flowId);
    // One number per pick, in the order picked.
    static TKL::Ivr::IvrExtension dialList(const std::vector<FlowDialPick>& picks);
    static TKL::Ivr::IvrExtension playMessage(const TKL::Ivr::IvrPrompt& prompt, const QString& menuKey);
    static TKL::Ivr::IvrExtension directions(const TKL::Ivr::IvrDirectionsExtension& directions);
    static TKL::Ivr::IvrExtension companyDirectory(int64_t groupId);
    static TKL::Ivr::IvrExtension meeting(int64_t userId);
    static TKL::Ivr::IvrExtension recordVoicemail(int64_t flowId);
    static TKL::Ivr::IvrExtension charge(int64_t flowId);

    static QString autoExtensionName(const TKL::Ivr::IvrExtension& option, const TKL::Ivr::IvrWidget& flow,
                                     const FlowNames& names);
    static const TKL::Ivr::IvrConfig* getMenuForKey(const TKL::Ivr::IvrWidget& flow, const QString& key);
    static QString getTestFlowPhoneNumber(int64_t flowId);
};

} // namespace Tallik::CallFlow
