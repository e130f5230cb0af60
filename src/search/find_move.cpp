// The search request: findMove resets the search state, orients and sorts the piece lists, runs
// the decision pipeline directly or over worker clones, merges their proposals, prints the
// status line and returns the chosen move text.

#include "search/find_move.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "board/chess_king.h"
#include "board/chess_pawn.h"
#include "board/chess_piece.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/strategy.h"
#include "heuristics/castling.h"
#include "plans/chess_opening.h"
#include "search/clone_search.h"
#include "search/lookahead.h"
#include "search/search_globals.h"

namespace com::brenod::quillmarch {

namespace {

// A mate found by the look-ahead's first ply weighs at least this much.
constexpr double kLookaheadMateWeight = 50.0;
// The weight of a mate proposed by a decision step.
constexpr double kStepMateWeight = 10.0;

// Clears the Skill Level 3 deadline when the search request ends, however it ends, so that a
// later chooseMove outside a search is not bound by it.
struct DeadlineReset {
    DeadlineReset() = default;
    DeadlineReset(const DeadlineReset&) = delete;
    DeadlineReset& operator=(const DeadlineReset&) = delete;
    ~DeadlineReset() { searchDeadlineMs.store(0, std::memory_order_relaxed); }
};

bool hasKing(const PieceList& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](ChessPiece* piece) {
        return dynamic_cast<ChessKing*>(piece) != nullptr;
    });
}

std::string candidateText(int from, int to, bool capture) {
    return squareToText(from) + (capture ? "x" : "") + squareToText(to);
}

}  // namespace

MoveProposal mergeWorkerProposals(const std::vector<MoveProposal>& proposals) {
    if (proposals.empty()) {
        return MoveProposal();
    }
    std::vector<MoveProposal> sorted = proposals;
    sortHeaviestFirst(sorted);
    if (sorted.front().move == "true") {
        return sorted.front();
    }
    for (const MoveProposal& candidate : sorted) {
        if (!candidate.hasMove()) {
            continue;
        }
        if (candidate.level <= 0) {
            return candidate;
        }
        // A look-ahead proposal is passed over when a plain proposal found nothing or names a
        // move that the look-ahead line holds.
        const bool passedOver =
            std::any_of(sorted.begin(), sorted.end(), [&candidate](const MoveProposal& other) {
                return other.level == 0 &&
                       (other.move.empty() ||
                        candidate.context.find(other.move) != std::string::npos);
            });
        if (!passedOver) {
            return candidate;
        }
    }
    return sorted.front();
}

std::string statusLine(const MoveProposal& winner, std::int64_t elapsedMs) {
    std::ostringstream line;
    line << winner.name << ' ' << winner.move << ' ' << winner.level << ' ' << winner.weight
         << ' ' << elapsedMs;
    return line.str();
}

std::string resultText(const MoveProposal& winner) {
    if (!winner.hasMove()) {
        return "";
    }
    const bool mates =
        (winner.name == "isComputerCheckedMate" && winner.weight >= kLookaheadMateWeight) ||
        (winner.weight == kStepMateWeight &&
         (winner.detail == "mate" || winner.name == "performMateInTwo" ||
          winner.name == "prepareOrPerformMate"));
    return mates ? winner.move + "#" : winner.move;
}

std::string WowChessStrategy::findMove(const std::string& gameMoves, const std::string& gameName,
                                       const std::string& previousMove, int skillLevel,
                                       bool engineSide, bool skipNextRecord, bool analysisOption,
                                       int workerCountArg, int timeBudgetMs, int openingType) {
    // 1. Reset, before anything that can fail.
    std::string result;
    gameRecord.openingType = openingType;
    // No known hardware thread count (0) means one worker; nothing divides by the count.
    const int effectiveWorkerCount = skillLevel == 3 ? std::max(1, workerCountArg) : 1;
    workerCount = effectiveWorkerCount;
    gameNameCopy = gameName;
    plyArgument = 0;
    rememberedSquares.clear();
    searchStopFlag.store(false, std::memory_order_relaxed);
    const std::int64_t startMs = wallClockMs();
    searchStartMs.store(startMs, std::memory_order_relaxed);
    searchContext.currentSkillLevel = skillLevel;
    gameRecord.analysisOption = analysisOption;
    lookaheadStartMs.store(wallClockMs(), std::memory_order_relaxed);
    gameRecord.spareMoves.clear();
    gameRecord.searchSkillLevel = skillLevel;
    // What the decision steps record from here on are their own candidates, not moves of the
    // game. A later search on the same game keeps the first mark: its records came after it.
    if (gameRecord.searchRecordsFrom == kNoSearchRecords) {
        gameRecord.searchRecordsFrom = gameRecord.moveHistory.size();
    }
    // "Max thinking time" binds Skill Level 3 only; below it a search has no time limit.
    searchDeadlineMs.store(skillLevel == 3 ? startMs + std::max(0, timeBudgetMs) : 0,
                           std::memory_order_relaxed);
    const DeadlineReset deadlineReset;

    try {
        // 2. Orientation and piece lists.
        const BoardRecord oriented = orientedBoard(engineSide, skipNextRecord, gameName);
        const PieceList orientedFirst = oriented.firstSidePieces;
        std::vector<PieceList> sorted;
        sortedPieceLists(sorted, gameName, {}, {});
        attachBoard(gameName);
        if (orientedFirst.empty() || orientedFirst.front() == nullptr || sorted.size() < 4 ||
            sorted[0].empty() || sorted[2].empty() || !hasKing(sorted[0]) ||
            !hasKing(sorted[2])) {
            writeLog("findMove: no move, the position lacks a king or a side", "");
            return result;
        }
        const bool ownFirst = sorted[0].front()->color == orientedFirst.front()->color;
        const PieceList ownDescending = ownFirst ? sorted[0] : sorted[2];
        ownPiecesAscending = ownFirst ? sorted[1] : sorted[3];
        enemyPieces = ownFirst ? sorted[2] : sorted[0];
        enemyPiecesAscending = ownFirst ? sorted[3] : sorted[1];

        // 3.
        if (BoardRecord* board = currentBoard()) {
            for (PieceList* side : {&board->firstSidePieces, &board->secondSidePieces}) {
                for (ChessPiece* piece : *side) {
                    if (piece != nullptr) {
                        piece->setScanCount(0);
                    }
                }
            }
        }

        MoveProposal winner;
        if (effectiveWorkerCount < 2) {
            // 4. Direct run.
            winner = chooseMove(gameMoves, gameName, previousMove, skillLevel, engineSide,
                                skipNextRecord, analysisOption, 0, effectiveWorkerCount, false,
                                timeBudgetMs, plyArgument);
        } else {
            // 5.1 Candidate moves: every piece but the king, then the king. A pawn's
            // en-passant capture follows its other captures: they list occupied squares only.
            const std::string lastPlayed = enPassantMove();
            PieceList movers(ownDescending.begin() + 1, ownDescending.end());
            movers.push_back(ownDescending.front());
            for (ChessPiece* piece : movers) {
                if (piece == nullptr || piece->square < 0) {
                    continue;
                }
                const int from = piece->square;
                SquareList squares = piece->freeTargets();
                if (piece != ownDescending.front()) {
                    SquareList ordered;
                    orderBySafety(ordered, piece, ownDescending, ownPiecesAscending, enemyPieces,
                                  enemyPiecesAscending, gameName, squares);
                    squares = ordered;
                }
                for (const int to : squares) {
                    if (to >= 0) {
                        candidateMoves.push_back(candidateText(from, to, false));
                    }
                }
                for (const int to : piece->targetsWithGain(1)) {
                    if (to >= 0) {
                        candidateMoves.push_back(candidateText(from, to, true));
                    }
                }
                const EnPassantCapture passing = enPassantCapture(*piece, lastPlayed);
                if (passing.landing >= 0) {
                    candidateMoves.push_back(candidateText(from, passing.landing, true));
                }
            }
            // 5.2 Castling, king side first.
            MoveProposal castle = *castling(*this, true, true, false, gameName, engineSide,
                                            ownDescending, enemyPieces, enemyPieces, false);
            if (!castle.hasMove()) {
                castle = *castling(*this, true, false, false, gameName, engineSide,
                                   ownDescending, enemyPieces, enemyPieces, false);
            }
            if (castle.hasMove()) {
                candidateMoves.push_back(castle.move);
            }

            // 5.3 and 5.4: the workers, then their proposals in the order they finished.
            try {
                searchWithClones(*this, gameMoves, gameName, previousMove, skillLevel,
                                 engineSide, skipNextRecord, analysisOption, timeBudgetMs,
                                 effectiveWorkerCount);
            } catch (const std::system_error& error) {
                // The workers could not all be started (the machine is out of threads or
                // memory for their stacks); they have been joined and their clones deleted.
                // Rather than answer no move, choose on this thread: its budget is spent, so
                // the look-ahead plays no line and the quiet-move fallback chooses.
                writeLog(error.what(), "");
                winner = chooseMove(gameMoves, gameName, previousMove, skillLevel, engineSide,
                                    skipNextRecord, analysisOption, 0, 1, false, timeBudgetMs,
                                    plyArgument);
                std::cout << statusLine(winner, wallClockMs() - searchStartMs.load(
                                                                    std::memory_order_relaxed))
                          << std::endl;
                return resultText(winner);
            }
            std::vector<MoveProposal> proposals;
            std::vector<MoveProposal> lines;
            for (WowChessStrategy* clone : finishedClones) {
                proposals.push_back(*clone->getResultProposal());
                lines.insert(lines.end(), clone->lineProposals.begin(), clone->lineProposals.end());
                if (clone->getInstanceName() == "cloned0") {
                    // The clone's plans are deleted with the clone: the map keeps this
                    // strategy's own plan of the same class instead.
                    chosenOpenings.clear();
                    for (const auto& [key, plan] : clone->getChosenOpenings()) {
                        ChessOpening* own =
                            plan != nullptr ? findOpeningByName(plan->typeName()) : nullptr;
                        if (own != nullptr) {
                            chosenOpenings[key] = own;
                        }
                    }
                }
            }
            // 5.5, then the draw rule over every worker's lines at once, on this strategy's
            // board, which stands as the search found it.
            sortHeaviestFirst(lines);
            winner = preferLineKeepingTheLead(*this, mergeWorkerProposals(proposals), lines,
                                              ownDescending, ownPiecesAscending, enemyPieces,
                                              enemyPiecesAscending, lastPlayed);
        }

        // 6. The status line; the elapsed time is read after the weight is written.
        std::cout << statusLine(winner, wallClockMs() - searchStartMs.load(
                                                            std::memory_order_relaxed))
                  << std::endl;

        // 7.
        result = resultText(winner);
    } catch (const std::exception& error) {
        writeLog(error.what(), "");
        return "";
    }
    return result;
}

}  // namespace com::brenod::quillmarch
