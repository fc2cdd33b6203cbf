// The scan rules alone: what waits for a running scan, and what is due at its end.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/files/scan_rules.h"

namespace glintra {
namespace {

// Checks which requests are held back while a scan runs and what is handed over once the last one
// ends. The fixture's callback collects each Due in ends, so a test reads the outcome from its
// count and contents. Scans are scoped objects, and one left without Finished still reports, so
// the tests put them in braces and look at ends after the closing brace. Because ends is
// constructed after rules and destroyed before it, the callback may run only within a test body.
class ScanRulesTest : public ::testing::Test {
protected:
    TScanRules rules{[this](TScanRules::Due due) { ends.push_back(std::move(due)); }};
    std::vector<TScanRules::Due> ends;
};

TEST_F(ScanRulesTest, StepsAndCloseWaitOnlyWhileAScanRuns) {
    EXPECT_FALSE(rules.Running());
    EXPECT_FALSE(rules.DeferStep(+1));
    EXPECT_FALSE(rules.RequestClose());
    {
        TScanRules::Scan scan(rules, rules.NewOpen());
        EXPECT_TRUE(rules.Running());
        EXPECT_TRUE(rules.DeferStep(+1));
        EXPECT_TRUE(rules.DeferStep(-1));
        EXPECT_TRUE(rules.DeferStep(+1));
        // Without this call the scan would count as broken off and its deferred steps would be
        // dropped.
        scan.Finished();
    }
    EXPECT_FALSE(rules.Running());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].close);
    // Steps are kept singly and in order, not summed: +1, -1, +1 stays three entries instead of a
    // net +1.
    EXPECT_EQ(ends[0].steps, (std::vector<int>{+1, -1, +1}));
    EXPECT_EQ(ends[0].generation, rules.Generation());
    EXPECT_FALSE(rules.DeferStep(+1));
}

TEST_F(ScanRulesTest, OnlyTheOutermostScanDecidesAndANewerOpenOwnsTheList) {
    const unsigned first = rules.NewOpen();
    {
        TScanRules::Scan outer(rules, first);
        rules.DeferStep(+1);  // meant for the list the newer open replaces
        // From here the outer scan's generation is stale, and the +1 deferred under it is
        // discarded.
        const unsigned second = rules.NewOpen();
        EXPECT_FALSE(outer.StillWanted());
        {
            TScanRules::Scan inner(rules, second);
            EXPECT_TRUE(inner.StillWanted());
            rules.DeferStep(-1);
            inner.Finished();
        }
        // The inner scan has finished, but the outer one still runs, so nothing is reported yet.
        EXPECT_TRUE(ends.empty());
        EXPECT_TRUE(rules.Running());
        // The outer scan stops unfinished; the steps for the newer list stay.
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].steps, std::vector<int>{-1});
    EXPECT_TRUE(rules.IsNewest(ends[0].generation));
    EXPECT_FALSE(rules.IsNewest(first));
}

TEST_F(ScanRulesTest, AFailedScanLeavesNoStepsToRun) {
    try {
        TScanRules::Scan scan(rules, rules.NewOpen());
        rules.DeferStep(+1);
        // Unwinding destroys the scan before the handler is entered, so its end is already in ends
        // afterwards.
        throw std::runtime_error("the folder went away");
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].steps.empty());
    EXPECT_FALSE(rules.Running());
}

TEST_F(ScanRulesTest, ACloseStopsEveryScanAndComesFirst) {
    {
        TScanRules::Scan outer(rules, rules.NewOpen());
        // Reuses the current generation; a second NewOpen would make the outer scan unwanted
        // before the close is even requested.
        TScanRules::Scan inner(rules, rules.Generation());
        rules.DeferStep(+1);
        EXPECT_TRUE(inner.StillWanted());
        EXPECT_TRUE(rules.RequestClose());
        EXPECT_FALSE(inner.StillWanted());
        EXPECT_FALSE(outer.StillWanted());
        // A step deferred after the close is dropped just like the +1 before it.
        rules.DeferStep(-1);
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].close);
    EXPECT_TRUE(ends[0].steps.empty());
    // The close was handed on: the next scan runs and ends with nothing due.
    {
        TScanRules::Scan scan(rules, rules.NewOpen());
        EXPECT_TRUE(scan.StillWanted());
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_FALSE(ends[1].close);
}

TEST_F(ScanRulesTest, AWaitCountsAsAScanUntilItEndsOrHandsOver) {
    for (bool scanFollows : {false, true}) {
        ends.clear();
        const unsigned generation = rules.NewOpen();
        rules.Wait();
        EXPECT_TRUE(rules.Running());
        EXPECT_TRUE(rules.DeferStep(+1));
        // With true, the wait ends without a report and the +1 is carried into the scan of the
        // same generation.
        rules.EndWait(scanFollows);
        if (!scanFollows) {
            EXPECT_FALSE(rules.Running());
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_EQ(ends[0].steps, std::vector<int>{+1});
            continue;
        }
        // Handed over: nothing is decided until the scan that follows ends.
        EXPECT_TRUE(ends.empty());
        {
            TScanRules::Scan scan(rules, generation);
            scan.Finished();
        }
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].steps, std::vector<int>{+1});
    }
}

}  // namespace
}  // namespace glintra
