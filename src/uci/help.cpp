// "help": the squares the piece on a given square can go to after the line's moves.

#include <stdexcept>

#include "board/chess_king.h"
#include "board/legal_moves.h"
#include "board/log.h"
#include "board/numbers.h"
#include "board/strategy.h"
#include "board/text_utils.h"
#include "uci/paths.h"
#include "uci/uci_server.h"

namespace com::brenod::quillmarch {

namespace {

// The help log of the engine's home machine; mapped into the current user's home folder.
constexpr const char* kHelpLogPath = "c:\\Users\\Aldervine\\help2.txt";

}  // namespace

std::string UCIServer::helpCommand(const std::string& line, std::string* error) {
    const std::string helpLog = mapForeignHomePath(kHelpLogPath);
    writeLog(escapeControlBytes(line), helpLog);
    const std::vector<std::string> moves = extractMoves(line);
    writeLog("moves size" + std::to_string(moves.size()), helpLog);

    // The square number: two characters from the sixth on when they form a number, else the
    // sixth character alone; nothing when the line is shorter.
    std::string squareText;
    if (line.size() > 5) {
        const std::string two = line.substr(5, 2);
        squareText = isNumber(two) ? two : line.substr(5, 1);
    }
    writeLog("subcommand " + escapeControlBytes(squareText), helpLog);

    WowChessStrategy board;
    const ReplayResult replay = buildPosition(board, moves, FenFields{}, false);
    if (!replay.error.empty()) {
        // As with a refused position line, the held position stays whole: the moves in front
        // of the refused one are not taken either, and no squares are named.
        writeLog("refused " + escapeControlBytes(replay.error), helpLog);
        if (error != nullptr) {
            *error = "help: " + replay.error;
        }
        return "helpOut ";
    }
    // The line's moves become the loop's move list. Moves are played from the start position,
    // so a line that carries some drops the FEN placement with its castling and en-passant
    // fields; a line without moves keeps all three.
    moveList = replay.replayed;
    if (!moves.empty()) {
        fenPlacement.clear();
        fenCastling.clear();
        fenEnPassant.clear();
    }

    std::vector<int> squares;
    ChessPiece* piece = nullptr;
    try {
        piece = board.pieceAt(textToInt(squareText));
    } catch (const std::runtime_error&) {
        piece = nullptr;  // no square named: the answer lists nothing
    }
    if (piece != nullptr && piece->square >= 0) {
        const SquareList captures = piece->targetsWithGain(1);
        const SquareList quiet = piece->freeTargets();
        // Only the piece's legal moves are listed. A piece of the side not to move is answered
        // as if it were its turn, without en passant (the last move was its own side's).
        const int side = replay.whiteToMove ? 0 : 1;
        const std::vector<LegalMove> legal =
            legalMoves(board, piece->color, piece->color == side ? replay.lastMoveText : "");
        const auto isLegalStep = [&](int target) {
            const LegalMove* move = findLegalMove(legal, piece->square, target);
            return move != nullptr && !move->isCastling;
        };
        if (dynamic_cast<ChessKing*>(piece) != nullptr) {
            // The castlings come from the legal-move list, which probes them without moving the
            // king: the rook of the king's own back rank on the h-file first, then on the
            // a-file (77 and 7 for White's king on rank 1, 70 and 0 for Black's on rank 8).
            const int row = piece->square % 10;
            for (const int rookSquare : {70 + row, row}) {
                for (const LegalMove& move : legal) {
                    if (move.isCastling && move.from == piece->square &&
                        move.rookFrom == rookSquare) {
                        squares.push_back(move.to);
                    }
                }
            }
        }
        for (const SquareList* targets : {&quiet, &captures}) {
            for (const int target : *targets) {
                if (isLegalStep(target)) {
                    squares.push_back(target);
                }
            }
        }
    }
    std::string reply = "helpOut ";
    for (std::size_t i = 0; i < squares.size(); ++i) {
        reply += (i > 0 ? "," : "") + std::to_string(squares[i]);
    }
    writeLog("result" + reply, helpLog);
    return reply;
}

}  // namespace com::brenod::quillmarch
