#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// SelfLearningRecord is one record of the self-learning file: five learned opening moves of a
// game the engine lost by checkmate, each square turned round (the loser's point of view), and
// the game's move count at the loss as its score. On disk: the five moves and the score, each
// followed by "," except the score, which a line end follows: "d7d5,g8f6,...,e8g8,23\n".
struct SelfLearningRecord {
    std::vector<std::string> moves;  // up to five move texts; missing ones are empty
    int score = 0;                   // the lost game's move count
};

// The self-learning file's path: the prefix followed by SELF_LEARNING_FILE. The engine passes
// the empty prefix (the working directory).
std::string selfLearningFilePath(const std::string& prefix);

// Reads the records of a file, in file order. Commas and line ends both separate fields; a
// field that is a decimal number closes the record of the move fields read before it. A record
// whose score is no integer or out of range, which has a sixth move or a field that is no move
// is skipped with one log line; fields after the last score are dropped. A file that cannot be
// read gives no records.
std::vector<SelfLearningRecord> readLearnedRecords(const std::string& path);

// Rewrites the file whole with the records: first into a temporary file beside it, which then
// replaces the file, so the file is never left half written. On a failure the old file stays
// as it was, one log line tells why, and false comes back.
bool writeLearnedRecords(const std::string& path, const std::vector<SelfLearningRecord>& records);

// The name of the fixed plan loadLearnedOpenings picks for "Opening type" kind and the drawn
// value v; empty for a kind outside 1 to 5.
std::string learnedOpeningName(int kind, int v);

}  // namespace com::brenod::quillmarch
