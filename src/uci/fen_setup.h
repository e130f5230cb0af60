#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// The fields of a FEN that the engine reads. Empty castling and en-passant texts mean the FEN
// did not give them (the short form: placement and side only).
struct FenFields {
    std::string placement;
    std::string side;       // "w" or "b"
    std::string castling;   // "-" or letters of "KQkq"
    std::string enPassant;  // "-" or a square on rank 3 or 6
};

// Reads the FEN of a "position fen" line: the tokens after "fen" up to "moves" (placement,
// side, then optionally castling, en passant and the two counters); the tokens after "moves"
// go to moves. Returns "" when the FEN is a legal set-up, else one line saying why.
std::string parseFenTokens(const std::vector<std::string>& tokens, std::size_t fenIndex,
                           FenFields& fen, std::vector<std::string>& moves);

// "" when the placement is a legal set-up: eight ranks of eight squares, known letters, one
// king per side, at most sixteen pieces per side and no pawn on the first or last rank.
std::string fenPlacementError(const std::string& placement);

// "" when the side, castling and en-passant fields are well formed (empty ones are absent).
std::string fenFieldsError(const FenFields& fen);

// "" when the side that is not to move is not in check; a position where it is cannot arise in a
// game (its king could be taken). The fields must have passed fenFieldsError.
std::string fenCheckError(const FenFields& fen, const std::string& gameName);

// The rows (0 = rank 8) of the kings the placement put down; -1 when absent.
struct KingRows {
    int white = -1;
    int black = -1;
};

// Creates the placement's pieces on the strategy and adds them to its current board: Black is
// the first side (the top side) on the normal board, White on the turned one. A piece that
// would stand off the board is not created.
KingRows placeFenPieces(WowChessStrategy& strategy, const std::string& placement,
                        const std::string& gameName, bool orientation);

// Applies the castling field (a king or rook whose right the field does not grant loses
// castlingAllowed) and the en-passant field. For a usable en-passant square the pawn's double
// step becomes the game record's fenDoubleStep, which WowChessStrategy::enPassantMove answers
// until the game's first move; it is no move of the game.
void applyFenRights(WowChessStrategy& strategy, const FenFields& fen);

}  // namespace com::brenod::quillmarch
