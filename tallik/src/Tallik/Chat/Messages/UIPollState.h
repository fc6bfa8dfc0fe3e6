#pragma once
// Tallik::Chat::Messages::UIPollState: the state and view of a poll item: the results of the
// item's chat's user (voters, own answer mask, a counter per option), the ticks before a vote and
// the sending veil, and the poll's drawing (question, option rows with check boxes or results,
// "Submit", the voter count, the text, the veil). Only options 0 to 29 take part in votes and
// results (the results carry 30 counters); further options are shown without either.
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tallik::Chat::Messages {

class PollMessage;

class UIPollState {
public:
    static constexpr int kVotableOptions = 30;
    static constexpr double kMinWidth = 218;
    static constexpr double kMaxWidth = 298;
    static constexpr QRgb kResultBar = Widgets::KitColors::withAlpha(Widgets::KitColors::selectionBlue, 0x7F);
    static constexpr QRgb kCheckBoxBorder = Widgets::KitColors::borderGrey;

    // Counters, the own answer mask and the voters of the item's chat's user; ticks from the run's
    // memory while the user has not voted.
    void _reloadResults(const PollMessage& item);
    // A tap on option i before the user has voted.
    void choose(PollMessage& item, int option);
    // Sends the ticked answers through the item's chat; without a chat nothing is sent and the
    // veil drops.
    void _sendVote(PollMessage& item);

    std::unique_ptr<Elements::Element> build(PollMessage& item);

    bool hasVoted() const { return _myAnswers != 0; }
    bool isSending() const { return _isSending; }
    const std::vector<int>& answers() const { return _answers; }
    const std::vector<uint32_t>& counts() const { return _counts; }
    uint32_t votersCount() const { return _votersCount; }

    // "33.3%", "50%", "100%": counter ÷ voters × 100 with one decimal, a whole value without.
    static QString percentText(uint32_t counter, uint32_t voters);
    // Bit i for every option i below 30.
    static uint32_t _makeAnswerValue(const std::vector<int>& answers);
    static std::vector<int> _parseMyAnswers(uint32_t mask);
    // "1 Vote", "3 Votes".
    static QString votesText(uint32_t voters);

private:
    std::unique_ptr<Elements::Element> _buildOption(PollMessage& item, int index, const QString& text);
    std::unique_ptr<Elements::Element> _buildCheckBox(PollMessage& item, bool checked) const;
    std::unique_ptr<Elements::Element> _buildSubmit(PollMessage& item);
    double intrinsicWidth(const PollMessage& item) const;

    std::vector<uint32_t> _counts;
    std::vector<int> _answers;
    bool _isSending = false;
    uint32_t _votersCount = 0;
    uint32_t _myAnswers = 0;
};

} // namespace Tallik::Chat::Messages
