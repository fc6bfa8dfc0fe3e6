#pragma once
// Tallik::ProfileCards::UgcDocumentOpen: a document row's open as it runs (the open under way,
// the download and its share so far). Its card keeps it while the card is shown, so a row built
// again (the card redrawn, its list expanded or collapsed) shows the open and goes on with it.
#include <QPointer>

#include <memory>
#include <optional>

namespace Tallik::ProfileCards {

class UserGeneratedContentDocumentItem;

struct UgcDocumentOpen {
    std::shared_ptr<bool> opening = std::make_shared<bool>(false);
    bool downloading = false;
    std::optional<double> progress;
    // The row that shows the document now; none once no row does (the page went).
    QPointer<UserGeneratedContentDocumentItem> row;
};

} // namespace Tallik::ProfileCards
