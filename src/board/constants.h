#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The global constant strings, each holding exactly its own name. They are inline variables so
// that every translation unit including this header sees them initialised before its own
// globals: pieces or tables built during static initialisation may use them safely.

namespace com::brenod::quillmarch {

// Texts that the engine reads.
inline const std::string MATE = "MATE";
inline const std::string SELF_LEARNING_FILE = "SELF_LEARNING_FILE";
inline const std::string SMALL_CASTLING = "SMALL_CASTLING";
inline const std::string fieldBlack = "fieldBlack";

// Piece name prefixes. White prefixes begin with a capital letter, black ones with a small one;
// the knights carry an extra N/n. A piece's name is its prefix followed by its start square.
inline const std::string PawnWhite = "PawnWhite";
inline const std::string pawnBlack = "pawnBlack";
inline const std::string NknightWhite = "NknightWhite";
inline const std::string nknightBlack = "nknightBlack";
inline const std::string BishopWhite = "BishopWhite";
inline const std::string bishopBlack = "bishopBlack";
inline const std::string RookWhite = "RookWhite";
inline const std::string rookBlack = "rookBlack";
inline const std::string QueenWhite = "QueenWhite";
inline const std::string queenBlack = "queenBlack";
inline const std::string KingWhite = "KingWhite";
inline const std::string KingBlack = "KingBlack";

// Constants kept from the engine's earlier client modes; nothing reads them.
inline const std::string WINNER = "WINNER";
inline const std::string LOSER = "LOSER";
inline const std::string PAT = "PAT";
inline const std::string randomPlayer = "randomPlayer";
inline const std::string fieldWhite = "fieldWhite";
inline const std::string fieldWhiteLastStep = "fieldWhiteLastStep";
inline const std::string fieldBlackLastStep = "fieldBlackLastStep";
inline const std::string JOIN_CLIENT_TYPE = "JOIN_CLIENT_TYPE";
inline const std::string REMOTE_CLIENT_TYPE = "REMOTE_CLIENT_TYPE";
inline const std::string LOCAL_CLIENT_TYPE = "LOCAL_CLIENT_TYPE";
inline const std::string BEGIN = "BEGIN";
inline const std::string INTERMEDIATE = "INTERMEDIATE";
inline const std::string ADVANCED = "ADVANCED";
inline const std::string PAWN = "PAWN";
inline const std::string KNIGHT = "KNIGHT";
inline const std::string BISHOP = "BISHOP";
inline const std::string ROOK = "ROOK";
inline const std::string QUEEN = "QUEEN";
inline const std::string KING = "KING";

// Built empty and never used; const so that no thread can race on it.
inline const std::map<std::string, std::int64_t> globalStringMap{};

// Piece values of the chess start position indexed by square code (file * 10 + row, rows 8 and
// 9 included as padding), plus 16 for a black piece: rook 5, knight 3, bishop 3, queen 9,
// king 10, pawn 1, empty 0.
inline constexpr std::array<std::int32_t, 80> initialBoardTable = {
    21, 17, 0, 0, 0, 0, 1, 5,  0, 0,  // a
    19, 17, 0, 0, 0, 0, 1, 3,  0, 0,  // b
    19, 17, 0, 0, 0, 0, 1, 3,  0, 0,  // c
    25, 17, 0, 0, 0, 0, 1, 9,  0, 0,  // d
    26, 17, 0, 0, 0, 0, 1, 10, 0, 0,  // e
    19, 17, 0, 0, 0, 0, 1, 3,  0, 0,  // f
    19, 17, 0, 0, 0, 0, 1, 3,  0, 0,  // g
    21, 17, 0, 0, 0, 0, 1, 5,  0, 0,  // h
};

// Two copies of the start table built at start-up and freed at exit. Nothing reads them: the
// start position places its pieces one by one.
extern const std::vector<std::int32_t> initialBoardValues;
extern const std::vector<std::int32_t> initialBoardValuesCopy;

}  // namespace com::brenod::quillmarch
