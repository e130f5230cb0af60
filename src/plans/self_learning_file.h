#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// SelfLearningRecord is one record of the self-learning file: five learned opening moves of a
// game the engine lost by checkmate, each square turned round (the loser's point of view), and
// the game's move count at the loss as its score. On disk: the five moves and the score, each
// followed by "," except the score, which a line end follows: "d7d5,g8f6,...,e8g8,23\n".
//
// A record the engine cannot play (a field that is no move, a sixth move, a score beyond the
// int range) is still a record of the file: it carries the reason in `flaw` and its fields as
// the file holds them in `text`, and a rewrite writes that text back unchanged. Fields after
// the file's last score make a last record whose flaw is "no score".
struct SelfLearningRecord {
    std::vector<std::string> moves;  // up to five move texts; missing ones are empty
    int score = 0;                   // the lost game's move count
    std::string flaw;                // why the engine cannot play the record; empty when it can
    std::string text;                // the record's fields as read, from its first to its score

    bool playable() const { return flaw.empty(); }
};

// The self-learning file's path: the prefix followed by SELF_LEARNING_FILE. The engine passes
// the empty prefix (the working directory).
std::string selfLearningFilePath(const std::string& prefix);

// Reads the records of a file, in file order. Commas and line ends both separate fields; a
// field that is a decimal number closes the record of the move fields read before it, and its
// whole part is the score ("12.5" gives 12). A file that cannot be read gives no records.
std::vector<SelfLearningRecord> readLearnedRecords(const std::string& path);

// Rewrites the file whole with the records: a playable record as its five moves and its score,
// any other as the text it was read from. The new text goes first into a temporary file beside
// the file, which then replaces it, so the file is never left half written. Where the temporary
// file cannot be created (a folder the engine may not write to), the file is rewritten in
// place. On a failure the old file stays as it was where it can, one log line tells why, and
// false comes back.
bool writeLearnedRecords(const std::string& path, const std::vector<SelfLearningRecord>& records);

// The name of the fixed plan loadLearnedOpenings picks for "Opening type" kind and the drawn
// value v; empty for a kind outside 1 to 5.
std::string learnedOpeningName(int kind, int v);

}  // namespace com::brenod::quillmarch
