#pragma once
// TKD::Zaz::ZazDropBoxSignInfo: a document sent for e-signature (app metadata "ex:dropboxsign"),
// with its signers in order and the questions the signing screen asks.
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD::Zaz {

struct ZazDBSSigner {
    uint64_t subscriptionId = 0;
    bool signed_ = false;
    QString url;
};

struct ZazDropBoxSignInfo {
    std::optional<QString> documentUrl;
    std::optional<QString> documentName;
    std::optional<QString> status;
    std::vector<ZazDBSSigner> signers;
    bool textProvided = false;

    // Throws ZazMetaError on a missing required key or a key of another type.
    static ZazDropBoxSignInfo fromJson(const Json& o);

    bool isCompleted() const { return status == QStringLiteral("completed"); }
    bool isProcessing() const { return status == QStringLiteral("processing"); }
    bool isError() const { return status == QStringLiteral("error"); }
    bool requestBalanceError() const { return status == QStringLiteral("balance_error"); }
    // At least one signer, and every signer signed.
    bool allSigned() const;
    // "Not yet signed", "Fully signed" or "(k/n) Signed".
    QString signersStatLabel() const;
    bool canSign(uint64_t subscriptionId) const;
    // The link of the first signer with that id who has not signed.
    std::optional<QString> signUrl(uint64_t subscriptionId) const;
};

} // namespace TKD::Zaz
