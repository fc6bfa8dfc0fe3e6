#pragma once
// TKD::Rest::TkdAuthChannelInfo: the sign-in channels a country offers (1 text message, 2 voice
// call with the code, 3 call challenge) and those that need a captcha.
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TKD::Rest {

struct TkdAuthChannelInfo {
    QString countryCode;
    std::vector<int32_t> channels;
    std::vector<int32_t> captchaChannels;

    bool isNeedCaptchaFor(int32_t channel) const
    {
        return std::find(captchaChannels.begin(), captchaChannels.end(), channel) != captchaChannels.end();
    }
};

} // namespace TKD::Rest
