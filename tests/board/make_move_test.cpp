/*
 * Checks WowChessStrategy::makeMove and recordMove on positions built from the start position or
 * from a FEN. Each test plays moves through the same call the front end uses for a replay, then
 * reads the board record and the game record. The board record gives piece squares, the side lists
 * with their copies and their counts, and the game record gives the move history and notes. The
 * side lists hold Black's pieces first and White's second, as the capture and promotion counts
 * show. Captured and promoted pawns are freed, so the tests compare only their addresses, and must
 * do so before anything new is allocated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/board_record.h"
#include "board/chess_pawn.h"
#include "board/chess_queen.h"
#include "board/chess_piece.h"
#include "board/strategy.h"
#include "support/fen_fixture.h"

namespace com::brenod::quillmarch {
namespace {

// Builds the start position with the front end's calls in their order: new game, mode, set-up,
// then attaching the board.
std::unique_ptr<WowChessStrategy> startPosition() {
    auto strategy = std::make_unique<WowChessStrategy>();
    strategy->newGame("UCI");
    strategy->setGameMode("UCI", 1);
    strategy->setupStartPosition("UCI", true, true);
    strategy->attachBoard("UCI");
    return strategy;
}

// The front end's replay call.
void play(WowChessStrategy& strategy, int from, int to) {
    // The last argument true makes the move count in the game record, which most tests read back.
    strategy.makeMove(from, to, "UCI", "", true, "", true);
}

// Compares addresses only, so it also works for a pointer whose piece has been freed.
bool holds(const PieceList& list, const ChessPiece* piece) {
    return std::find(list.begin(), list.end(), piece) != list.end();
}

// No list of the board holds the piece (it may already be freed: only the address is compared).
void expectGoneEverywhere(const BoardRecord& board, const ChessPiece* piece) {
    EXPECT_FALSE(holds(board.allPieces, piece));
    EXPECT_FALSE(holds(board.firstSidePieces, piece));
    EXPECT_FALSE(holds(board.secondSidePieces, piece));
    EXPECT_FALSE(holds(board.firstSideCopy, piece));
    EXPECT_FALSE(holds(board.secondSideCopy, piece));
}

// The copies follow the side lists through captures and promotions.
void expectCopiesInStep(const BoardRecord& board) {
    // A capture or promotion must change each copy exactly as it changes its side list, so a
    // mismatch shows a list that missed the removal or the new queen.
    EXPECT_EQ(board.firstSideCopy, board.firstSidePieces);
    EXPECT_EQ(board.secondSideCopy, board.secondSidePieces);
}

TEST(MakeMove, PlainMoveIsMadeAndRecorded) {
    auto strategy = startPosition();
    // Squares are the file times ten plus the row counted from the top, so e2 is 46 and e4 is 44.
    ChessPiece* pawn = strategy->pieceAt(46);
    play(*strategy, 46, 44);  // e2e4
    EXPECT_EQ(pawn->square, 44);
    EXPECT_EQ(strategy->pieceAt(46), nullptr);
    EXPECT_EQ(strategy->gameRecord.moveHistory, std::vector<std::string>{"e2e4"});
    EXPECT_EQ(strategy->gameRecord.moveNotes, std::vector<std::string>{"UCI"});
    EXPECT_EQ(strategy->gameRecord.moveCount, 1);
    EXPECT_EQ(strategy->lastMove(), "e2e4");
}

TEST(MakeMove, MoveWithoutRecordChangesOnlyTheBoard) {
    auto strategy = startPosition();
    // With the record flag false the board changes but the history stays empty, while the spare
    // text still reaches searchContext.
    strategy->makeMove(46, 44, "UCI", "", true, "spare", false);
    EXPECT_EQ(strategy->pieceAt(44)->name, "PawnWhite4646");
    EXPECT_TRUE(strategy->gameRecord.moveHistory.empty());
    EXPECT_EQ(strategy->searchContext.spareText, "spare");
}

TEST(MakeMove, CaptureRemovesAndFreesTheVictim) {
    auto strategy = startPosition();
    play(*strategy, 46, 44);  // e2e4
    play(*strategy, 31, 33);  // d7d5
    // Both pointers are taken before the capture, because it frees the victim.
    ChessPiece* victim = strategy->pieceAt(33);
    ChessPiece* mover = strategy->pieceAt(44);
    play(*strategy, 44, 33);  // e4xd5

    const BoardRecord& board = *strategy->currentBoard();
    EXPECT_EQ(strategy->lastMove(), "e4xd5");
    EXPECT_EQ(strategy->pieceAt(33), mover);
    expectGoneEverywhere(board, victim);
    expectCopiesInStep(board);
    // One black pawn is gone, so the first side drops to 15 while White keeps 16, and allPieces
    // falls from 32 to 31.
    EXPECT_EQ(board.firstSideCount, 15);
    EXPECT_EQ(board.secondSideCount, 16);
    EXPECT_EQ(board.allPieces.size(), 31u);
    EXPECT_EQ(board.firstSidePieces.size(), 15u);
}

TEST(MakeMove, CaptureAlsoLeavesTheValueOrderedLists) {
    auto strategy = startPosition();
    play(*strategy, 46, 44);
    play(*strategy, 31, 33);
    ChessPiece* victim = strategy->pieceAt(33);
    // The victim is pushed onto the value-ordered enemy lists by hand, so that the test can see a
    // capture remove it from them too.
    strategy->enemyPieces.push_back(victim);
    strategy->enemyPiecesAscending.push_back(victim);
    play(*strategy, 44, 33);
    EXPECT_FALSE(holds(strategy->enemyPieces, victim));
    EXPECT_FALSE(holds(strategy->enemyPiecesAscending, victim));
}

TEST(MakeMove, EnPassantTakesTheEnemyPawnBeside) {
    auto strategy = startPosition();
    play(*strategy, 46, 44);  // e2e4
    // a7a6 spends Black's move, so that d7d5 comes just before the en passant and lands beside e5.
    play(*strategy, 1, 2);    // a7a6
    play(*strategy, 44, 43);  // e4e5
    play(*strategy, 31, 33);  // d7d5
    ChessPiece* victim = strategy->pieceAt(33);
    ChessPiece* mover = strategy->pieceAt(43);
    // The pawn steps from e5 (43) to the empty d6 (32) and the pawn on d5 (33) is taken, so the
    // record shows an x although d6 was empty.
    play(*strategy, 43, 32);  // e5xd6 en passant

    const BoardRecord& board = *strategy->currentBoard();
    EXPECT_EQ(strategy->lastMove(), "e5xd6");
    EXPECT_EQ(mover->square, 32);
    EXPECT_EQ(strategy->pieceAt(33), nullptr);
    expectGoneEverywhere(board, victim);
    expectCopiesInStep(board);
    EXPECT_EQ(board.firstSideCount, 15);
}

TEST(MakeMove, DiagonalStepBesideAnythingButAnEnemyPawnTakesNothing) {
    // Beside the white pawn on e5 stands a black knight, then a white pawn: neither may be
    // taken by a diagonal step onto the empty d6.
    for (const std::string fen : {"4k3/8/8/3nP3/8/8/8/4K3 w - - 0 1",
                                  "4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1"}) {
        // Square 33 is d5, beside the pawn on e5 (43), and the diagonal step goes to the empty d6
        // (32).
        auto strategy = strategyFromFen(fen);
        ChessPiece* beside = strategy->pieceAt(33);
        ASSERT_NE(beside, nullptr) << fen;
        const std::size_t pieces = strategy->currentBoard()->allPieces.size();
        play(*strategy, 43, 32);
        EXPECT_EQ(strategy->pieceAt(33), beside) << fen;
        EXPECT_EQ(strategy->pieceAt(32)->name.substr(0, 9), "PawnWhite") << fen;
        EXPECT_EQ(strategy->currentBoard()->allPieces.size(), pieces) << fen;
        // Nothing was taken, so the record has no x.
        EXPECT_EQ(strategy->lastMove(), "e5d6") << fen;
    }
}

TEST(MakeMove, PromotionCreatesAnOwnedQueenAndFreesThePawn) {
    auto strategy = strategyFromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ChessPiece* pawn = strategy->pieceAt(41);
    const bool pawnTopSide = pawn->topSide;
    // secondSideCount counts White's pieces, and the promotion swaps the pawn for a queen, so the
    // count must stay the same.
    const int countBefore = strategy->currentBoard()->secondSideCount;
    play(*strategy, 41, 40);  // e7e8

    const BoardRecord& board = *strategy->currentBoard();
    ChessPiece* queen = strategy->pieceAt(40);
    ASSERT_NE(dynamic_cast<ChessQueen*>(queen), nullptr);
    // The name is compared as it stands: the piece type, the colour and the square 40.
    EXPECT_EQ(queen->name, "QueenWhite40");
    EXPECT_EQ(queen->color, 0);
    EXPECT_EQ(queen->value, 9);
    // The new queen belongs to the same strategy and keeps the pawn's side orientation.
    EXPECT_EQ(queen->getStrategy(), strategy.get());
    EXPECT_EQ(queen->topSide, pawnTopSide);
    EXPECT_TRUE(holds(board.secondSidePieces, queen));
    EXPECT_TRUE(holds(board.allPieces, queen));
    expectGoneEverywhere(board, pawn);
    expectCopiesInStep(board);
    EXPECT_EQ(board.secondSideCount, countBefore);
    EXPECT_EQ(strategy->lastMove(), "e7e8");
    // The promoted pawn was the only pawn, so no pawn may remain anywhere.
    for (const ChessPiece* piece : board.allPieces) {
        EXPECT_EQ(dynamic_cast<const ChessPawn*>(piece), nullptr);
    }
}

TEST(MakeMove, PromotionWithCaptureAndBlackPromotion) {
    auto strategy = strategyFromFen("k4r2/4P3/8/8/8/8/3p4/7K w - - 0 1");
    ChessPiece* rook = strategy->pieceAt(50);
    ChessPiece* blackPawn = strategy->pieceAt(36);
    const int firstCount = strategy->currentBoard()->firstSideCount;
    play(*strategy, 41, 50);  // e7xf8

    const BoardRecord& board = *strategy->currentBoard();
    EXPECT_EQ(strategy->pieceAt(50)->name, "QueenWhite50");
    // Checked before anything else is allocated: a later piece may reuse the freed address.
    expectGoneEverywhere(board, rook);
    // The captured rook was Black's, so only the first side's count drops.
    EXPECT_EQ(board.firstSideCount, firstCount - 1);

    // Black's pawn moves from d2 (36) to d1 (37) on the bottom row and becomes a queen on the top
    // side.
    play(*strategy, 36, 37);  // d2d1
    EXPECT_EQ(strategy->gameRecord.moveHistory, (std::vector<std::string>{"e7xf8", "d2d1"}));

    ChessPiece* blackQueen = strategy->pieceAt(37);
    ASSERT_NE(dynamic_cast<ChessQueen*>(blackQueen), nullptr);
    EXPECT_EQ(blackQueen->name, "queenBlack37");
    EXPECT_EQ(blackQueen->color, 1);
    EXPECT_TRUE(blackQueen->topSide);
    EXPECT_TRUE(holds(board.firstSidePieces, blackQueen));
    expectGoneEverywhere(board, blackPawn);
    expectCopiesInStep(board);
}

TEST(MakeMove, KingMovesOfTwoFilesAreCastlings) {
    auto strategy = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // A king move of two files, e1 to g1 (47 to 67), sets whiteCastled, but the rook stays on h1
    // and is brought to f1 by the next, separately recorded move.
    play(*strategy, 47, 67);  // e1g1
    EXPECT_TRUE(strategy->whiteCastled);
    EXPECT_FALSE(strategy->blackCastled);
    play(*strategy, 77, 57);  // h1f1, a plain rook move
    play(*strategy, 40, 20);  // e8c8
    play(*strategy, 0, 30);   // a8d8
    EXPECT_TRUE(strategy->blackCastled);
    EXPECT_EQ(strategy->gameRecord.moveHistory,
              (std::vector<std::string>{"e1g1", "h1f1", "e8c8", "a8d8"}));
    EXPECT_EQ(strategy->pieceAt(57)->name.substr(0, 9), "RookWhite");
    EXPECT_EQ(strategy->pieceAt(30)->name.substr(0, 9), "rookBlack");

    auto oneStep = strategyFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // A king step of one file is no castling, so neither flag is set.
    play(*oneStep, 47, 57);  // e1f1
    play(*oneStep, 40, 30);  // e8d8
    EXPECT_FALSE(oneStep->whiteCastled);
    EXPECT_FALSE(oneStep->blackCastled);
}

TEST(MakeMove, RefusedMovesChangeNothing) {
    const struct {
        int from;
        int to;
        const char* why;
    } cases[] = {
        {44, 43, "empty from square"},
        {47, 46, "onto an own piece"},
        {47, 47, "onto itself"},
        {-1, 44, "from off the board"},
        {46, 80, "to off the board"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh position, so a refused move in one case cannot disturb the
        // next.
        auto strategy = startPosition();
        std::vector<int> squares;
        for (const ChessPiece* piece : strategy->currentBoard()->allPieces) {
            squares.push_back(piece->square);
        }
        // The squares are compared in allPieces order, and the record must stay empty with a move
        // count of 0.
        play(*strategy, c.from, c.to);
        std::vector<int> after;
        for (const ChessPiece* piece : strategy->currentBoard()->allPieces) {
            after.push_back(piece->square);
        }
        EXPECT_EQ(after, squares) << c.why;
        EXPECT_TRUE(strategy->gameRecord.moveHistory.empty()) << c.why;
        EXPECT_EQ(strategy->gameRecord.moveCount, 0) << c.why;
    }
}

TEST(RecordMove, SkipFlagAndTextFilter) {
    WowChessStrategy strategy;
    // A set skip flag makes recordMove return the text without recording it and then clear the
    // flag, so only the one following call is skipped.
    strategy.gameRecord.skipNextRecord = true;
    EXPECT_EQ(strategy.recordMove("e2e4", "UCI", "", true, false), "e2e4");
    EXPECT_FALSE(strategy.gameRecord.skipNextRecord);
    EXPECT_TRUE(strategy.gameRecord.moveHistory.empty());

    strategy.recordMove("e2e4", "UCI", "", true, false);
    // e2e4 and O-O are kept, while the empty text and "no move here" are dropped. e7e5, called
    // with false, is recorded but adds no note, so moveNotes ends with two entries and moveCount
    // with 3. The note is the third argument when one is given, otherwise the second.
    strategy.recordMove("O-O", "UCI", "note", true, false);
    strategy.recordMove("", "UCI", "", true, false);
    EXPECT_EQ(strategy.recordMove("no move here", "UCI", "", true, false), "no move here");
    strategy.recordMove("e7e5", "UCI", "", false, false);
    EXPECT_EQ(strategy.gameRecord.moveHistory,
              (std::vector<std::string>{"e2e4", "O-O", "e7e5"}));
    EXPECT_EQ(strategy.gameRecord.moveNotes, (std::vector<std::string>{"UCI", "note"}));
    EXPECT_EQ(strategy.gameRecord.moveCount, 3);

    // force records even while the skip flag is set, and leaves the flag alone.
    strategy.gameRecord.skipNextRecord = true;
    // The force flag records the move despite the skip flag and leaves the flag set.
    strategy.recordMove("g1f3", "UCI", "", true, true);
    EXPECT_TRUE(strategy.gameRecord.skipNextRecord);
    EXPECT_EQ(strategy.lastMove(), "g1f3");
}

TEST(SavedMoveHistory, IsACopy) {
    WowChessStrategy strategy;
    std::vector<std::string> history{"e2e4", "e7e5"};
    // The setter keeps its own copy, so a later push to the caller's vector does not show in the
    // saved history.
    strategy.setSavedMoveHistory(history);
    history.push_back("g1f3");
    EXPECT_EQ(strategy.getSavedMoveHistory(), (std::vector<std::string>{"e2e4", "e7e5"}));
}

}  // namespace
}  // namespace com::brenod::quillmarch
