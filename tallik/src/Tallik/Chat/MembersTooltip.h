#pragma once
// Tallik::Chat::MembersTooltip: the body of a members tooltip: one row per user id (its contact's
// avatar 20 x 20, the name, the verified mark), an optional grey title, the ids of uidsTop above a
// divider and the others below it; 200 to 320 px wide, at most 450 px high, scrolling when longer.
// Built from the selected persona's contacts. Stateless.
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

struct MembersTooltipOptions {
    uint64_t skipUID = 0;
    std::optional<QString> title{};
    std::optional<std::set<uint64_t>> uidsTop{};
};

class MembersTooltip {
public:
    using Options = MembersTooltipOptions;
    static constexpr int kMinWidth = 200;
    static constexpr int kMaxWidth = 320;
    static constexpr int kMaxHeight = 450;
    static constexpr int kAvatar = 20;
    static constexpr int kNameGap = 15;
    static constexpr int kVerifyGap = 4;
    static constexpr int kVerify = 14;

    static QWidget* build(TKD::UiContext& ctx, const std::vector<uint64_t>& uids, const Options& options = {});
    // The ids that get rows, top group first: (top, bottom).
    static std::pair<std::vector<uint64_t>, std::vector<uint64_t>> groups(const std::vector<uint64_t>& uids,
                                                                          const Options& options);
};

} // namespace Tallik::Chat
