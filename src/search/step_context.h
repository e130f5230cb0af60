#pragma once

#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/move_proposal.h"
#include "heuristics/draw_refusal.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class WowChessStrategy;

// StepContext carries what every decision step of chooseMove reads: the strategy, the four
// value-ordered piece lists the entry set up, the call's arguments and the values the entry
// takes for the steps. chooseMove builds one per call and hands it to each step with the call's
// working proposal; a step never keeps it beyond its own run.
struct StepContext {
    StepContext(WowChessStrategy& strategyRef, PieceList& own, PieceList& ownAscending,
                PieceList& enemy, PieceList& enemyAscending, const std::string& game,
                const std::string& previous)
        : strategy(strategyRef), ownPieces(own), ownPiecesAscending(ownAscending),
          enemyPieces(enemy), enemyPiecesAscending(enemyAscending), gameName(game),
          previousMove(previous), drawRefusal(strategyRef, own, ownAscending, enemy, enemyAscending) {}

    WowChessStrategy& strategy;              // the strategy the call runs on
    PieceList& ownPieces;                    // side to move, by value, king first
    PieceList& ownPiecesAscending;           // the same pieces, cheapest first
    PieceList& enemyPieces;                  // the other side, king first
    PieceList& enemyPiecesAscending;         // the other side, cheapest first
    const std::string& gameName;             // key of the game's board, modes and plans
    const std::string& previousMove;         // the move before the last one, or empty
    bool side = false;                       // engineSide: the side to move promotes on row 0
    bool skipNextRecord = false;             // the call's skipNextRecord argument
    bool inLookahead = false;                // set only when the look-ahead calls
    int skillLevel = 0;                      // the call's Skill Level
    int ply = 0;                             // the look-ahead ply (chooseMove's lookaheadPly)
    int workerIndex = 0;                     // the worker running the call
    int workerCount = 1;                     // workers of the search
    int timeBudgetMs = 0;                    // Max thinking time, or the look-ahead's time left
    ChessPiece* ownKing = nullptr;           // first ChessKing of ownPieces, or null
    int gameMode = 0;                        // the game's mode, 0 when the game is unknown
    std::vector<std::string> gameMoveList;   // the game's moves, split at ","
    int entryMoveCount = 0;                  // the game record's moveCount at entry
    std::string noteText = "none";           // a note steps 6 and 19 share
    std::vector<PieceList> entrySideLists;   // the current board's two side lists at entry
    DrawRefusal drawRefusal;                 // the draws while ahead the steps proposed
};

// What a decision step tells the pipeline.
enum class StepOutcome {
    Continue,      // go on with the next step (the epilogue has run if it applies)
    ReturnWorking  // end chooseMove now and return the working proposal as it stands
};

// The common step epilogue: when the working proposal carries a move, clears deciding (unless
// Skill Level 3 outside the look-ahead) and makes the proposal bestProposal when strictly
// heavier. A proposal without a move changes nothing, and neither does one whose move ends the
// game in a draw while the side to move is ahead (refuseDrawWhileAhead): its move is emptied, so
// that the step counts as a step without a proposal and the pipeline goes on.
void applyStepEpilogue(StepContext& ctx, MoveProposal& working);

// bestProposal becomes a copy of the proposal when the proposal is strictly heavier.
void keepIfHeavier(const MoveProposal& proposal);

}  // namespace com::brenod::quillmarch
