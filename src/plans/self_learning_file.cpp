// The self-learning file: opening lines of games the engine lost by checkmate. The reader turns
// its records into SelfLearning plans, whose number widens the random choice of a fixed plan;
// the writer records a lost game's opening.

#include "plans/self_learning_file.h"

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

void logSkipped(const std::string& reason) {
    writeLog("self-learning file: record skipped, " + reason, "");
}

// The score of a closing field, or false (with a log line) when the record cannot use it.
bool scoreOf(const std::string& field, int& score) {
    if (field.find('.') != std::string::npos) {
        logSkipped("score '" + field + "' is no integer");
        return false;
    }
    try {
        score = textToInt(field);
    } catch (const std::runtime_error& error) {
        logSkipped("score '" + field + "': " + error.what());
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

SelfLearningRecord recordOf(const SelfLearning& plan) { return {plan.whiteMoves, plan.score}; }

}  // namespace

std::string selfLearningFilePath(const std::string& prefix) { return prefix + SELF_LEARNING_FILE; }

std::vector<SelfLearningRecord> readLearnedRecords(const std::string& path) {
    std::vector<SelfLearningRecord> records;
    std::ifstream in(path);
    if (!in.is_open()) {
        return records;
    }
    try {
        SelfLearningRecord current;
        bool usable = true;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            for (const std::string& field : splitText(line, ",")) {
                if (!isNumber(field)) {
                    if (usable && !isLearnedMove(field)) {
                        logSkipped("'" + field + "' is no move");
                        usable = false;
                    }
                    current.moves.push_back(field);
                    continue;
                }
                if (usable && current.moves.size() > kLearnedMoves) {
                    logSkipped("more than five moves");
                    usable = false;
                }
                if (usable && scoreOf(field, current.score)) {
                    current.moves.resize(kLearnedMoves);
                    records.push_back(current);
                }
                current = SelfLearningRecord();
                usable = true;
            }
        }
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << std::endl;
    }
    return records;
}

bool writeLearnedRecords(const std::string& path, const std::vector<SelfLearningRecord>& records) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        if (!out.is_open()) {
            writeLog("self-learning file: cannot write " + temporary + ", the file is unchanged",
                     "");
            return false;
        }
        for (const SelfLearningRecord& record : records) {
            for (std::size_t i = 0; i < kLearnedMoves; ++i) {
                out << (i < record.moves.size() ? record.moves[i] : std::string()) << ',';
            }
            out << record.score << '\n';
        }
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
        writeLearnedRecords(path, {SelfLearningRecord{moves, score}});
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
    delete learnedOpenings[heaviest];
    learnedOpenings.erase(learnedOpenings.begin() + static_cast<std::ptrdiff_t>(heaviest));
    learnedOpenings.push_back(entry.release());

    std::vector<SelfLearningRecord> records;
    for (const SelfLearning* plan : learnedOpenings) {
        if (plan != nullptr) {
            records.push_back(recordOf(*plan));
        }
    }
    writeLearnedRecords(path, records);
}

}  // namespace com::brenod::quillmarch
