/*
 * Implements the opening plans' cursors over two book lines. nextWhiteMove and nextBlackMove each
 * hand out one entry and advance their own step, while cursor and restoreCursor snapshot the steps
 * and the finished flag so a look-ahead can leave the plan as it found it.
 */
#include "plans/chess_opening.h"

#include <utility>

namespace com::brenod::quillmarch {

namespace {

constexpr int kSelfLearningMoves = 5;
constexpr double kSelfLearningWeight = 4.0;

// Joins the entries with commas and no trailing separator: {"e2e4","d2d4"} gives "e2e4,d2d4", and
// an empty line gives an empty string.
std::string joined(const std::vector<std::string>& line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += line[i];
    }
    return text;
}

}  // namespace

ChessOpening::Cursor ChessOpening::cursor() const {
    // The flag is read through the virtual isFinished, so a subclass that keeps it elsewhere is
    // still captured.
    return {whiteStep_, blackStep_, setAsideCount_, isFinished()};
}

void ChessOpening::restoreCursor(const Cursor& saved) {
    whiteStep_ = saved.whiteStep;
    blackStep_ = saved.blackStep;
    setAsideCount_ = saved.setAsideCount;
    setFinished(saved.finished);
}

BookOpening::BookOpening(WowChessStrategy* owner, std::vector<std::string> white,
                         std::vector<std::string> black, double weight, std::string name)
    : ChessOpening(owner),
      blackMoves(std::move(black)),
      whiteMoves(std::move(white)),
      planWeight(weight),
      planName(std::move(name)) {}

MoveProposal BookOpening::proposal(const std::string& move) const {
    MoveProposal result(planName);
    result.move = move;
    result.weight = planWeight;
    return result;
}

MoveProposal BookOpening::nextWhiteMove(int /*moveCount*/, const std::string& /*gameName*/) {
    std::string move;
    // Past the end of the line the move stays empty and the step stops advancing.
    if (whiteStep_ < whiteMoves.size()) {
        // The count is only reset here, never raised, so withholding depends on setSetAsideCount.
        // With the default limit 10, a count of 10 yields an empty move but still uses up the
        // entry.
        if (static_cast<std::uint32_t>(setAsideCount_) <
            static_cast<std::uint32_t>(setAsideLimit_)) {
            move = whiteMoves[whiteStep_];
            setAsideCount_ = 0;
        }
        // A withheld move is skipped, not kept for later.
        ++whiteStep_;
    }
    return proposal(move);
}

MoveProposal BookOpening::nextBlackMove(int /*moveCount*/, const std::string& /*gameName*/) {
    std::string move;
    // Once the line is used up, finished is set, an empty move is returned, and blackStep_ stays
    // at the line's size.
    if (blackStep_ < blackMoves.size()) {
        move = blackMoves[blackStep_];
        ++blackStep_;
    } else {
        finished = true;
    }
    return proposal(move);
}

MoveProposal BookOpening::firstWhiteMove() {
    return proposal(whiteMoves.empty() ? std::string() : whiteMoves.front());
}

MoveProposal BookOpening::whiteMoveAt(int ply) {
    // White moves sit on even plies, so plies 0 and 1 map to the first entry and ply 5 to the
    // third.
    const std::uint32_t index = static_cast<std::uint32_t>(ply) / 2;
    return proposal(index < whiteMoves.size() ? whiteMoves[index] : std::string());
}

std::string BookOpening::whiteLine() const { return joined(whiteMoves); }

std::string BookOpening::blackLine() const { return joined(blackMoves); }

bool BookOpening::isFinished() const { return finished; }

void BookOpening::setSteps(int value) {
    whiteStep_ = static_cast<std::uint32_t>(value);
    blackStep_ = static_cast<std::uint32_t>(value);
}

int BookOpening::stepValue(std::uint8_t selector) const {
    switch (selector) {
        case 0:
            return static_cast<int>(whiteStep_);
        case 1:
            return static_cast<int>(blackStep_);
        case 2:
            return setAsideCount_;
        case 3:
            return setAsideLimit_;
        default:
            return 0;
    }
}

void BookOpening::setFinished(bool value) { finished = value; }

int BookOpening::whiteStep() const { return static_cast<int>(whiteStep_); }

int BookOpening::blackStep() const { return static_cast<int>(blackStep_); }

int BookOpening::setAsideCount() const { return setAsideCount_; }

void BookOpening::setSetAsideCount(int value) { setAsideCount_ = value; }

// The White line holds five empty texts and the Black line none, so the first nextBlackMove
// already marks the plan finished.
SelfLearning::SelfLearning(WowChessStrategy* owner)
    : BookOpening(owner, std::vector<std::string>(kSelfLearningMoves), {}, kSelfLearningWeight,
                  "SelfLearning") {}

std::string SelfLearning::typeName() const { return "com::brenod::quillmarch::SelfLearning"; }

}  // namespace com::brenod::quillmarch
