#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class WowChessStrategy;

// ChessOpening is one prepared opening: a book line of White's moves, a book line of Black's
// moves and the cursors that hand them out one at a time. The opening step asks the plan in
// play for the next book move of its colour; the choice routines find plans by typeName. A
// strategy owns its plans in `openings` (the four fixed plans) and `learnedOpenings` (the
// self-learning file's entries) and destroys them through the virtual destructor.
class ChessOpening {
  public:
    // The cursors and counters of a plan, as the look-ahead must leave them.
    struct Cursor {
        std::uint32_t whiteStep = 0;
        std::uint32_t blackStep = 0;
        std::int32_t setAsideCount = 0;
        bool finished = false;
    };

    explicit ChessOpening(WowChessStrategy* owner) : strategy(owner) {}
    ChessOpening(const ChessOpening&) = delete;
    ChessOpening& operator=(const ChessOpening&) = delete;
    virtual ~ChessOpening() = default;

    virtual MoveProposal nextWhiteMove(int moveCount, const std::string& gameName) = 0;
    virtual MoveProposal nextBlackMove(int moveCount, const std::string& gameName) = 0;
    virtual MoveProposal firstWhiteMove() = 0;
    virtual MoveProposal whiteMoveAt(int ply) = 0;
    virtual std::string whiteLine() const = 0;
    virtual std::string blackLine() const = 0;
    virtual bool isFinished() const = 0;
    virtual void setSteps(int value) = 0;
    // 0: whiteStep, 1: blackStep, 2: setAsideCount, 3: setAsideLimit; 0 for any other selector.
    virtual int stepValue(std::uint8_t selector) const = 0;
    virtual void setFinished(bool value) = 0;
    virtual int whiteStep() const = 0;
    virtual int blackStep() const = 0;
    virtual int setAsideCount() const = 0;
    virtual void setSetAsideCount(int value) = 0;
    // The namespace-qualified class name, e.g. "com::brenod::quillmarch::English_Opening".
    virtual std::string typeName() const = 0;

    // A copy of the cursors, and putting such a copy back.
    Cursor cursor() const;
    void restoreCursor(const Cursor& saved);

    WowChessStrategy* strategy = nullptr;  // the strategy that created the plan; not owned

  protected:
    std::uint32_t whiteStep_ = 0;      // next entry of the White line
    std::uint32_t blackStep_ = 0;      // next entry of the Black line
    std::int32_t setAsideCount_ = 0;   // book moves set aside since the last White book move
    std::int32_t setAsideLimit_ = 10;  // from this count on White's book moves are withheld
};

// BookOpening implements every operation of ChessOpening on two fixed lines, a finished flag,
// a weight and a name; the plan classes differ only in their lines, weight and name.
class BookOpening : public ChessOpening {
  public:
    BookOpening(WowChessStrategy* owner, std::vector<std::string> white,
                std::vector<std::string> black, double weight, std::string name);

    MoveProposal nextWhiteMove(int moveCount, const std::string& gameName) override;
    MoveProposal nextBlackMove(int moveCount, const std::string& gameName) override;
    MoveProposal firstWhiteMove() override;
    MoveProposal whiteMoveAt(int ply) override;
    std::string whiteLine() const override;
    std::string blackLine() const override;
    bool isFinished() const override;
    void setSteps(int value) override;
    int stepValue(std::uint8_t selector) const override;
    void setFinished(bool value) override;
    int whiteStep() const override;
    int blackStep() const override;
    int setAsideCount() const override;
    void setSetAsideCount(int value) override;

    std::vector<std::string> blackMoves;  // Black's book line
    std::vector<std::string> whiteMoves;  // White's book line
    bool finished = false;                // Black's line has been used up
    double planWeight = 0.0;              // the weight of every proposal of the plan
    std::string planName;                 // the name of every proposal of the plan

  private:
    MoveProposal proposal(const std::string& move) const;
};

// One record of the self-learning file as a plan: five learned White moves and the score of
// the lost game. Its Black line stays empty; it is never followed, only counted.
class SelfLearning : public BookOpening {
  public:
    explicit SelfLearning(WowChessStrategy* owner);
    std::string typeName() const override;

    std::int32_t score = 0;  // the move count of the lost game
};

}  // namespace com::brenod::quillmarch
