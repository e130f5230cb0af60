#pragma once

#include <array>
#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// A position kept by the rules of chess alone, for tests that judge the engine's games: it owes
// nothing to the engine's board, its pieces or its move lists. White is at the bottom (rank 1).
//
// identity() is what the repetition rule compares: the FEN's placement, side to move and
// castling fields, and the en-passant square only when the side to move has a legal en-passant
// capture there (one that does not leave its own king attacked); else "-".
class RulesPosition {
  public:
    // "startpos" or a FEN with at least the placement and side fields. Throws
    // std::runtime_error for a text it cannot read.
    explicit RulesPosition(const std::string& fen);

    // Plays a protocol move ("e2e4", castling as the king's move "e1g1", "e7e8n"; a promotion
    // without a letter makes a queen). The move is trusted to be legal; a text that is no move
    // throws std::runtime_error.
    void play(const std::string& move);

    std::string identity() const;

  private:
    // Index rank * 8 + file, rank 0 being rank 1; '.' for an empty square.
    char at(int file, int rank) const;
    bool attacked(int file, int rank, bool byWhite) const;
    bool kingAttacked(bool white) const;
    bool legalEnPassant() const;

    std::array<char, 64> board_{};
    bool whiteToMove_ = true;
    std::string castling_ = "-";  // the FEN's castling field
    int enPassantFile_ = -1;      // the file of a double step just played, -1 for none
};

// The most times one position of the game stands on the board by the rules of chess: the FEN's
// position, then the position after each move.
int mostOccurrences(const std::string& fen, const std::vector<std::string>& moves);

}  // namespace com::brenod::quillmarch
