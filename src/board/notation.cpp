#include "board/notation.h"

#include <stdexcept>

#include "board/constants.h"
#include "board/numbers.h"

namespace com::brenod::quillmarch {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

// The first character of the piece forms: a piece letter, or anything else up to 'Y' that is
// not a digit (a digit starts the null move "0000" or a result such as "1-0").
bool isPieceLetter(char c) { return c != '\0' && c <= 'Y' && !isDigit(c); }

// True when the text holds a square on the board ("e4") at the position.
bool squareAt(const std::string& text, std::size_t position) {
    return position + 1 < text.size() && isFile(text[position]) && isRank(text[position + 1]);
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The king and rook squares of the four castlings, as {king from, king to, rook from, rook to}.
constexpr int kWhiteShort[4] = {47, 67, 77, 57};
constexpr int kBlackShort[4] = {40, 60, 70, 50};
constexpr int kWhiteLong[4] = {47, 27, 7, 37};
constexpr int kBlackLong[4] = {40, 20, 0, 30};
constexpr int kNoSquares[4] = {-1, -1, -1, -1};

void copySquares(int (&out)[4], const int (&from)[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = from[i];
    }
}

// A square code from a file character and a rank text, or -1 off the board.
int squareFrom(char fileChar, const std::string& rankText) {
    const int file = fileChar - 'a';
    const int row = 8 - textToInt(rankText);
    return (file >= 0 && file < 8 && row >= 0 && row < 8) ? file * 10 + row : -1;
}

}  // namespace

std::string squareToText(int square) {
    const char file = square < 0 ? '`' : static_cast<char>('a' + square / 10);
    const int rank = square < 0 ? 9 : 8 - square % 10;
    return std::string(1, file) + std::to_string(rank);
}

void castlingSquares(int (&out)[4], const std::string& text, int side) {
    // A negative side stays negative here and so matches neither colour.
    const int colour = side % 2;
    if (text == "O-O") {
        copySquares(out, colour == 0 ? kWhiteShort : colour == 1 ? kBlackShort : kNoSquares);
    } else if (text == "O-O-O") {
        copySquares(out, colour == 0 ? kWhiteLong : colour == 1 ? kBlackLong : kNoSquares);
    } else if (text == "e1g1") {
        copySquares(out, kWhiteShort);
    } else if (text == "e1c1") {
        copySquares(out, kWhiteLong);
    } else if (text == "e8g8") {
        copySquares(out, kBlackShort);
    } else if (text == "e8c8") {
        copySquares(out, kBlackLong);
    }
}

bool isCastlingText(const std::string& text) {
    if (text.size() < 3) {
        return false;
    }
    if (holds(text, "O-O")) {
        return true;
    }
    return text == "e1g1" || text == "e1c1" || text == "e8g8" || text == "e8c8";
}

bool isMoveText(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    if (text == "O-O-O" || text == "O-O") {
        return true;
    }
    const MoveTextKind kind = classifyMoveText(text);
    if (kind == NOT_A_MOVE) {
        return false;
    }
    if (kind > COORDINATE_MOVE) {
        return true;
    }
    // A coordinate move must start with a square; this is what rejects "O-O+".
    return text.size() >= 4 && text[0] >= 'a' && text[0] <= 'h' && isDigit(text[1]);
}

MoveTextKind classifyMoveText(const std::string& text) {
    std::string r = text.substr(0, text.find_first_of("+*"));
    if (r.empty()) {
        r = text;
    }
    if (r.empty()) {
        return NOT_A_MOVE;
    }
    if (isCastlingText(r)) {
        return COORDINATE_MOVE;
    }
    const std::size_t length = r.size();
    if (length >= 4 && isFile(r[0]) && isDigit(r[1])) {
        // From and to square, an "x" between them for a capture; both must be on the board.
        // Nothing else starts with a file letter and a digit.
        const std::size_t to = r[2] == 'x' ? 3 : 2;
        return squareAt(r, 0) && squareAt(r, to) ? COORDINATE_MOVE : NOT_A_MOVE;
    }
    // The short forms all end on the destination square; a piece letter starts the piece forms.
    if (length == 2 && squareAt(r, 0)) {
        return SQUARE_ONLY;
    }
    if (length == 4 && isFile(r[0]) && r[1] == 'x' && squareAt(r, 2)) {
        return FILE_CAPTURE;
    }
    if (length < 3 || !isPieceLetter(r[0]) || !squareAt(r, length - 2)) {
        return NOT_A_MOVE;
    }
    if (length == 3) {
        return PIECE_TO_SQUARE;
    }
    if (length == 4) {
        if (r[1] == 'x') {
            return PIECE_CAPTURE;
        }
        if (isFile(r[1])) {
            return PIECE_FILE_TO_SQUARE;
        }
        return isRank(r[1]) ? PIECE_RANK_TO_SQUARE : NOT_A_MOVE;
    }
    if (length == 5 && r[2] == 'x') {
        if (isFile(r[1])) {
            return PIECE_FILE_CAPTURE;
        }
        if (isRank(r[1])) {
            return PIECE_RANK_CAPTURE;
        }
    }
    return NOT_A_MOVE;
}

int squareFromMoveText(const std::string& moveText, bool from) {
    // The square starts at 0 (from), 3 (after an "x") or 2; a text too short to hold it names
    // no square.
    const std::size_t start = from ? 0 : (holds(moveText, "x") ? 3 : 2);
    if (moveText.size() < start + 2) {
        return -1;
    }
    return squareFrom(moveText[start], moveText.substr(start + 1, 1));
}

bool isCaptureText(const std::string& text) { return !text.empty() && holds(text, "x"); }

std::string mirrorSquareText(const std::string& squareText) {
    if (holds(squareText, SMALL_CASTLING)) {
        return squareText;
    }
    if (squareText.size() < 2) {
        throw std::runtime_error("invalid string position");
    }
    const int rank = textToInt(squareText.substr(1, 1));
    const char file = static_cast<char>('a' + 'h' - squareText[0]);
    return std::string(1, file) + std::to_string(9 - rank);
}

std::string mirrorMoveText(const std::string& moveText) {
    if (moveText.empty() || moveText == "Mate" || isCastlingText(moveText)) {
        return moveText;
    }
    if (moveText.size() == 2) {
        return mirrorSquareText(moveText);
    }
    const bool capture = holds(moveText, "x");
    if (!capture && holds(moveText, "-")) {
        return moveText;
    }
    // The destination starts after the from square, or after the "x" of a capture; anything
    // after the destination square is dropped. A text too short for the destination makes
    // mirrorSquareText throw "invalid string position".
    const std::size_t to = capture ? 3 : 2;
    const std::string destination = moveText.size() > to ? moveText.substr(to, 2) : std::string();
    const std::string mirroredFrom = mirrorSquareText(moveText.substr(0, 2));
    return mirroredFrom + (capture ? "x" : "") + mirrorSquareText(destination);
}

}  // namespace com::brenod::quillmarch
