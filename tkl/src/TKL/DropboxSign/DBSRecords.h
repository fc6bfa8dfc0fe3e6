#pragma once
// The e-signature link records the service hands out: the linked account's address and a
// short-lived access token for the e-signature API.
#include <QString>

namespace TKL::DropboxSign {

struct DBSAccount {
    QString emailAddress;
};

struct DBSAccessToken {
    QString accessToken;
};

} // namespace TKL::DropboxSign
