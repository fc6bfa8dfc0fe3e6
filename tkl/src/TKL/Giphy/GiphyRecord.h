#pragma once
// TKL::Giphy::GiphyRecord: one image record of the animated-image service: its id, title and the
// fixed-width rendition (address, and width and height as the texts the service gives).
// Plain value.
#include <QString>

#include <vector>

namespace TKL::Giphy {

struct GiphyRecord {
    QString id;
    QString title;
    QString url;
    QString width;
    QString height;

    bool operator==(const GiphyRecord&) const = default;
};

// One page of a search or of the trending list.
struct GiphyPage {
    std::vector<GiphyRecord> records;
    int offset = 0;
    int totalCount = 0;
};

} // namespace TKL::Giphy
