#include "look/Palette.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST (Palette, ObsidianDerivedEntriesMatchTheFrameworkArithmetic)
{
    applyTheme (0);
    const auto& p = palette();

    struct Case
    {
        const char* what;
        juce::Colour actual;
        juce::uint32 expected;
    };

    for (const auto& c : { Case { "T1L", p.T1L, 0xFF1A1D23 }, Case { "T1M", p.T1M, 0xFF212429 },
                           Case { "T1LL", p.T1LL, 0xFF2C2F35 }, Case { "T2L", p.T2L, 0xFF4B5059 },
                           Case { "T2M", p.T2M, 0xFF2F353F }, Case { "T5D", p.T5D, 0xFF169980 } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.actual.getARGB(), c.expected);
    }
}
