/*
 * Reads a FEN into a 64-square character board and plays protocol moves on it, keeping the
 * castling field and the file of the last double step as a FEN would. identity() renders the board
 * back as FEN fields, and it consults legalEnPassant(), which replays the capture on a copy and
 * asks attacked() through kingAttacked() whether the mover's king is then attacked.
 * mostOccurrences() builds one position, plays the moves in order and counts each identity it
 * sees.
 */
#include "support/rules_position.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace com::brenod::quillmarch {

namespace {

constexpr char kEmpty = '.';
// Stands in for the text "startpos", so both spellings give the same position.
constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("RulesPosition: " + why);
}

bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool isWhite(char piece) { return piece >= 'A' && piece <= 'Z'; }

char lower(char piece) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
}

// The castling field without one letter; "-" once no letter is left.
std::string without(std::string field, char letter) {
    const std::size_t at = field.find(letter);
    if (at != std::string::npos) {
        field.erase(at, 1);
    }
    // A field emptied by removal becomes "-", as FEN writes no rights: without("K", 'K') gives
    // "-".
    return field.empty() ? "-" : field;
}

}  // namespace

RulesPosition::RulesPosition(const std::string& fen) {
    std::istringstream in(fen == "startpos" ? std::string(kStartFen) : fen);
    std::string placement;
    std::string side;
    std::string castling = "-";
    std::string enPassant = "-";
    in >> placement >> side >> castling >> enPassant;
    // A castling field read as empty is put back to "-", so identity() never writes an empty
    // field.
    castling = castling.empty() ? "-" : castling;
    if (side != "w" && side != "b") {
        fail("no side to move in '" + fen + "'");
    }
    board_.fill(kEmpty);
    // A FEN lists rank 8 first, so filling starts at rank index 7, file 0, and each '/' moves one
    // rank down.
    int rank = 7;
    int file = 0;
    for (const char c : placement) {
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (onBoard(file, rank) &&
                   std::string("pnbrqkPNBRQK").find(c) != std::string::npos) {
            board_[rank * 8 + file] = c;
            ++file;
        } else {
            fail("bad placement '" + placement + "'");
        }
    }
    whiteToMove_ = side == "w";
    castling_ = castling;
    // Only the file is kept; the rank of the capture square follows from the side to move when
    // identity() writes it.
    if (enPassant.size() == 2 && enPassant[0] >= 'a' && enPassant[0] <= 'h') {
        enPassantFile_ = enPassant[0] - 'a';
    }
}

char RulesPosition::at(int file, int rank) const {
    // Off-board squares read as empty, so pawn, knight and king offsets and the slider walks need
    // no range checks of their own.
    return onBoard(file, rank) ? board_[rank * 8 + file] : kEmpty;
}

bool RulesPosition::attacked(int file, int rank, bool byWhite) const {
    const auto enemy = [&](int f, int r, char kind) {
        const char piece = at(f, r);
        return piece != kEmpty && isWhite(piece) == byWhite && lower(piece) == kind;
    };
    // A white pawn attacks upward, so it stands a rank below the square it attacks.
    const int pawnRank = byWhite ? rank - 1 : rank + 1;
    if (enemy(file - 1, pawnRank, 'p') || enemy(file + 1, pawnRank, 'p')) {
        return true;
    }
    const int jumps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                             {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& jump : jumps) {
        if (enemy(file + jump[0], rank + jump[1], 'n')) {
            return true;
        }
    }
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            if ((df != 0 || dr != 0) && enemy(file + df, rank + dr, 'k')) {
                return true;
            }
        }
    }
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) {
                continue;
            }
            // Straight directions look for a rook and diagonal ones for a bishop; a queen counts
            // in both.
            const char slider = df == 0 || dr == 0 ? 'r' : 'b';
            int f = file + df;
            int r = rank + dr;
            // Stops on the first occupied square or just off the board; there at() gives empty, so
            // enemy() is false.
            while (onBoard(f, r) && at(f, r) == kEmpty) {
                f += df;
                r += dr;
            }
            if (enemy(f, r, slider) || enemy(f, r, 'q')) {
                return true;
            }
        }
    }
    return false;
}

bool RulesPosition::kingAttacked(bool white) const {
    const char king = white ? 'K' : 'k';
    for (int index = 0; index < 64; ++index) {
        if (board_[index] == king) {
            // Only the first king of that colour is tested; with no king the side is never in
            // check.
            return attacked(index % 8, index / 8, !white);
        }
    }
    return false;
}

bool RulesPosition::legalEnPassant() const {
    if (enPassantFile_ < 0) {
        return false;
    }
    // The pawn that double-stepped stands on rank 5 (White to move) or rank 4, the capture lands
    // behind it.
    const int pawnRank = whiteToMove_ ? 4 : 3;
    const int landingRank = whiteToMove_ ? 5 : 2;
    const char ownPawn = whiteToMove_ ? 'P' : 'p';
    const char enemyPawn = whiteToMove_ ? 'p' : 'P';
    if (at(enPassantFile_, pawnRank) != enemyPawn || at(enPassantFile_, landingRank) != kEmpty) {
        return false;
    }
    // A capture can come from either neighbouring file. For example, with White to move and file
    // 3, a black pawn on d5 and an empty d6, a white pawn on c5 or e5 qualifies.
    for (const int file : {enPassantFile_ - 1, enPassantFile_ + 1}) {
        if (at(file, pawnRank) != ownPawn) {
            continue;
        }
        // The capture is tried on a copy, so a pawn that is pinned, or a rank opened by removing
        // both pawns, is found without changing this position.
        RulesPosition after = *this;
        after.board_[pawnRank * 8 + file] = kEmpty;
        after.board_[pawnRank * 8 + enPassantFile_] = kEmpty;
        after.board_[landingRank * 8 + enPassantFile_] = ownPawn;
        if (!after.kingAttacked(whiteToMove_)) {
            return true;
        }
    }
    return false;
}

void RulesPosition::play(const std::string& move) {
    if (move.size() < 4 || move[0] < 'a' || move[0] > 'h' || move[2] < 'a' || move[2] > 'h' ||
        move[1] < '1' || move[1] > '8' || move[3] < '1' || move[3] > '8') {
        fail("no move '" + move + "'");
    }
    const int fromFile = move[0] - 'a';
    const int fromRank = move[1] - '1';
    const int toFile = move[2] - 'a';
    const int toRank = move[3] - '1';
    char piece = at(fromFile, fromRank);
    if (piece == kEmpty) {
        fail("no piece on the from square of '" + move + "'");
    }
    const bool white = isWhite(piece);
    const char kind = lower(piece);
    // A pawn that changes file onto an empty square can only be capturing en passant: e5d6 clears
    // d5.
    if (kind == 'p' && fromFile != toFile && at(toFile, toRank) == kEmpty) {
        board_[fromRank * 8 + toFile] = kEmpty;  // en passant takes the pawn beside
    }
    // A king moving two files is castling: e1g1 moves the rook from file 7 to file 5, e1c1 from
    // file 0 to file 3.
    if (kind == 'k' && std::abs(toFile - fromFile) == 2) {
        const int rookFrom = toFile > fromFile ? 7 : 0;
        const int rookTo = toFile > fromFile ? 5 : 3;
        board_[fromRank * 8 + rookTo] = board_[fromRank * 8 + rookFrom];
        board_[fromRank * 8 + rookFrom] = kEmpty;
    }
    if (kind == 'p' && (toRank == 7 || toRank == 0)) {
        // The letter is expected in lower case and is raised for White, so "e7e8n" makes 'N'.
        const char letter = move.size() > 4 ? move[4] : 'q';
        piece =
            white ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
    }
    // The from square is cleared only after the steps above have read the piece and the squares
    // around it.
    board_[fromRank * 8 + fromFile] = kEmpty;
    board_[toRank * 8 + toFile] = piece;

    // A king's move ends both of its side's rights; a move from or onto a corner ends that
    // corner's right (its rook moved or was taken).
    if (kind == 'k') {
        castling_ = without(without(castling_, white ? 'K' : 'k'), white ? 'Q' : 'q');
    }
    // Indexes 0, 7, 56 and 63 are a1, h1, a8 and h8, each mapped to the castling letter of the
    // rook that starts there.
    const std::map<int, char> corners = {{0, 'Q'}, {7, 'K'}, {56, 'q'}, {63, 'k'}};
    for (const int square : {fromRank * 8 + fromFile, toRank * 8 + toFile}) {
        const auto corner = corners.find(square);
        if (corner != corners.end()) {
            castling_ = without(castling_, corner->second);
        }
    }
    // Only a pawn's double step sets the file; any other move clears it, so the chance lasts one
    // move.
    enPassantFile_ = kind == 'p' && std::abs(toRank - fromRank) == 2 ? fromFile : -1;
    whiteToMove_ = !whiteToMove_;
}

std::string RulesPosition::identity() const {
    std::string text;
    // The placement is written from rank 8 down, with each run of empty squares written as one
    // digit.
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char piece = at(file, rank);
            if (piece == kEmpty) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                text += static_cast<char>('0' + empty);
                empty = 0;
            }
            text += piece;
        }
        if (empty > 0) {
            text += static_cast<char>('0' + empty);
        }
        if (rank > 0) {
            text += '/';
        }
    }
    text += whiteToMove_ ? " w " : " b ";
    text += castling_;
    text += ' ';
    if (legalEnPassant()) {
        text += static_cast<char>('a' + enPassantFile_);
        // The capture square lies behind the double-stepped pawn: rank 6 when White is to move,
        // rank 3 otherwise.
        text += whiteToMove_ ? '6' : '3';
    } else {
        text += '-';
    }
    return text;
}

int mostOccurrences(const std::string& fen, const std::vector<std::string>& moves) {
    RulesPosition position(fen);
    std::map<std::string, int> counts;
    // The starting position counts once, so g1f3 g8f6 f3g1 f6g8 from "startpos" returns 2.
    int most = ++counts[position.identity()];
    for (const std::string& move : moves) {
        position.play(move);
        const int count = ++counts[position.identity()];
        most = count > most ? count : most;
    }
    return most;
}

}  // namespace com::brenod::quillmarch
