#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com::brenod::quillmarch {

class WowChessStrategy;

// A list of square codes as the piece searches hand them out.
using SquareList = std::vector<int>;

// ChessPiece is the abstract base of the six piece classes. There is no board array: a piece
// object is the whole board state for its piece. It knows its square, colour, value and names
// and answers questions about its own moves by asking the other pieces of its strategy's
// current board. The analyses move pieces on trial through placeOn() and keep per-piece
// scratch results of their exchange analyses in the exchange fields below; those fields hold
// the latest analysis only, every later analysis over the same pieces rewrites them.
//
// Squares are square codes (file * 10 + row, row = 8 - rank); -1 means off the board (a
// captured, parked or lifted piece) and -99 marks a destroyed piece.
class ChessPiece {
  public:
    ChessPiece(int square, const std::string& name, int color, int value,
               WowChessStrategy* strategy, const std::string& clientType);
    ChessPiece(const ChessPiece&) = delete;
    ChessPiece& operator=(const ChessPiece&) = delete;
    virtual ~ChessPiece();

    // Virtual operations, in the order of the original virtual table.
    virtual void onMoved(int from, int to, bool flag);
    virtual int findFreeStep(bool stopAfterOne, bool commit) = 0;
    virtual void moveTo(int target, bool notify, int extra, bool enPassant);
    virtual void notifyMove(int from, int to, bool flag, int enPassantSquare);
    virtual void notifyMoveSet(int from, int to, int enPassantSquare);
    virtual int findBestCapture(int mode) = 0;
    virtual SquareList targetsWithGain(int mode) = 0;
    virtual SquareList reachableTarget(int square) = 0;
    virtual void stepTo(int square);
    virtual int stepToThenFreeStep(int square);
    virtual void placeOn(int square);
    virtual void onMovedTo(int from, int middle, int to);
    virtual int castleMove(int square, bool lookOnly, bool checkPath) = 0;
    virtual void setTopSide(bool flag);
    virtual bool isTopSide() const;
    virtual void setCurrentSquare(int square);
    virtual bool isCastlingPiece() const = 0;
    virtual std::int64_t getScanCount() const;
    virtual void setScanCount(std::int64_t n);
    virtual SquareList freeTargets() = 0;
    virtual std::string pieceNameAt(int square) const;
    virtual void setSquare(int square);
    virtual WowChessStrategy* getStrategy() const;
    virtual void setStrategy(WowChessStrategy* strategy);
    virtual void setBaseTopSide(bool flag);
    virtual void setBaseValue(int value);
    virtual std::string typeName() const;
    virtual bool isBaseTopSide() const;
    virtual WowChessStrategy* getOwner() const;
    virtual void setTagAndSquare(int tag, int square);
    virtual void setBoardSquare(int square);
    virtual void setValue(int value);
    virtual bool isPromotionSquare(int square) const;
    virtual bool isLightSquare(int square) const;
    virtual std::string diagonalKey(int square) const;
    virtual int enPassantTarget(const std::string& lastMoveText) = 0;

    int getCurrentSquare() const { return currentSquare; }

    // Occupancy helpers shared by the searches of all classes.
    // The first piece of the current board standing on the square, or null.
    ChessPiece* occupantOf(int square) const;
    // -1 off the board or own piece, 0 empty, else the occupant's value.
    int gainOf(int square) const;

    // Base fields. They are public: the analyses, the move chooser and the plans read and write
    // them directly, as the shared search state of a position.
    int square = -1;
    int startSquare = -1;
    int color = 0;
    int value = 0;
    std::string name;
    int exchangeGain = 0;
    int exchangeGain2 = 0;
    int exchangeGain3 = 0;
    bool hasExchangeGain = false;
    bool hasExchangeGain2 = false;
    bool hasExchangeGain3 = false;
    bool topSide = false;
    int exchangeCount = 0;
    std::string label;
    int tag = -1;
    int enPassantSquare = -1;
    int captureRecordIndex = -1;
    int captureRecordIndex2 = -1;
    int captureRecordIndex3 = -1;
    // Set by the look-ahead only on the piece it creates for a promotion in a line (a queen
    // unless the move names another), so that restores pass it over; a piece a line captures
    // is not flagged: it leaves the board (square -1) and comes back with the restore.
    bool captured = false;
    int trialMoves = 0;          // moves of TrialMoveGuards on this piece not yet taken back
    int keptValue = 0;           // written, never read
    int lastScannedSquare = -1;  // written by the sliders' reachableTarget, never read
    int auxValue = 30;           // never read
    std::string clientType;
    WowChessStrategy* strategy = nullptr;  // back pointer, not owned

    // The move logic's own copies. Every concrete class keeps these; they live here once so
    // that the operations all classes share are written once. currentSquare and square move
    // together in every moving operation.
    int currentSquare = -1;
    int previousSquare = -1;
    int pieceValue = 0;
    int pieceColor = 0;
    bool onTopSide = false;
    bool castlingAllowed = true;  // read only by ChessPawn and ChessKing
    std::string ownerClientType;
    std::int64_t scanCount = 0;  // only ChessBishop's reachableTarget counts

  protected:
    // Sets the concrete-class copies as every concrete constructor does.
    void initMoveState(int square, int value, int color, const std::string& clientType);
    // The concrete destructors' first step: ownerClientType emptied, -99 into the copies.
    void clearMoveState();
};

// Builds a piece name: the prefix followed by the square in decimal.
std::string pieceName(const std::string& prefix, int square);

// True when the piece exists and stands on a square (a captured piece is parked on -1).
bool onBoard(const ChessPiece* piece);

}  // namespace com::brenod::quillmarch
