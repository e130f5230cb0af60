#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board_record.h"
#include "board/game_record.h"
#include "board/move_proposal.h"

namespace com::brenod::quillmarch {

class ChessPiece;
class ChessOpening;
class ChessEnding;
class SelfLearning;

// An empty base with no data and no operations of its own.
class ChessStrategy {
public:
    virtual ~ChessStrategy() = default;
};

// WowChessStrategy holds everything one search needs besides the pieces themselves: the board
// records (the current one first), the game record, the search context, the opening and ending
// plans, the value-ordered piece lists the heuristics share and a few per-search lists. The
// search thread builds one per search ("master"); at Skill Level 3 every worker gets a clone
// ("cloned" + worker number). A strategy is used by one thread at a time.
//
// The members are the shared search state of the move chooser, the analyses and the heuristics,
// which read and write them directly.
class WowChessStrategy : public ChessStrategy {
public:
    WowChessStrategy();
    WowChessStrategy(const WowChessStrategy&) = delete;
    WowChessStrategy& operator=(const WowChessStrategy&) = delete;

    // Virtual operations, in the order of the original virtual table.
    ~WowChessStrategy() override;
    virtual std::string findMove(const std::string& gameMoves, const std::string& gameName,
                                 const std::string& previousMove, int skillLevel, bool engineSide,
                                 bool skipNextRecord, bool analysisOption, int workerCount,
                                 int timeBudgetMs, int openingType);
    // The decision pipeline. lookaheadPly is the look-ahead's ply counter (plyArgument, 0, for
    // a search's own call): deep in a line the mate step looks for a direct mate only and the
    // capture step skips one of its tests.
    virtual MoveProposal chooseMove(const std::string& gameMoves, const std::string& gameName,
                                    const std::string& previousMove, int skillLevel,
                                    bool engineSide, bool skipNextRecord, bool analysisOption,
                                    int workerIndex, int workerCount, bool inLookahead,
                                    int timeBudgetMs, int lookaheadPly);
    // Is the first piece of targetList the best capture of one of the attackers?
    virtual bool isTargetedBy(const PieceList& targetList, const PieceList& attackers);
    virtual bool isCheckmated(const std::string& gameName, bool orientFlag);
    virtual void createPiece(bool firstSide, int spare, const std::string& prefixText, int square,
                             const std::string& clientType, bool limitFlag);
    virtual void addPiece(ChessPiece* piece, bool firstSide, const std::string& name, int spare,
                          bool limitFlag);
    virtual ChessPiece* pieceAt(int square) const;
    virtual void makeMove(int from, int to, const std::string& gameName, const std::string& note,
                          bool moveFlag, const std::string& spareText, bool record);
    virtual void setSavedMoveHistory(const std::vector<std::string>& history);
    virtual PieceList firstSidePieces() const;
    virtual PieceList secondSidePieces() const;
    virtual BoardRecord* currentBoard() const;
    virtual std::vector<BoardRecord*> allBoards() const;
    virtual void attachBoard(const std::string& name);
    virtual bool firstSideIsWhite() const;
    virtual int getCurrentSkillLevel() const;
    virtual void newGame(const std::string& gameName);
    virtual void setGameMode(const std::string& gameName, int mode);
    virtual std::string firstCounterText() const;
    virtual std::string secondCounterText() const;
    // False when a side list of the current board is empty; otherwise hasNoLegalMove(own, enemy).
    virtual bool sideHasNoLegalMove(const PieceList& enemySide, const PieceList& ownSide);
    virtual void emptyHook();
    virtual std::string textCopy(const std::string& text) const;
    virtual bool setupStartPosition(const std::string& gameName, bool orientation, bool limitFlag);
    virtual std::vector<std::string> getSavedMoveHistory() const;
    virtual std::string getInstanceName() const;
    virtual MoveProposal* getResultProposal();
    virtual void setResultProposal(const MoveProposal& proposal);
    virtual WowChessStrategy* clone(const std::string& gameName, int workerIndex) const;
    virtual void setOpenings(const std::vector<ChessOpening*>& plans);
    virtual std::vector<ChessOpening*> getOpenings() const;
    virtual void setEndings(const std::vector<ChessEnding*>& plans);
    virtual std::vector<ChessEnding*> getEndings() const;
    virtual std::unordered_map<std::string, ChessOpening*> getChosenOpenings() const;
    virtual void setChosenOpenings(const std::unordered_map<std::string, ChessOpening*>& chosen);
    virtual std::vector<int> spareListCopy() const;
    virtual std::int64_t scanCountSum(const BoardRecord& board) const;
    virtual std::vector<std::string> split(const std::string& text,
                                           const std::string& separator) const;
    virtual ChessPiece* runawayPawn() const;
    virtual std::string positionKey(const PieceList& firstList, const PieceList& secondList) const;
    virtual std::vector<int> orderedTargets(ChessPiece* piece, const PieceList& ownSide,
                                            const PieceList& ownDefenders,
                                            const PieceList& enemySide,
                                            const PieceList& enemyAttackers,
                                            const std::string& gameName);
    // The game's last move (GameRecord::gameMoveCount), "" when there is none.
    virtual std::string lastMove() const;
    // The move after which an en-passant capture may be open: the game's last move, or before
    // the game's first move the double step of the FEN's en-passant field. Every rule of chess
    // that asks for en passant outside a look-ahead line reads it here.
    std::string enPassantMove() const;
    virtual void evictIndexOrder();
    virtual std::vector<int> indexOrder(int first, int last);
    virtual bool isStepAllowed(int decisionStep, int workerIndex, bool inLookahead,
                               int skillLevel) const;
    virtual bool isKingInCheck(bool useOtherSide, const std::string& gameName,
                               const PieceList& attackers, bool orientFlag);
    virtual BoardRecord orientedBoard(bool engineIsWhite, bool fallbackSwap,
                                      const std::string& gameName);

    // Operations that are not virtual.
    void setCurrentBoard(const std::string& name, BoardRecord* board);
    std::string recordMove(const std::string& move, const std::string& text,
                           const std::string& note, bool appendNote, bool force);
    int gameModeOf(const std::string& gameName) const;
    void snapshotPieceSquares(const PieceList& ownList, const PieceList& enemyList);
    // Puts every piece back on the square its snapshot text names (leading decimal number).
    void restoreSnapshotSquares(const PieceList& ownList, const PieceList& enemyList);
    // Removes from the current board the pieces the look-ahead flagged as captured.
    void removeCapturedPieces();
    // out receives four lists: own descending, own ascending, other descending, other ascending
    // (board case, listA or listB empty), or listA, empty, listB, empty (given case).
    void sortedPieceLists(std::vector<PieceList>& out, const std::string& gameName,
                          const PieceList& listA, const PieceList& listB);
    void orderBySafety(std::vector<int>& out, ChessPiece* piece, const PieceList& ownSide,
                       const PieceList& ownDefenders, const PieceList& enemySide,
                       const PieceList& enemyAttackers, const std::string& gameName,
                       const std::vector<int>& squares);

    // Opening plans (src/plans/): the four fixed plans appended to `openings`; the plan chosen
    // by "Opening type" (1 to 5) or the opponent's first move; the plan the game's moves
    // follow, its cursors moved there; the first plan whose typeName holds a text; the
    // self-learning file read into `learnedOpenings` and a fixed plan picked; a lost game's
    // opening written to that file. The plans returned stay owned by the strategy.
    void registerOpenings();
    ChessOpening* chooseOpening(const std::string& move, int kind);
    ChessOpening* matchOpeningPlan(const std::string& moves);
    ChessOpening* findOpeningByName(const std::string& part) const;
    ChessOpening* loadLearnedOpenings(int kind);
    void saveLearnedOpenings();

    // Members, in declaration order.
    std::unordered_map<std::string, ChessOpening*> chosenOpenings;  // not owned
    std::unordered_map<std::string, ChessEnding*> chosenEndings;    // not owned
    std::unordered_map<std::string, int> gameModes;
    std::map<std::string, std::vector<int>> rememberedSquares;
    PieceList analysedPieces;  // pieces whose scratch fields the capture analysis filled
    std::vector<std::string> savedMoveHistory;
    std::vector<ChessOpening*> openings;        // owned
    std::vector<ChessEnding*> endings;          // owned
    std::vector<SelfLearning*> learnedOpenings;  // owned
    std::vector<std::string> ownPieceSquares;    // square snapshot of one side
    std::vector<std::string> enemyPieceSquares;  // square snapshot of the other side
    std::vector<int> spareList;                  // nothing fills it
    MoveProposal resultProposal;                 // the proposal a worker clone chose
    std::vector<MoveProposal> lineProposals;  // the clone's scored look-ahead lines, best first
    bool deciding = true;       // the decision is still open
    int workerIndex = -1;       // the worker running the move chooser on this strategy
    std::string lookaheadLastMove;  // the move the look-ahead played last in its line
    std::string instanceName = "master";
    std::vector<WowChessStrategy*> finishedClones;  // appended under cloneListMutex; not owned
    std::vector<BoardRecord*> boards;               // owned; the current board first
    GameRecord gameRecord;
    SearchContext searchContext;
    PieceList ownPieces;             // side to move, by value, highest first
    PieceList ownPiecesAscending;    // the same pieces, lowest first
    PieceList enemyPieces;           // the other side, highest first
    PieceList enemyPiecesAscending;  // the other side, lowest first
    std::unordered_map<int, std::vector<int>> indexOrderCache;
    std::vector<std::string> candidateMoves;  // candidate moves of a Skill Level 3 search
    bool randomIndexOrder = true;
    bool whiteCastled = false;
    bool blackCastled = false;
    std::string gameNameCopy;  // the search request's copy of the game name; never read back
    int workerCount = 0;       // stored by the search request
    int plyArgument = 0;       // set to 0 by the search request, its ply for chooseMove
};

}  // namespace com::brenod::quillmarch
