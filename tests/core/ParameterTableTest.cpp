/*
 * Pins the parameter table and the snapshot that turns a flat array of values into BlockParams.
 * The two hang together by index: the param constants pick an entry in the table and the matching
 * element in the value array, so a shifted entry would make both wrong. The first tests fix order,
 * ids, choice lists and displayed texts; the later ones fill an array, pass it to makeBlockParams
 * and read the grouped fields back.
 */
#include "processor/ParameterSnapshot.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace orvane;

namespace
{
std::string textFor (const char* id, float value)
{
    return valueTextFor (parameterTable()[static_cast<size_t> (parameterIndex (id))], value);
}
} // namespace

TEST (ParameterTable, HostOrderAndIds)
{
    const auto& t = parameterTable();
    // An assert, not an expect: the fixed indices below reach 161, so a shorter table has to end
    // the test before they are read.
    ASSERT_EQ (t.size(), 162u);
    EXPECT_EQ (t.front().id, "center");
    EXPECT_EQ (t[33].id, "fbGlobal");
    // The matrix slots lie in one block of 20 slots with 6 parameters each. Slot 1 starts at 34,
    // so slot 20 starts at 34 + 19 * 6 = 148 and its last parameter, the ratio, is at 153;
    // chainMode follows at 154.
    EXPECT_EQ (t[34].id, "mxS1Dst");
    EXPECT_EQ (t[34].name, "Slot 1 Dest");
    EXPECT_EQ (t[39].id, "mxS1Ratio");
    EXPECT_EQ (t[153].id, "mxS20Ratio");
    EXPECT_EQ (t[153].name, "Slot 20 Ratio");
    EXPECT_EQ (t[154].id, "chainMode");
    EXPECT_EQ (t[161].id, "dryLpPole24");

    std::set<std::string> ids;

    // a host lists every parameter by its name: none may be blank
    for (const auto& p : t)
    {
        EXPECT_TRUE (ids.insert (p.id).second) << "duplicate " << p.id;
        EXPECT_FALSE (p.name.empty()) << p.id;
    }

    // The param constants must agree with the table's order, so these look up an entry by constant
    // and check that the right name comes back.
    EXPECT_EQ (t[param::testOn].name, "Test On");
    EXPECT_EQ (t[param::stageTopo].name, "Stage Order");
    EXPECT_EQ (parameterIndex ("noSuchParameter"), -1);
}

TEST (ParameterTable, ChoiceListsHoldTheirExactTexts)
{
    using namespace choices;
    // A choice parameter's value is a position in its list, so moving a text changes what an
    // existing value selects. The checks therefore fix positions inside the lists as well as their
    // lengths.
    EXPECT_EQ (ScaleNames.count, 11);
    EXPECT_STREQ (ScaleNames[10], "Hirajoshi");
    EXPECT_EQ (KeyNames.count, 12);
    EXPECT_EQ (RatioNames.count, 13);
    EXPECT_STREQ (RatioNames[5], "1:1");
    EXPECT_EQ (ShiftRatioNames.count, 27);
    EXPECT_STREQ (ShiftRatioNames[13], "Still");
    EXPECT_STREQ (ShiftRatioNames[18], "1:1");
    EXPECT_EQ (ShiftMultNames.count, 24);
    EXPECT_STREQ (ShiftMultNames[11], "-1:16");
    EXPECT_STREQ (ShiftMultNames[16], "1:1");
    EXPECT_EQ (MatrixDestinations.count, 21);
    // The non-ASCII signs are written as UTF-8 bytes, so the comparison does not depend on this
    // source's encoding. A hex escape takes in every hex digit after it: it ends here because P is
    // not one, but a text going on with A to F would need splitting into two literals.
    EXPECT_STREQ (MatrixDestinations[0], "\xc2\xb1PHASER FB");
    EXPECT_STREQ (MatrixDestinations[8], "\xe2\x88\x92PHASER FB");
    EXPECT_STREQ (MatrixDestinations[11], "Off");
    EXPECT_STREQ (MatrixDestinations[20], "LP/HP");
    EXPECT_EQ (MatrixShapes.count, 12);
    EXPECT_STREQ (MatrixShapes[6], "Smooth S&H");
}

TEST (ParameterTable, ValueTexts)
{
    struct Case { const char* what; const char* id; float value; const char* text; };

    // Values are given in the parameter's own units, not as positions. The unit is chosen before
    // rounding: 999.6 is below 1000, so it stays in hertz and prints as "1000 Hz". The sign of an
    // amount goes by the rounded number: 0.6 gives "+1%", while 0.4 gives "0%" without a plus.
    for (const auto& c : std::initializer_list<Case> {
             { "centre at the middle position", "center", 1137.98f, "1.14 kHz" },
             { "unit switches on the unrounded value", "center", 999.6f, "1000 Hz" },
             { "hertz", "center", 500.0f, "500 Hz" },
             { "kilohertz", "center", 1500.0f, "1.50 kHz" },
             { "delay four decimals", "delay", 3.1416f, "3.1416" },
             { "shift two decimals", "fsShift", 0.0f, "0.00" },
             { "lfo speed keeps its sign", "lfoSpeed", -1.5f, "-1.50" },
             { "anchor in ms", "lfoAnchor", 0.0f, "0.0000ms" },
             { "matrix mult", "mxLfoSpeed", 1.0f, "1.00\xc3\x97" },
             { "rate off", "mxS1Rate", 0.004f, "Off" },
             { "rate", "mxS1Rate", 1.0f, "1.00Hz" },
             { "amount rounds up", "mxS3Amt", 0.6f, "+1%" },
             { "amount rounds down", "mxS3Amt", 0.4f, "0%" },
             { "amount negative", "mxS3Amt", -40.0f, "-40%" },
             { "amount positive", "mxS3Amt", 25.0f, "+25%" },
             { "percent", "spread", 50.0f, "50%" },
             { "percent of unit", "glideOnset", 0.42f, "42%" },
             { "gain at default", "spectroGain", 0.5f, "+0.0 dB" },
             { "gain below", "spectroGain", 0.0f, "-24.0 dB" },
             { "speed at default", "scrollSpeed", 0.5f, "4.0x" },
             { "formula one decimal", "formula", 33.3f, "33.3" },
             { "phase one decimal", "fsPhase", -90.0f, "-90.0" },
             { "integer", "notches", 12.0f, "12" },
             { "negative integer", "fsKeyOct", -1.0f, "-1" },
             { "choice", "fsShiftMode", 1.0f, "Free" },
             { "switch on", "lfoOn", 1.0f, "On" },
             { "switch off", "clipOn", 0.0f, "Off" } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (textFor (c.id, c.value), c.text);
    }
}

TEST (ParameterTable, SnapshotReadsChoicesBooleansAndSlots)
{
    auto values = defaultParameterValues();
    values[param::notches] = 36.0f;
    values[param::lfoOn] = 0.4f;                                    // below one half is off
    values[param::fsShiftMode] = 2.9f;                              // truncated toward zero
    // Slots count from 0 here, so 19 is the last one, which the table names Slot 20. Using the
    // last slot shows up a wrong stride between slots, which slot 0 would hide.
    values[static_cast<size_t> (param::slotIndex (19, param::slotDst))] = 10.0f;
    values[static_cast<size_t> (param::slotIndex (19, param::slotAmt))] = -25.0f;

    // Only a pointer is passed, with no length, so the array must hold a value for every
    // parameter.
    const auto b = makeBlockParams (values.data());
    EXPECT_EQ (b.sweep.notches, 36);
    EXPECT_FALSE (b.lfo.on);
    EXPECT_EQ (b.shifter.mode, 2);
    EXPECT_EQ (b.matrix.slots[19].destination, 10);
    EXPECT_FLOAT_EQ (b.matrix.slots[19].amount, -25.0f);
    // Slot 0 was left alone, so it must still hold its defaults: a write to slot 19 may not spill
    // into another slot.
    EXPECT_EQ (b.matrix.slots[0].destination, choices::dstOff);
    EXPECT_EQ (b.matrix.slots[0].ratio, 5);
    EXPECT_FLOAT_EQ (b.matrix.slots[0].rate, 1.0f);

    const auto d = defaultBlockParams();
    EXPECT_FLOAT_EQ (d.center.hz, 500.0f);
    EXPECT_TRUE (d.shifter.on);
    EXPECT_TRUE (d.delay.stereoMS);
    EXPECT_EQ (d.shifter.syncRatio, 18);
    EXPECT_EQ (d.shifter.keySnapScale, 1);
}

// Each group field reads its own parameter: one parameter at a time is moved off zero, and
// only the field it feeds follows it.
TEST (ParameterTable, SnapshotFieldsReadTheirOwnParameters)
{
    using R = float (*) (const BlockParams&);
    // A plain function pointer can hold the readers below because their lambdas capture nothing.
    struct Case { param::Index index; R read; };
    // Whole-number and switch fields are cast to float, so that one comparison serves all rows. A
    // new group field is covered only once it has a row here.
    const std::initializer_list<Case> cases {
        { param::center, [] (const BlockParams& b) { return b.center.hz; } },
        { param::centerSnapScale, [] (const BlockParams& b) { return (float) b.center.snapScale; } },
        { param::centerSnapKey, [] (const BlockParams& b) { return (float) b.center.snapKey; } },
        { param::centerKeyFollow, [] (const BlockParams& b) { return (float) b.center.keyFollow; } },
        { param::glideOnset, [] (const BlockParams& b) { return b.center.glideOnset; } },
        { param::glideOffset, [] (const BlockParams& b) { return b.center.glideOffset; } },
        { param::spread, [] (const BlockParams& b) { return b.sweep.spread; } },
        { param::notches, [] (const BlockParams& b) { return (float) b.sweep.notches; } },
        { param::formula, [] (const BlockParams& b) { return b.sweep.formula; } },
        { param::delay, [] (const BlockParams& b) { return b.delay.ms; } },
        { param::dlyStereo, [] (const BlockParams& b) { return b.delay.stereo; } },
        { param::dlyStereoMS, [] (const BlockParams& b) { return (float) b.delay.stereoMS; } },
        { param::lfoSpeed, [] (const BlockParams& b) { return b.lfo.speedHz; } },
        { param::lfoOn, [] (const BlockParams& b) { return (float) b.lfo.on; } },
        { param::lfoRatio, [] (const BlockParams& b) { return (float) b.lfo.ratio; } },
        { param::lfoShape, [] (const BlockParams& b) { return (float) b.lfo.shape; } },
        { param::lfoBipolar, [] (const BlockParams& b) { return (float) b.lfo.centerLock; } },
        { param::lfoAnchor, [] (const BlockParams& b) { return b.lfo.anchorMs; } },
        { param::fsShiftMode, [] (const BlockParams& b) { return (float) b.shifter.mode; } },
        { param::fsShift, [] (const BlockParams& b) { return b.shifter.shift; } },
        { param::fsShiftOn, [] (const BlockParams& b) { return (float) b.shifter.on; } },
        { param::fsRatio, [] (const BlockParams& b) { return (float) b.shifter.syncRatio; } },
        { param::fsMult, [] (const BlockParams& b) { return (float) b.shifter.lrRatio; } },
        { param::fsPhase, [] (const BlockParams& b) { return b.shifter.phaseDeg; } },
        { param::fsWidth, [] (const BlockParams& b) { return b.shifter.widthPercent; } },
        { param::fsFeedback, [] (const BlockParams& b) { return b.shifter.feedbackPercent; } },
        { param::fsKeyFollow, [] (const BlockParams& b) { return (float) b.shifter.keyFollow; } },
        { param::fsKeySnapScale, [] (const BlockParams& b) { return (float) b.shifter.keySnapScale; } },
        { param::fsKeyRoot, [] (const BlockParams& b) { return (float) b.shifter.keyRoot; } },
        { param::fsKeyOct, [] (const BlockParams& b) { return (float) b.shifter.keyOct; } },
        { param::mxLfoSpeed, [] (const BlockParams& b) { return b.matrix.lfoSpeed; } },
        { param::fbGlobal, [] (const BlockParams& b) { return b.matrix.fbGlobal; } },
        { param::chainMode, [] (const BlockParams& b) { return (float) b.chain.mode; } },
        { param::chainSquash, [] (const BlockParams& b) { return (float) b.chain.squash; } },
        { param::stageTopo, [] (const BlockParams& b) { return (float) b.chain.topo; } },
        { param::dryLpPole24, [] (const BlockParams& b) { return (float) b.bandSplit.pole24; } },
        { param::clipOn, [] (const BlockParams& b) { return (float) b.output.clipOn; } },
        { param::globalWet, [] (const BlockParams& b) { return b.output.globalWet; } },
    };

    const std::vector<float> zeros (static_cast<size_t> (param::count), 0.0f);
    // The baseline for fields that were not moved. They are compared with their reading here
    // rather than with 0, so a field may read something else when its parameter is 0.
    const auto atZero = makeBlockParams (zeros.data());

    for (const auto& moved : cases)
    {
        const auto& spec = parameterTable()[static_cast<size_t> (moved.index)];
        SCOPED_TRACE (spec.id);
        const bool whole = spec.kind != ParamKind::floating;
        // The values tell the field types apart: 2 would come back as 1 from a field read as a
        // switch, and 2.5 as 2 from one that drops the fraction. All three are exact in float, so
        // EXPECT_EQ is fair. A centre of 2.5 is far below its 70 Hz minimum, so the snapshot must
        // also pass values on without clamping.
        const float value = spec.kind == ParamKind::boolean ? 1.0f : whole ? 2.0f : 2.5f;
        // A fresh copy each time, so that earlier moves do not add up and exactly one parameter is
        // off zero.
        auto values = zeros;
        values[static_cast<size_t> (moved.index)] = value;
        // Swapped fields fail twice. If glideOnset and glideOffset changed places, moving the
        // first to 2.5 would leave its own field at the zero reading and turn up in the other.
        const auto b = makeBlockParams (values.data());

        for (const auto& other : cases)
            EXPECT_EQ (other.read (b), other.index == moved.index ? value : other.read (atZero))
                << parameterTable()[static_cast<size_t> (other.index)].id;
    }
}
