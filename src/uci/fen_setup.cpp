// The FEN set-up of the front end: reading and checking a FEN, putting its pieces on a
// strategy, and the castling and en-passant fields.

#include "uci/fen_setup.h"

#include <cctype>
#include <memory>

#include "board/chess_bishop.h"
#include "board/chess_king.h"
#include "board/chess_knight.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_rook.h"
#include "board/constants.h"
#include "board/legal_moves.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/piece_adoption.h"
#include "board/square.h"
#include "board/strategy.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

// Checked only after the whole placement is scanned; the count covers every letter of a colour,
// king and pawns included.
constexpr int kMaxPiecesPerSide = 16;
// Upper case are White's letters, lower case Black's; isPieceLetter looks a character up in this
// text.
constexpr const char* kPieceLetters = "KQRBNPkqrbnp";

bool isPieceLetter(char c) { return std::string(kPieceLetters).find(c) != std::string::npos; }

// The piece of a FEN letter on the square, named as the start position names its pieces: the
// prefix and the square, to which the constructor appends the square once more.
std::unique_ptr<ChessPiece> makeFenPiece(char letter, int square, WowChessStrategy& strategy,
                                         const std::string& gameName) {
    // Colour 0 for an upper-case letter, 1 for lower case; the switch then lowers the letter so
    // one case per piece type serves both colours, and the default case takes 'p'.
    const int color = std::isupper(static_cast<unsigned char>(letter)) ? 0 : 1;
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'k':
            return std::make_unique<ChessKing>(
                square, color, pieceName(color == 0 ? KingWhite : KingBlack, square), &strategy,
                gameName);
        case 'q':
            return std::make_unique<ChessQueen>(
                square, color, pieceName(color == 0 ? QueenWhite : queenBlack, square),
                &strategy, gameName);
        case 'r':
            return std::make_unique<ChessRook>(
                square, color, pieceName(color == 0 ? RookWhite : rookBlack, square), &strategy,
                gameName);
        case 'b':
            return std::make_unique<ChessBishop>(
                square, color, pieceName(color == 0 ? BishopWhite : bishopBlack, square),
                &strategy, gameName);
        case 'n':
            return std::make_unique<ChessKnight>(
                square, color, pieceName(color == 0 ? NknightWhite : nknightBlack, square),
                &strategy, gameName);
        default:
            return std::make_unique<ChessPawn>(
                square, color, pieceName(color == 0 ? PawnWhite : pawnBlack, square), &strategy,
                gameName, square, 1);
    }
}

// The piece of the given class and colour on the square, or null.
template <typename PieceClass>
ChessPiece* pieceOf(WowChessStrategy& strategy, int square, int color) {
    // An empty square gives a null piece, which fails the dynamic_cast, so the && stops before
    // piece->color is read.
    ChessPiece* piece = strategy.pieceAt(square);
    if (dynamic_cast<PieceClass*>(piece) != nullptr && piece->color == color) {
        return piece;
    }
    return nullptr;
}

}  // namespace

// The scan keeps rank 0 for the FEN's first rank (rank 8), so the messages name 8 - rank; the
// first problem found is the one returned.
std::string fenPlacementError(const std::string& placement) {
    if (placement.empty()) {
        return "invalid FEN: no placement";
    }
    int rank = 0;
    int file = 0;
    int kings[2] = {0, 0};
    int pieces[2] = {0, 0};
    for (const char c : placement) {
        if (c == '/') {
            // A slash needs the rank before it exactly full: in "8/7/..." the second slash finds
            // file 7 and reports rank 7.
            if (file != 8) {
                return "invalid FEN: rank " + std::to_string(8 - rank) + " does not hold 8 squares";
            }
            ++rank;
            file = 0;
            // An eighth slash would open a ninth rank, so it is refused before anything of that
            // rank is read.
            if (rank > 7) {
                return "invalid FEN: more than 8 ranks";
            }
        } else if (c >= '1' && c <= '8') {
            // Digits add empty squares; '0' and '9' are not accepted here and fall to the
            // unknown-character case.
            file += c - '0';
        } else if (isPieceLetter(c)) {
            if (file >= 8) {
                return "invalid FEN: rank " + std::to_string(8 - rank) + " holds more than 8 squares";
            }
            const int color = std::isupper(static_cast<unsigned char>(c)) ? 0 : 1;
            ++pieces[color];
            if (c == 'K' || c == 'k') {
                ++kings[color];
            }
            // Row 0 is rank 8 and row 7 is rank 1.
            if ((c == 'P' || c == 'p') && (rank == 0 || rank == 7)) {
                return "invalid FEN: pawn on rank " + std::to_string(8 - rank);
            }
            ++file;
        } else {
            return std::string("invalid FEN: unknown character '") + c + "'";
        }
        // Catches a digit that runs past the rank's end, such as "7" after two pieces (file 9).
        if (file > 8) {
            return "invalid FEN: rank " + std::to_string(8 - rank) + " holds more than 8 squares";
        }
    }
    // The last rank has no slash after it, so its length is checked here.
    if (file != 8) {
        return "invalid FEN: rank " + std::to_string(8 - rank) + " does not hold 8 squares";
    }
    // Seven slashes mean eight ranks; with fewer, rank + 1 is the number of ranks seen.
    if (rank != 7) {
        return "invalid FEN: " + std::to_string(rank + 1) + " ranks instead of 8";
    }
    if (kings[0] != 1 || kings[1] != 1) {
        return "invalid FEN: each side needs exactly one king";
    }
    if (pieces[0] > kMaxPiecesPerSide || pieces[1] > kMaxPiecesPerSide) {
        return "invalid FEN: more than 16 pieces of one side";
    }
    // The empty text means no error; callers test empty().
    return "";
}

// The placement is checked first, so its error wins over a bad field. The side must be "w" or "b",
// so a FEN without a side field is refused.
std::string fenFieldsError(const FenFields& fen) {
    const std::string placementError = fenPlacementError(fen.placement);
    if (!placementError.empty()) {
        return placementError;
    }
    if (fen.side != "w" && fen.side != "b") {
        return "invalid FEN: side to move '" + fen.side + "' is neither w nor b";
    }
    // An absent or "-" field is skipped; otherwise each of K, Q, k and q may appear at most once,
    // in any order: "qK" passes, "KK" does not.
    if (!fen.castling.empty() && fen.castling != "-") {
        std::string seen;
        for (const char c : fen.castling) {
            if (std::string("KQkq").find(c) == std::string::npos ||
                seen.find(c) != std::string::npos) {
                return "invalid FEN: castling field '" + fen.castling + "'";
            }
            seen += c;
        }
    }
    if (!fen.enPassant.empty() && fen.enPassant != "-") {
        const std::string& ep = fen.enPassant;
        // With White to move Black just made the double step, so the square passed over lies on
        // rank 6; with Black to move it lies on rank 3.
        const char wantedRank = fen.side == "w" ? '6' : '3';
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] != wantedRank) {
            return "invalid FEN: en-passant field '" + ep + "'";
        }
    }
    return "";
}

// fenIndex is the index of the "fen" token. Both outputs are reset first, so a refused FEN leaves
// no fields of an earlier line behind.
std::string parseFenTokens(const std::vector<std::string>& tokens, std::size_t fenIndex,
                           FenFields& fen, std::vector<std::string>& moves) {
    fen = FenFields{};
    moves.clear();
    std::size_t index = fenIndex + 1;
    std::vector<std::string> fields;
    while (index < tokens.size() && tokens[index] != "moves") {
        fields.push_back(tokens[index]);
        ++index;
    }
    // The tokens after "moves" are taken even when the FEN is refused; "moves" with nothing after
    // it gives an empty list.
    if (index < tokens.size()) {
        moves.assign(tokens.begin() + static_cast<std::ptrdiff_t>(index) + 1, tokens.end());
    }
    if (fields.empty()) {
        return "invalid FEN: no placement";
    }
    // At most six fields: the four read below and the two counters, which are counted here but not
    // kept.
    if (fields.size() > 6) {
        return "invalid FEN: too many fields";
    }
    fen.placement = fields[0];
    fen.side = fields.size() > 1 ? fields[1] : "";
    fen.castling = fields.size() > 2 ? fields[2] : "";
    fen.enPassant = fields.size() > 3 ? fields[3] : "";
    return fenFieldsError(fen);
}

// Sets the placement on a scratch strategy (orientation true) and tests whether the king of the
// side not to move is attacked by the mover; with no current board it reports no error.
std::string fenCheckError(const FenFields& fen, const std::string& gameName) {
    WowChessStrategy strategy;
    strategy.newGame(gameName);
    placeFenPieces(strategy, fen.placement, gameName, true);
    strategy.attachBoard(gameName);
    // Any side other than "b" counts as White to move.
    const int mover = fen.side == "b" ? 1 : 0;
    BoardRecord* board = strategy.currentBoard();
    if (board == nullptr) {
        return "";
    }
    for (ChessPiece* piece : board->allPieces) {
        if (dynamic_cast<ChessKing*>(piece) != nullptr && piece->color != mover &&
            piece->square >= 0 && isSquareAttacked(strategy, piece->square, mover)) {
            return "invalid FEN: the side not to move is in check";
        }
    }
    return "";
}

// The placement is not checked here; it should have passed fenPlacementError. Row 0 is the FEN's
// first rank, and digits 0 to 9 all add empty squares.
KingRows placeFenPieces(WowChessStrategy& strategy, const std::string& placement,
                        const std::string& gameName, bool orientation) {
    KingRows rows;
    int row = 0;
    int file = 0;
    for (const char c : placement) {
        if (c >= '0' && c <= '9') {
            file += c - '0';
        } else if (c == '/') {
            ++row;
            file = 0;
        } else if (isPieceLetter(c)) {
            const int square = makeSquare(file, row);
            // A square makeSquare refuses is skipped, but the file still advances past the letter.
            if (square >= 0) {
                const bool black = std::islower(static_cast<unsigned char>(c)) != 0;
                // On the normal board Black is the top side, whatever the kings' rows.
                const bool firstSide = black == orientation;
                adoptPiece(strategy, makeFenPiece(c, square, strategy, gameName), firstSide,
                           gameName, 1, true);
                // A second king of a colour would overwrite the row of the first; a colour without
                // a king keeps -1.
                if (c == 'K') {
                    rows.white = row;
                } else if (c == 'k') {
                    rows.black = row;
                }
            }
            ++file;
        }
    }
    return rows;
}

// An absent castling field leaves every castlingAllowed flag as it was; "-" makes each has()
// false, so every king and rook on its home square loses the right. A king keeps it when either
// letter of its side is given.
void applyFenRights(WowChessStrategy& strategy, const FenFields& fen) {
    if (!fen.castling.empty()) {
        const auto has = [&fen](char letter) {
            return fen.castling.find(letter) != std::string::npos;
        };
        // Square codes: e1 47, h1 77, a1 7; e8 40, h8 70, a8 0.
        if (ChessPiece* king = pieceOf<ChessKing>(strategy, 47, 0)) {
            king->castlingAllowed = has('K') || has('Q');
        }
        if (ChessPiece* rook = pieceOf<ChessRook>(strategy, 77, 0)) {
            rook->castlingAllowed = has('K');
        }
        if (ChessPiece* rook = pieceOf<ChessRook>(strategy, 7, 0)) {
            rook->castlingAllowed = has('Q');
        }
        if (ChessPiece* king = pieceOf<ChessKing>(strategy, 40, 1)) {
            king->castlingAllowed = has('k') || has('q');
        }
        if (ChessPiece* rook = pieceOf<ChessRook>(strategy, 70, 1)) {
            rook->castlingAllowed = has('k');
        }
        if (ChessPiece* rook = pieceOf<ChessRook>(strategy, 0, 1)) {
            rook->castlingAllowed = has('q');
        }
    }
    // A "-" field has one character and stops here, as does an absent one.
    if (fen.enPassant.size() != 2 || (fen.side != "w" && fen.side != "b")) {
        return;
    }
    // The square passed over, the pawn's start square and the square it stands on now.
    const bool whiteToMove = fen.side == "w";
    // For "e3" with Black to move: file 4, passed is rank 3 (row 5), start rank 2 (row 6) and
    // landed rank 4 (row 4); for "d6" with White to move, start is rank 7 and landed rank 5.
    const int file = fen.enPassant[0] - 'a';
    const int passedRank = fen.enPassant[1] - '0';
    const int passed = makeSquare(file, 8 - passedRank);
    const int start = makeSquare(file, 8 - (whiteToMove ? passedRank + 1 : passedRank - 1));
    const int landed = makeSquare(file, 8 - (whiteToMove ? passedRank - 1 : passedRank + 1));
    // A field that fenFieldsError did not check can name a rank off the board, which makeSquare
    // refuses.
    if (passed < 0 || start < 0 || landed < 0) {
        return;
    }
    // A field that does not fit the board (no pawn of the side that just moved, or the squares
    // behind it occupied) is ignored, as it cannot come from a double step.
    if (pieceOf<ChessPawn>(strategy, landed, whiteToMove ? 1 : 0) == nullptr ||
        strategy.pieceAt(passed) != nullptr || strategy.pieceAt(start) != nullptr) {
        return;
    }
    // The double step opens the capture but is no move of this game: the game record stays
    // empty, as after any set-up.
    strategy.gameRecord.fenDoubleStep = squareToText(start) + squareToText(landed);
}

// The pieces are named by the server's clientType and laid out by its boardOrientation; the stored
// king rows change only for kings the placement holds. Without a target or placement nothing is
// placed, but the FEN state is still set and logged.
void UCIServer::setupFromFen(WowChessStrategy* target, const std::string& placement) {
    if (target != nullptr && !placement.empty()) {
        const KingRows rows = placeFenPieces(*target, placement, clientType, boardOrientation);
        if (rows.white >= 0) {
            whiteKingRow.store(rows.white, std::memory_order_relaxed);
        }
        if (rows.black >= 0) {
            blackKingRow.store(rows.black, std::memory_order_relaxed);
        }
    }
    lastCommand = "fen";
    fenPosition = true;
    writeLog("WRITE: position fen " + placement, logPath);
    // With both kings on their usual rows (White's on row 7, Black's on row 0) the White row is
    // greater and moveCount becomes 0; otherwise it becomes 1.
    if (sideToMove == "w" || sideToMove == "b") {
        moveCount = whiteKingRow.load(std::memory_order_relaxed) >
                            blackKingRow.load(std::memory_order_relaxed)
                        ? 0
                        : 1;
    }
}

}  // namespace com::brenod::quillmarch
