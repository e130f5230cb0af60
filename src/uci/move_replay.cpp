// Replaying the received moves with a legality check, and the last check of the engine's
// answer before it is sent.

#include "uci/move_replay.h"

#include <algorithm>

#include "board/chess_piece.h"
#include "board/legal_moves.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/position_history.h"
#include "board/strategy.h"
#include "heuristics/quiet_move.h"
#include "uci/uci_move.h"

namespace com::brenod::quillmarch {

namespace {

// The order in which legalUciMoves writes a promotion's four texts, so the queen's comes first.
const char kPromotionLetters[] = {'q', 'r', 'b', 'n'};

// An empty list gives ""; the separator only goes between texts.
std::string joinTexts(const std::vector<std::string>& texts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += texts[i];
    }
    return joined;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The answer text as a protocol move: marks dropped, only the first of several comma-joined
// moves, castling and capture texts converted, a promotion without letter given "q".
std::string answerAsUci(const std::string& answer, const std::vector<std::string>& legal,
                        bool whiteSide, bool orientation) {
    // With no comma, find gives npos and substr keeps the whole text: "e2e4+,d2d4" becomes "e2e4"
    // once the marks are gone.
    std::string text = answer.substr(0, answer.find(','));
    std::erase(text, '#');
    std::erase(text, '+');
    // The castling heuristic writes the king's and the rook's moves together ("e1g1h1f1"); the
    // protocol takes the king's move.
    if (text.size() == 8 && isUciMoveShape(text.substr(0, 4)) && isUciMoveShape(text.substr(4))) {
        // The marks are removed first, so a castling text ending in "+" still has eight characters
        // here.
        text.resize(4);
    }
    std::string move = engineMoveToUci(text, whiteSide, orientation);
    // Only when the bare move is not legal but its queen promotion is: "e7e8" becomes "e7e8q".
    if (move.size() == 4 && !contains(legal, move) && contains(legal, move + "q")) {
        move += "q";
    }
    return move;
}

}  // namespace

// Each promotion gives four entries, one per letter of kPromotionLetters.
std::vector<std::string> legalUciMoves(WowChessStrategy& strategy, int color,
                                       const std::string& lastMoveText) {
    std::vector<std::string> texts;
    for (const LegalMove& move : legalMoves(strategy, color, lastMoveText)) {
        const std::string text = legalMoveText(move);
        if (move.isPromotion) {
            for (const char letter : kPromotionLetters) {
                texts.push_back(text + letter);
            }
        } else {
            texts.push_back(text);
        }
    }
    return texts;
}

ReplayResult replayMoves(WowChessStrategy& strategy, const std::vector<std::string>& moves,
                         bool whiteToMove, const std::string& gameName, bool orientation) {
    ReplayResult result;
    result.whiteToMove = whiteToMove;
    // The replay starts from the set-up's double step, so the first move can capture en passant.
    result.lastMoveText = strategy.enPassantMove();
    std::vector<std::string> gameEntries;
    // The position history holds the start position and the position after every move, each
    // counted once a move is complete (a castling's rook has moved, a promoted piece stands),
    // with the move that led to it for en passant: the start position's is the FEN's double step.
    recordPosition(strategy, result.whiteToMove ? 0 : 1, result.lastMoveText);
    for (const std::string& received : moves) {
        // Each text is read for the side to move before that move.
        const std::string move = engineMoveToUci(received, result.whiteToMove, orientation);
        if (!isUciMoveShape(move)) {
            result.error = "unknown move text '" + received + "'";
            break;
        }
        const int from = squareFromMoveText(move, true);
        const int to = squareFromMoveText(move, false);
        const int color = result.whiteToMove ? 0 : 1;
        const ChessPiece* mover = strategy.pieceAt(from);
        // Tested before the legal-move list is built, so an empty from square gets its own
        // message.
        if (mover == nullptr) {
            result.error = "no piece on the from square of '" + received + "'";
            break;
        }
        const std::vector<LegalMove> legal = legalMoves(strategy, color, result.lastMoveText);
        const LegalMove* found = findLegalMove(legal, from, to);
        // A fifth character is the promotion letter; one on a move that is no promotion is
        // refused, while a promotion without a letter is played as a queen.
        const char letter = move.size() == 5 ? move[4] : '\0';
        if (mover->color != color || found == nullptr || (letter != '\0' && !found->isPromotion)) {
            result.error = "illegal move '" + received + "'";
            break;
        }
        const LegalMove chosen = *found;
        gameEntries.push_back(received);
        strategy.makeMove(from, to, gameName, "", true, "", true);
        // The rook's move goes to gameEntries after the king's, but not to replayed, which keeps
        // only the received texts.
        if (chosen.isCastling && chosen.rookFrom >= 0 && chosen.rookTo >= 0) {
            gameEntries.push_back(squareToText(chosen.rookFrom) + squareToText(chosen.rookTo));
            strategy.makeMove(chosen.rookFrom, chosen.rookTo, gameName, "", true, "", true);
        }
        // makeMove leaves a queen on the promotion square; r, b or n replace it.
        if (chosen.isPromotion && letter != '\0' && letter != 'q') {
            replacePromotedQueen(strategy, to, letter, gameName);
        }
        strategy.attachBoard(gameName);
        result.replayed.push_back(received);
        // The promotion letter is dropped, so lastMoveText always has the four characters of the
        // squares.
        result.lastMoveText = move.substr(0, 4);
        result.whiteToMove = !result.whiteToMove;
        recordPosition(strategy, result.whiteToMove ? 0 : 1, result.lastMoveText);
    }
    // Also set when the replay stopped, holding the moves played before the refused one.
    result.gameMoves = joinTexts(gameEntries, ",");
    return result;
}

std::string checkedBestMove(const std::string& answer, const std::vector<std::string>& legal,
                            bool whiteSide, bool orientation,
                            const std::function<std::string()>& fallback) {
    // "0000" is the protocol's text for no move.
    if (legal.empty()) {
        return "0000";
    }
    const std::string move = answerAsUci(answer, legal, whiteSide, orientation);
    if (contains(legal, move)) {
        return move;
    }
    std::string replacement;
    std::string source = "first legal move";
    // The fallback is called only when the search's own answer is not legal.
    if (fallback) {
        const std::string proposed = answerAsUci(fallback(), legal, whiteSide, orientation);
        if (contains(legal, proposed)) {
            replacement = proposed;
            source = "fallback move";
        }
    }
    if (replacement.empty()) {
        // The first entry of legalUciMoves' order, the last choice.
        replacement = legal.front();
    }
    // The empty path sends the line to the default log.
    writeLog("bestmove replaced: the search answered '" + answer +
                 "', which is not a legal move; sent the " + source + " " + replacement,
             "");
    return replacement;
}

std::string quietFallbackMove(WowChessStrategy& strategy, const std::string& gameName, int color,
                              bool engineSide) {
    try {
        std::vector<PieceList> sorted;
        strategy.sortedPieceLists(sorted, gameName, {}, {});
        // The search's sorting is expected to give four lists: two of one side, then two of the
        // other.
        if (sorted.size() < 4 || sorted[0].empty() || sorted[0].front() == nullptr) {
            return "";
        }
        // The colour of sorted[0]'s first piece decides which pair is the own side: with a Black
        // piece there and color 0, the own lists are 2 and 3.
        const bool ownFirst = sorted[0].front()->color == color;
        const PieceList& own = ownFirst ? sorted[0] : sorted[2];
        const PieceList& ownAscending = ownFirst ? sorted[1] : sorted[3];
        const PieceList& enemy = ownFirst ? sorted[2] : sorted[0];
        const PieceList& enemyAscending = ownFirst ? sorted[3] : sorted[1];
        if (own.empty() || enemy.empty()) {
            return "";
        }
        return fallbackPieceMove(strategy, own, ownAscending, enemy, enemyAscending, gameName,
                                 engineSide, false)
            ->move;
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace com::brenod::quillmarch
