// "help": the squares the piece on a given square can go to after the line's moves.

#include <stdexcept>

#include "board/chess_king.h"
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

std::string UCIServer::helpCommand(const std::string& line) {
    const std::string helpLog = mapForeignHomePath(kHelpLogPath);
    writeLog(line, helpLog);
    const std::vector<std::string> moves = extractMoves(line);
    writeLog("moves size" + std::to_string(moves.size()), helpLog);

    // The square number: two characters from the sixth on when they form a number, else the
    // sixth character alone; nothing when the line is shorter.
    std::string squareText;
    if (line.size() > 5) {
        const std::string two = line.substr(5, 2);
        squareText = isNumber(two) ? two : line.substr(5, 1);
    }
    writeLog("subcommand " + squareText, helpLog);

    WowChessStrategy board;
    const ReplayResult replay = buildPosition(board, moves, "", "", false);
    // The moves played become the loop's position, from the start position.
    moveList = replay.replayed;
    fenPlacement.clear();
    fenCastling.clear();
    fenEnPassant.clear();

    std::vector<int> squares;
    ChessPiece* piece = nullptr;
    try {
        piece = board.pieceAt(textToInt(squareText));
    } catch (const std::runtime_error&) {
        piece = nullptr;  // no square named: the answer lists nothing
    }
    if (piece != nullptr) {
        const SquareList captures = piece->targetsWithGain(1);
        const SquareList quiet = piece->freeTargets();
        if (dynamic_cast<ChessKing*>(piece) != nullptr && piece->square >= 0) {
            // The rooks of the king's own back rank, h-file first: 77 and 7 for White's king
            // on rank 1, 70 and 0 for Black's on rank 8.
            const int row = piece->square % 10;
            for (const int rookSquare : {70 + row, row}) {
                const int target = piece->castleMove(rookSquare, false, true);
                if (target >= 0) {
                    squares.push_back(target);
                }
            }
        }
        squares.insert(squares.end(), quiet.begin(), quiet.end());
        squares.insert(squares.end(), captures.begin(), captures.end());
    }
    std::string reply = "helpOut ";
    for (std::size_t i = 0; i < squares.size(); ++i) {
        reply += (i > 0 ? "," : "") + std::to_string(squares[i]);
    }
    writeLog("result" + reply, helpLog);
    return reply;
}

}  // namespace com::brenod::quillmarch
