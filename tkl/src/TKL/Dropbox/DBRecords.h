#pragma once
// The cloud-file link records the service hands out: the linked account's name and a short-lived
// access token for the cloud-file API.
#include <QString>

namespace TKL::Dropbox {

struct DBAccount {
    QString displayName;
};

struct DBAccessToken {
    QString accessToken;
};

} // namespace TKL::Dropbox
