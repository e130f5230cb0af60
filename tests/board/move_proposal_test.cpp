/*
 * Checks MoveProposal, the record a named heuristic fills with its chosen move, weight and detail.
 * The tests cover its defaults, what hasMove reports, deep copying and self-assignment, and which
 * fields resetProposal clears or keeps. They also cover the thread_local pattern, in which each
 * thread reuses one record across calls. sampleHeuristic and filledProposal build the records, and
 * expectSame compares them field by field.
 */
#include "board/move_proposal.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace com::brenod::quillmarch {
namespace {

// The per-thread record pattern of a named heuristic: one record per thread, reset per call.
MoveProposal* sampleHeuristic(const std::string& move) {
    // thread_local gives one record per thread, built once with its name. Every later call on that
    // thread returns the same address, so a caller must copy whatever it wants to keep before
    // calling again.
    thread_local MoveProposal rec("sampleHeuristic");
    // Reset comes first so the move, detail and weight of the previous call on this thread cannot
    // leak into this one.
    resetProposal(rec);
    rec.move = move;
    rec.weight = 1.5;
    rec.detail = "mate";
    return &rec;
}

TEST(MoveProposal, DefaultFoundNothing) {
    const MoveProposal p;
    EXPECT_TRUE(p.name.empty());
    EXPECT_TRUE(p.move.empty());
    EXPECT_FALSE(p.hasMove());
    EXPECT_EQ(p.weight, 0.0);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.fromSquare, -1);
    EXPECT_EQ(p.secondaryWeight, 0.0);
    EXPECT_EQ(p.targetSquare, -1);
    EXPECT_TRUE(p.detail.empty());
    EXPECT_TRUE(p.context.empty());
}

// A move alone makes hasMove true while weight is still 0.0, so a zero weight does not mean
// nothing was found.
TEST(MoveProposal, NamedRecordWithZeroWeightMoveCountsAsFound) {
    MoveProposal p("castling");
    EXPECT_EQ(p.name, "castling");
    EXPECT_EQ(p.fromSquare, -1);
    p.move = "e1g1";
    EXPECT_TRUE(p.hasMove());
}

MoveProposal filledProposal() {
    MoveProposal p("captureOrDefendPieces");
    p.move = "e2xd3";
    p.weight = 2.5;
    p.detail = "block";
    p.level = 2;
    // Every field gets a value unlike its default, so a copy or reset that misses a field shows
    // up. In the file * 10 + 8 - rank codes, 46 is e2 and 35 is d3, matching the move e2xd3.
    p.fromSquare = 46;
    p.secondaryWeight = 0.75;
    p.targetSquare = 35;
    p.context = "ctx";
    return p;
}

void expectSame(const MoveProposal& a, const MoveProposal& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.move, b.move);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.detail, b.detail);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.fromSquare, b.fromSquare);
    EXPECT_EQ(a.secondaryWeight, b.secondaryWeight);
    EXPECT_EQ(a.targetSquare, b.targetSquare);
    EXPECT_EQ(a.context, b.context);
}

TEST(MoveProposal, CopiesAreDeepAndComplete) {
    const MoveProposal source = filledProposal();
    MoveProposal copy(source);
    expectSame(copy, source);
    MoveProposal assigned;
    assigned = source;
    expectSame(assigned, source);

    // Changing the copies afterwards must leave source alone, because each record holds its own
    // strings.
    copy.move = "a2a3";
    copy.name += "X";
    assigned.context = "other";
    EXPECT_EQ(source.move, "e2xd3");
    EXPECT_EQ(source.name, "captureOrDefendPieces");
    EXPECT_EQ(source.context, "ctx");
}

TEST(MoveProposal, SelfAssignmentChangesNothing) {
    MoveProposal p = filledProposal();
    MoveProposal& self = p;
    // Assigning a record to itself through a reference must return that same object and leave
    // every field as filledProposal built it.
    MoveProposal& result = (p = self);
    EXPECT_EQ(&result, &p);
    expectSame(p, filledProposal());
}

TEST(MoveProposal, ResetClearsOnlyThePerCallFields) {
    MoveProposal p = filledProposal();
    MoveProposal& result = resetProposal(p);
    EXPECT_EQ(&result, &p);
    EXPECT_TRUE(p.move.empty());
    EXPECT_TRUE(p.detail.empty());
    EXPECT_EQ(p.weight, 0.0);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.fromSquare, -1);
    // Deliberately kept from the previous call.
    EXPECT_EQ(p.name, "captureOrDefendPieces");
    // secondaryWeight, targetSquare and context survive resetProposal along with name. A reused
    // per-thread record therefore still shows the previous call's values for them unless they are
    // set again.
    EXPECT_EQ(p.secondaryWeight, 0.75);
    EXPECT_EQ(p.targetSquare, 35);
    EXPECT_EQ(p.context, "ctx");
}

TEST(MoveProposal, PerThreadRecordIsReusedOnOneThreadAndDistinctAcrossThreads) {
    MoveProposal* first = sampleHeuristic("e2e4");
    const MoveProposal kept = *first;
    // The second call on this thread returns the same pointer and overwrites the record. That is
    // why kept was copied out first: it still holds e2e4 while second->move is now empty.
    MoveProposal* second = sampleHeuristic("");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->move.empty());
    EXPECT_EQ(second->detail, "mate");  // refilled by the second call
    EXPECT_EQ(kept.move, "e2e4");

    MoveProposal* other = nullptr;
    std::string otherMove;
    // A new thread gets its own thread_local record, so its pointer differs. Its fill of d2d4
    // leaves this thread's record, emptied above, untouched.
    std::thread worker([&] {
        other = sampleHeuristic("d2d4");
        otherMove = other->move;
    });
    worker.join();
    EXPECT_NE(other, first);
    EXPECT_EQ(otherMove, "d2d4");
    EXPECT_TRUE(first->move.empty());
}

TEST(MoveProposal, VectorGrowthKeepsRecords) {
    std::vector<MoveProposal> list;
    // Twenty push_back calls on an empty vector force at least one reallocation, so every record
    // must survive being moved or copied intact.
    for (int i = 0; i < 20; ++i) {
        MoveProposal p("step");
        p.move = std::to_string(i);
        list.push_back(p);
    }
    EXPECT_EQ(list.front().move, "0");
    EXPECT_EQ(list.back().move, "19");
    EXPECT_EQ(list[10].name, "step");
}

}  // namespace
}  // namespace com::brenod::quillmarch
