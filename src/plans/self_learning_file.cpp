// The self-learning file: opening lines of games the engine lost by checkmate. The reader turns
// its records into SelfLearning plans, whose number widens the random choice of a fixed plan;
// the writer records a lost game's opening.

#include "plans/self_learning_file.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "board/constants.h"
#include "board/file_text.h"
#include "board/log.h"
#include "board/notation.h"
#include "board/numbers.h"
#include "board/random.h"
#include "board/strategy.h"
#include "board/text_utils.h"
#include "plans/chess_opening.h"

namespace com::brenod::quillmarch {

namespace {

constexpr std::size_t kLearnedMoves = 5;
// The size of the random range before the learned entries widen it, and its bounds.
constexpr unsigned int kPickRange = 51;
constexpr int kRueBelow = 16;
constexpr int kIndianBelow = 30;
constexpr int kEnglishBelow = 42;
// A file with at least this many entries has its heaviest entry replaced by a shorter loss.
constexpr std::size_t kFullFile = 20;
// A lost game needs this many history entries to be learned.
constexpr std::size_t kLearnedHistory = 11;
// The flaw of the fields after the file's last score.
constexpr const char* kNoScore = "no score";

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

// A learned move: from and to square on the board, as the writer stores them ("d7d5").
bool isLearnedMove(const std::string& text) {
    if (text.size() != 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; i += 2) {
        if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') {
            return false;
        }
    }
    return true;
}

// The records of a file's text. Fields run between commas and line ends; a carriage return
// that ends a line belongs to no field.
std::vector<SelfLearningRecord> parseRecords(const std::string& content) {
    std::vector<SelfLearningRecord> records;
    SelfLearningRecord current;
    std::size_t recordStart = std::string::npos;  // where the current record's first field is
    std::size_t fieldEnd = 0;                     // where the last field read ends
    std::size_t position = 0;
    while (position < content.size()) {
        const std::size_t separator = content.find_first_of(",\n", position);
        const std::size_t end = separator == std::string::npos ? content.size() : separator;
        std::size_t last = end;
        const bool endsLine = separator == std::string::npos || content[separator] == '\n';
        if (endsLine && last > position && content[last - 1] == '\r') {
            --last;
        }
        const std::string field = content.substr(position, last - position);
        position = end + 1;
        if (field.empty()) {
            continue;
        }
        if (recordStart == std::string::npos) {
            recordStart = last - field.size();
        }
        fieldEnd = last;
        if (!isNumber(field)) {
            if (current.flaw.empty() && !isLearnedMove(field)) {
                current.flaw = "'" + field + "' is no move";
            }
            current.moves.push_back(field);
            continue;
        }
        if (current.flaw.empty() && current.moves.size() > kLearnedMoves) {
            current.flaw = "more than five moves";
        }
        try {
            current.score = textToInt(field);  // the whole part of a score with a fraction
        } catch (const std::runtime_error& error) {
            if (current.flaw.empty()) {
                current.flaw = "score '" + field + "': " + error.what();
            }
        }
        if (current.playable()) {
            current.moves.resize(kLearnedMoves);
        }
        current.text = content.substr(recordStart, fieldEnd - recordStart);
        records.push_back(current);
        current = SelfLearningRecord();
        recordStart = std::string::npos;
    }
    if (recordStart != std::string::npos) {
        current.flaw = kNoScore;
        current.text = content.substr(recordStart, fieldEnd - recordStart);
        records.push_back(current);
    }
    return records;
}

// The file's text for the records: a playable record as its five moves and its score, any
// other as it was read; each ends with a line end.
std::string fileTextOf(const std::vector<SelfLearningRecord>& records) {
    std::string text;
    for (const SelfLearningRecord& record : records) {
        if (record.playable()) {
            for (std::size_t i = 0; i < kLearnedMoves; ++i) {
                text += (i < record.moves.size() ? record.moves[i] : std::string()) + ",";
            }
            text += std::to_string(record.score);
        } else {
            text += record.text;
        }
        text += '\n';
    }
    return text;
}

// Truncates the file and writes the text into it: the way left where no temporary file can be
// made beside it.
bool writeInPlace(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.is_open()) {
        writeLog("self-learning file: cannot write " + path + ", the file is unchanged", "");
        return false;
    }
    out << text;
    out.close();
    if (out.fail()) {
        writeLog("self-learning file: writing " + path + " in place failed", "");
        return false;
    }
    return true;
}

// The five learned moves of a lost game: history entries 2, 4, 6, 8 and 10 (the moves of the
// side that moved first), each square turned round. False when the game does not qualify: too
// short, a capture among them, or an entry that is no plain from-to move.
bool learnedMovesOf(const std::vector<std::string>& history, std::vector<std::string>& moves) {
    if (history.size() < kLearnedHistory) {
        return false;
    }
    moves.clear();
    for (std::size_t index = 2; index <= 10; index += 2) {
        const std::string& entry = history[index];
        if (entry.find('x') != std::string::npos || entry.size() < 4 ||
            entry.find("O-O") != std::string::npos) {
            return false;
        }
        moves.push_back(mirrorSquareText(entry.substr(0, 2)) +
                        mirrorSquareText(entry.substr(2, 2)));
    }
    return true;
}

SelfLearningRecord playableRecord(const std::vector<std::string>& moves, int score) {
    SelfLearningRecord record;
    record.moves = moves;
    record.score = score;
    return record;
}

SelfLearningRecord recordOf(const SelfLearning& plan) {
    return playableRecord(plan.whiteMoves, plan.score);
}

}  // namespace

std::string selfLearningFilePath(const std::string& prefix) { return prefix + SELF_LEARNING_FILE; }

std::vector<SelfLearningRecord> readLearnedRecords(const std::string& path) {
    std::string content;
    if (!readWholeFile(path, content)) {
        return {};
    }
    return parseRecords(content);
}

bool writeLearnedRecords(const std::string& path, const std::vector<SelfLearningRecord>& records) {
    const std::string text = fileTextOf(records);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!out.is_open()) {
            writeLog("self-learning file: cannot create " + temporary + ", " + path +
                         " is rewritten in place",
                     "");
            return writeInPlace(path, text);
        }
        out << text;
        out.close();
        if (out.fail()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            writeLog("self-learning file: writing " + temporary + " failed, the file is unchanged",
                     "");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        writeLog("self-learning file: cannot replace " + path + " (" + error.message() +
                     "), the file is unchanged",
                 "");
        return false;
    }
    return true;
}

std::string learnedOpeningName(int kind, int v) {
    const unsigned int type = static_cast<unsigned int>(kind);
    const bool drawn = type == 5;
    if ((drawn && v < kRueBelow) || type == 2) {
        return "Rue_Lopez_Opening";
    }
    if ((drawn && v < kIndianBelow) || type == 4) {
        return "Indian_Attack";
    }
    if ((drawn && v < kEnglishBelow) || type == 1) {
        return "English_Opening";
    }
    if (drawn || type == 3) {
        return "Stonewall_Attack";
    }
    return "";
}

ChessOpening* WowChessStrategy::loadLearnedOpenings(int kind) {
    const unsigned int range = kPickRange + static_cast<unsigned int>(learnedOpenings.size());
    const int v = static_cast<int>(threadRandom()() % range);

    const std::string path = selfLearningFilePath("");
    std::vector<SelfLearningRecord> records;
    if (fileExists(path)) {
        records = readLearnedRecords(path);
    }
    std::vector<SelfLearning*> read;
    try {
        for (const SelfLearningRecord& record : records) {
            if (!record.playable()) {
                // Passed over for play; the file keeps it. Fields without a score are no record.
                if (record.flaw != kNoScore) {
                    writeLog("self-learning file: record passed over, " + record.flaw, "");
                }
                continue;
            }
            auto plan = std::make_unique<SelfLearning>(this);
            for (std::size_t i = 0; i < kLearnedMoves && i < record.moves.size(); ++i) {
                plan->whiteMoves[i] = record.moves[i];
            }
            plan->score = record.score;
            read.push_back(plan.get());
            plan.release();
        }
    } catch (...) {
        for (SelfLearning* plan : read) {
            delete plan;
        }
        throw;
    }
    for (SelfLearning* plan : learnedOpenings) {
        delete plan;
    }
    learnedOpenings = read;

    const std::string name = learnedOpeningName(kind, v);
    ChessOpening* plan = name.empty() ? nullptr : findOpeningByName(name);
    if (plan != nullptr) {
        plan->setFinished(false);
    }
    return plan;
}

void WowChessStrategy::saveLearnedOpenings() {
    const int score = gameRecord.moveCount;
    const std::vector<std::string> history = gameRecord.moveHistory;
    std::vector<std::string> moves;
    try {
        if (!learnedMovesOf(history, moves)) {
            return;  // nothing to learn; the file keeps its records
        }
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << std::endl;
        return;
    }

    const std::string path = selfLearningFilePath("");
    if (!fileExists(path)) {
        writeLearnedRecords(path, {playableRecord(moves, score)});
        return;
    }
    if (learnedOpenings.size() < kFullFile) {
        return;
    }
    std::size_t heaviest = 0;
    int largest = 0;
    for (std::size_t i = 0; i < learnedOpenings.size(); ++i) {
        if (learnedOpenings[i] != nullptr && learnedOpenings[i]->score > largest) {
            largest = learnedOpenings[i]->score;
            heaviest = i;
        }
    }
    if (score >= largest) {
        return;
    }
    auto entry = std::make_unique<SelfLearning>(this);
    entry->whiteMoves = moves;
    entry->score = score;
    learnedOpenings.reserve(learnedOpenings.size() + 1);
    const SelfLearningRecord removed = learnedOpenings[heaviest] != nullptr
                                           ? recordOf(*learnedOpenings[heaviest])
                                           : SelfLearningRecord();
    delete learnedOpenings[heaviest];
    learnedOpenings.erase(learnedOpenings.begin() + static_cast<std::ptrdiff_t>(heaviest));
    learnedOpenings.push_back(entry.release());

    // The file as it stands now, with the replaced record taken out where it stands and the new
    // one after the other records: every other record is written back.
    std::string content;
    if (!readWholeFile(path, content)) {
        writeLog("self-learning file: cannot read " + path + ", the file is unchanged", "");
        return;
    }
    std::vector<SelfLearningRecord> records = parseRecords(content);
    const auto replaced = std::find_if(records.begin(), records.end(), [&](const auto& record) {
        return record.playable() && record.moves == removed.moves && record.score == removed.score;
    });
    if (replaced != records.end()) {
        records.erase(replaced);
    }
    const bool trailingFields = !records.empty() && records.back().flaw == kNoScore;
    records.insert(trailingFields ? records.end() - 1 : records.end(),
                   recordOf(*learnedOpenings.back()));
    writeLearnedRecords(path, records);
}

}  // namespace com::brenod::quillmarch
