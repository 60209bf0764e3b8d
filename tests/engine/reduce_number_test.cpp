/*
 * Checks ReduceNumber, which repeatedly replaces a number by its tens part plus its last digit
 * until it falls below a limit or, on request, reaches a multiple of 11 under 100. Fixed rows pin
 * the limits and the awkward inputs, such as negative values and limits under 10. Sweeps then
 * compare the function with the plain loop of the reference, and with two properties of the result
 * that do not need that loop.
 */
#include "engine/analysis.h"
#include "reference_analysis.h"
#include "support/row_name.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

struct ReduceRow {
    const char* name;
    std::int32_t expected;
    std::int32_t value;
    // The limit is exclusive: a value equal to it is still reduced. With SINGLE_LIMIT 9 stays and
    // 10 becomes 1; with COMPOUND_LIMIT 52 stays and 53 becomes 8.
    std::int32_t limit;
    // Stops at 11, 22 and so on up to 99, but only for values the limit would otherwise reduce
    // further.
    bool keepMasters;
};

class ReduceNumberTest : public testing::TestWithParam<ReduceRow> {};

TEST_P(ReduceNumberTest, Reduces) {
    const ReduceRow& row = GetParam();
    EXPECT_EQ(row.expected, ReduceNumber(row.value, row.limit, row.keepMasters));
}

// A step is value / 10 + value % 10, not a sum of all digits: 299 gives 29 + 9 = 38, then 3 + 8 =
// 11, and 1999 gives 208, then 28. A digit sum would turn 299 into 20 and miss the stop at 11. For
// negative values division truncates toward zero, so -99 gives -18, then -9, which a further step
// would leave unchanged.
INSTANTIATE_TEST_SUITE_P(
    Examples, ReduceNumberTest,
    testing::Values(ReduceRow{"TenTenStopsAtEleven", 11, 1010, SINGLE_LIMIT, true},
                    ReduceRow{"TenTenWithoutMastersGoesOnToTwo", 2, 1010, SINGLE_LIMIT, false},
                    ReduceRow{"TwoNineNineStopsAtEleven", 11, 299, SINGLE_LIMIT, true},
                    ReduceRow{"TwoNineNineWithoutMastersIsTwo", 2, 299, SINGLE_LIMIT, false},
                    ReduceRow{"CompoundOneTwoThreeIsFifteen", 15, 123, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundOneNineNineNineIsTwentyEight", 28, 1999, COMPOUND_LIMIT,
                              true},
                    ReduceRow{"CompoundFiftyThreeIsEight", 8, 53, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundFiftySevenIsTwelve", 12, 57, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundSixtyIsSix", 6, 60, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundNinetyEightIsSeventeen", 17, 98, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundHundredIsTen", 10, 100, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundFiftyTwoStands", 52, 52, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundTenStands", 10, 10, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundFiftyFiveIsMaster", 55, 55, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundNinetyNineIsMaster", 99, 99, COMPOUND_LIMIT, true},
                    ReduceRow{"CompoundNinetyNineWithoutMasters", 18, 99, COMPOUND_LIMIT, false},
                    ReduceRow{"CompoundFiveHundredFiftyIsMaster", 55, 550, COMPOUND_LIMIT, true},
                    ReduceRow{"SingleElevenIsMaster", 11, 11, SINGLE_LIMIT, true},
                    ReduceRow{"SingleNinetyNineIsMaster", 99, 99, SINGLE_LIMIT, true},
                    ReduceRow{"SingleOneHundredTenReachesEleven", 11, 110, SINGLE_LIMIT, true},
                    ReduceRow{"SingleElevenWithoutMasters", 2, 11, SINGLE_LIMIT, false},
                    ReduceRow{"SingleTenIsOne", 1, 10, SINGLE_LIMIT, false},
                    ReduceRow{"SingleEighteenIsNine", 9, 18, SINGLE_LIMIT, false},
                    ReduceRow{"SingleZeroStays", 0, 0, SINGLE_LIMIT, false},
                    ReduceRow{"SingleNineStays", 9, 9, SINGLE_LIMIT, true},
                    ReduceRow{"LargestValueSingle", 1, std::numeric_limits<std::int32_t>::max(),
                              SINGLE_LIMIT, false},
                    ReduceRow{"NegativeStays", -5, -5, SINGLE_LIMIT, true},
                    ReduceRow{"SmallestValueStays", std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::min(), COMPOUND_LIMIT, true},
                    // Below 10 the step leaves a single digit as it is; the reduction ends
                    // there instead of stepping for ever.
                    ReduceRow{"LimitThreeKeepsDigitFive", 5, 5, 3, false},
                    ReduceRow{"LimitZeroEndsAtDigit", 1, 1234, 0, false},
                    ReduceRow{"LimitZeroKeepsZero", 0, 0, 0, false},
                    ReduceRow{"NegativeLimitEndsAtNegativeDigit", -9, -99, -100, false},
                    ReduceRow{"NegativeLimitMasterStop", -11, -11, -20, true}),
    testsupport::RowName());

TEST(ReduceNumberAgreement, MatchesThePlainLoopForSmallValues) {
    for (std::int32_t value = -100; value <= 200000; ++value) {
        // No limit here is under 10, because the reference loop would never end on a single digit
        // that is not below its limit. At limit 100 keepMasters makes no difference: a value still
        // being reduced is at least 100, so the stop cannot apply.
        for (const std::int32_t limit : {SINGLE_LIMIT, COMPOUND_LIMIT, 11, 100}) {
            for (const bool keepMasters : {false, true}) {
                // ASSERT ends the test at the first mismatch; with over a million comparisons,
                // EXPECT could flood the output.
                ASSERT_EQ(reference::reduceNumber(value, limit, keepMasters),
                          ReduceNumber(value, limit, keepMasters))
                    << value << " " << limit << " " << keepMasters;
            }
        }
    }
}

TEST(ReduceNumberAgreement, MatchesThePlainLoopForLargeValues) {
    // The fixed seed makes a failure repeat with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> valueOf(0,
                                                        std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t value = valueOf(random);
        for (const std::int32_t limit : {SINGLE_LIMIT, COMPOUND_LIMIT}) {
            for (const bool keepMasters : {false, true}) {
                ASSERT_EQ(reference::reduceNumber(value, limit, keepMasters),
                          ReduceNumber(value, limit, keepMasters))
                    << value << " " << limit << " " << keepMasters;
            }
        }
    }
}

// Each step keeps the value modulo 9, so the single reduction is the digital root.
TEST(ReduceNumberAgreement, SingleWithoutMastersIsTheDigitalRoot) {
    std::mt19937 random(11);
    // Zero is left out because it stays 0, while the formula below would expect 9 for it.
    std::uniform_int_distribution<std::int32_t> valueOf(1,
                                                        std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t value = valueOf(random);
        // A positive value never reduces to 0, so a remainder of 0 stands for 9: 18 gives 1 + 8 =
        // 9.
        ASSERT_EQ(value % 9 == 0 ? 9 : value % 9, ReduceNumber(value, SINGLE_LIMIT, false))
            << value;
    }
}

TEST(ReduceNumberAgreement, CompoundResultsAreBelowFiftyThreeOrMasters) {
    for (std::int32_t value = 0; value <= 100000; ++value) {
        const std::int32_t result = ReduceNumber(value, COMPOUND_LIMIT, true);
        // The second case covers 55, 66, 77, 88 and 99. The smaller multiples of 11 are already
        // below the limit.
        ASSERT_TRUE(result < COMPOUND_LIMIT || (result < 100 && result % 11 == 0)) << value;
    }
}

} // namespace
