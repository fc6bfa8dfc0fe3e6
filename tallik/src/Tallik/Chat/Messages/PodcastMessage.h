#pragma once
// Tallik::Chat::Messages::PodcastMessage: the bubble item of a podcast episode: the header (logo,
// show name, episode title and the play button with the duration), a 10 px gap and the message
// text.
#include "Tallik/Chat/Messages/GroupMessage.h"

#include "TKD/Zaz/ZazPodcastEpisodeInfo.h"
#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Chat::Messages {

class PodcastMessage : public GroupMessage {
public:
    static constexpr QRgb kPlayColor = Widgets::KitColors::selectionBlue;
    static constexpr double kLogo = 80;

    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;

    // "<minutes>:<seconds, two digits> min".
    static QString durationText(int64_t seconds);

private:
    std::unique_ptr<Elements::Element> _header(const TKD::Zaz::ZazPodcastEpisodeInfo& info) const;
    std::unique_ptr<Elements::Element> _playButton(const TKD::Zaz::ZazPodcastEpisodeInfo& info) const;
};

} // namespace Tallik::Chat::Messages
