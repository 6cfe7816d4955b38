/*
 * Checks that processor state survives being saved to a blob and restored, and that damaged or
 * foreign blobs cannot leave it half changed. Tests build input by saving a processor or by
 * wrapping hand-written XML, pass it to restore, then read parameters, ui fields and engine phases
 * back. The stateGeneration counter is the signal of acceptance: it rises by one on an accepted
 * restore and stays put on a refused one, so it has to be read before restore is called. Comparing
 * whole saved blobs then shows that a refusal changed nothing.
 */
#include "StateTestSupport.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <random>

using namespace statetest;

TEST (HostState, BlobFormat)
{
    OrvaneAudioProcessor p;
    const auto blob = save (p);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    // The frame is 4 bytes of magic, a 4-byte little-endian length, the text and one zero byte, 9
    // bytes beyond the text. The assertion stops the test here because the reads and the size - 9
    // below need at least that much.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = xmlOf (blob);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ (text.rfind ("<?xml", 0), 0u);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.c_str()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_EQ (xml->getIntAttribute ("mxDstSchema"), 1);
    // The default of -1 tells a missing attribute from a stored 0.
    EXPECT_EQ (xml->getDoubleAttribute ("lfoPhase", -1.0), 0.0);

    const auto slots = juce::StringArray::fromTokens (xml->getStringAttribute ("mxLfoPhases"), " ", "");
    ASSERT_EQ (slots.size(), 20);

    for (const auto& t : slots)
        EXPECT_EQ (t, "0.00000000");

    EXPECT_EQ (xml->getStringAttribute ("fsOscPhases"), "0.00000000 0.00000000");

    // a fresh instance has chosen no theme and no scale
    for (const auto* ui : { "uiTheme", "uiSpectro", "uiSpectroSwap", "uiScalePct" })
        EXPECT_FALSE (xml->hasAttribute (ui)) << ui;

    EXPECT_EQ (xml->getNumChildElements(), 162);
}

TEST (HostState, SaveRestoreSaveIsIdentical)
{
    OrvaneAudioProcessor a;
    set (a, "center", 2345.0f);
    set (a, "notches", 30.0f);
    set (a, "mxS7Dst", 13.0f);
    set (a, "fsPhase", -33.3f);
    a.uiTheme = 4;
    a.uiSpectro = 2;
    a.uiSpectroSwap = 1;
    a.uiScalePct = 150;
    a.engineShared.lfoPhase = 0.123456789;
    // Index 19 is the last of the 20 slots, so a loop that stops short shows up in the comparison
    // of the two blobs. 0.5 and 0.75 fit the eight decimals these phases are written with, so they
    // return unchanged.
    a.engineShared.mxLfoPhases[19] = 0.5;
    a.engineShared.fsOscPhases[1] = 0.75;
    a.parameters.state.setProperty ("presetName", "Glass", nullptr);
    const auto first = save (a);

    OrvaneAudioProcessor b;
    const int generation = b.stateGeneration;
    restore (b, first);
    EXPECT_EQ (b.stateGeneration, generation + 1);
    EXPECT_TRUE (b.stateRestored.load());
    EXPECT_NEAR (value (b, "center"), 2345.0f, 0.01f);
    EXPECT_EQ (value (b, "notches"), 30.0f);
    EXPECT_EQ (b.uiTheme, 4);
    EXPECT_EQ (b.uiSpectro, 2);
    EXPECT_EQ (b.uiSpectroSwap, 1);
    EXPECT_EQ (b.uiScalePct, 150);
    EXPECT_FALSE (b.parameters.state.hasProperty ("uiScalePct"));   // taken out of the tree
    EXPECT_EQ (b.presetManager.currentPresetName(), "Glass");
    EXPECT_NEAR (b.engineShared.lfoPhase.load(), 0.123456789, 1e-12);

    // Equality is byte for byte, so attribute order and number formatting must also be stable
    // across a restore.
    const auto second = save (b);
    EXPECT_EQ (first, second);
}

TEST (HostState, BlobsThatAreNotOursChangeNothing)
{
    OrvaneAudioProcessor p;
    set (p, "spread", 12.3f);
    p.uiTheme = 3;
    p.engineShared.lfoPhase = 0.4;
    const auto good = xmlOf (save (p));
    const auto before = save (p);
    const int generation = p.stateGeneration;

    // Seven written bytes plus the literal's own terminator make 8: a good magic and a length of 5
    // with no text after it, one byte under the smallest frame.
    juce::MemoryBlock tiny ("VC2!\x05\0\0", 8);
    std::string badUtf8 = good;
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte sequence that the following
    // text does not complete.
    badUtf8.insert (60, "\xff\xfe\xc3");

    struct Case { const char* what; juce::MemoryBlock blob; };

    // The cases share one processor, which works only because each must leave it as it was; after
    // one failure, later cases may fail too.
    for (const auto& c : std::initializer_list<Case> {
             { "empty", {} },
             { "shorter than 9 bytes", tiny },
             { "another magic", wrap (good, 0x12345678) },
             { "length 0", wrap (good, 0x21324356, 0) },
             { "negative length", wrap (good, 0x21324356, -5) },
             { "a foreign root", wrap ("<?xml version=\"1.0\"?><Other a=\"1\"/>") },
             { "malformed xml", wrap ("<?xml version=\"1.0\"?><Parameters spread=\"1\"><PARAM") },
             { "truncated", wrap (good.substr (0, good.size() / 2)) },
             { "not xml", wrap ("just some text") },
             { "invalid utf-8", wrap (badUtf8) } })
    {
        SCOPED_TRACE (c.what);
        restore (p, c.blob);
        EXPECT_EQ (p.stateGeneration, generation);
        EXPECT_EQ (save (p), before);
        EXPECT_EQ (p.uiTheme, 3);
    }
}

TEST (HostState, LengthBeyondTheDataUsesTheBytesPresent)
{
    OrvaneAudioProcessor a;
    set (a, "spread", 77.7f);
    const auto xml = xmlOf (save (a));

    OrvaneAudioProcessor b;
    // The header claims 1 << 30 bytes, about a gigabyte, while the text is intact, so the length
    // has to be limited to what the blob holds.
    restore (b, wrap (xml, 0x21324356, 1 << 30));
    EXPECT_NEAR (value (b, "spread"), 77.7f, 1e-4f);
}

TEST (HostState, MissingChildrenKeepTheirValuesAndBadValuesAreClamped)
{
    OrvaneAudioProcessor p;
    set (p, "notches", 20.0f);
    set (p, "fbGlobal", 40.0f);

    // The out-of-range values end at the nearest limit: 99999 becomes 18500, 7 becomes 2 and -1e30
    // becomes -10. An unknown id must not spoil the rest.
    restore (p, wrap ("<?xml version=\"1.0\"?><Parameters>"
                      "<PARAM id=\"center\" value=\"99999\"/>"
                      "<PARAM id=\"spread\" value=\"lots\"/>"
                      "<PARAM id=\"chainMode\" value=\"7\"/>"
                      "<PARAM id=\"delay\" value=\"-1e30\"/>"
                      "<PARAM id=\"formula\" value=\"12.5\"/><PARAM id=\"formula\" value=\"80\"/>"
                      "<PARAM id=\"nonsense\" value=\"3\"/>"
                      "</Parameters>"));

    EXPECT_EQ (value (p, "notches"), 20.0f);     // absent: unchanged
    EXPECT_EQ (value (p, "fbGlobal"), 40.0f);
    EXPECT_NEAR (value (p, "center"), 18500.0f, 0.5f);
    EXPECT_EQ (value (p, "spread"), 0.0f);       // not a number reads as 0
    EXPECT_EQ (value (p, "chainMode"), 2.0f);
    EXPECT_EQ (value (p, "delay"), -10.0f);
    const float formula = value (p, "formula");
    // Which of two entries with the same id wins is left open; the result must be one of them, not
    // a mixture.
    EXPECT_TRUE (formula == 12.5f || formula == 80.0f);
    EXPECT_EQ (static_cast<int> (p.parameters.state.getProperty ("mxDstSchema")), 1);   // migrated
}

TEST (HostState, PhaseTexts)
{
    struct Case { const char* what; const char* slots; const char* shifter; double lfo; double slot0, slot2, slot3, left, right; };

    // Phases wrap into one cycle: 1.25 gives 0.25, -0.25 gives 0.75 and 7 gives 0. An unreadable
    // or non-finite token counts as 0 but keeps its place, so the 0.5 after "junk inf nan" still
    // lands in slot 3.
    for (const auto& c : std::initializer_list<Case> {
             { "three tokens", "0.1 0.2 0.3", "0.5", 0.25, 0.1, 0.3, 0.0, 0.5, 0.0 },
             { "wrapped", "1.25 -0.25 7", "-0.25 1.25", -0.25, 0.25, 0.0, 0.0, 0.75, 0.25 },
             { "not numbers", "junk inf nan 0.5", "x y", std::numeric_limits<double>::infinity(), 0.0, 0.0, 0.5, 0.0, 0.0 } })
    {
        SCOPED_TRACE (c.what);
        OrvaneAudioProcessor p;

        // Filling the slots with 0.9 first proves that a later 0 was written by the restore and is
        // not a leftover.
        for (auto& ph : p.engineShared.mxLfoPhases)
            ph = 0.9;

        std::string many;

        for (int i = 0; i < 25; ++i)
            many += " 0.125";

        const auto xml = std::string ("<?xml version=\"1.0\"?><Parameters lfoPhase=\"") + std::to_string (c.lfo)
                         + "\" mxLfoPhases=\"" + c.slots + "\" fsOscPhases=\"" + c.shifter + "\"/>";
        restore (p, wrap (xml));

        const auto& s = p.engineShared;
        EXPECT_NEAR (s.lfoPhase.load(), std::isfinite (c.lfo) ? c.lfo - std::floor (c.lfo) : 0.0, 1e-9);
        EXPECT_NEAR (s.mxLfoPhases[0].load(), c.slot0, 1e-9);
        EXPECT_NEAR (s.mxLfoPhases[2].load(), c.slot2, 1e-9);
        EXPECT_NEAR (s.mxLfoPhases[3].load(), c.slot3, 1e-9);
        EXPECT_EQ (s.mxLfoPhases[19].load(), 0.0);   // no token: 0
        EXPECT_NEAR (s.fsOscPhases[0].load(), c.left, 1e-9);
        EXPECT_NEAR (s.fsOscPhases[1].load(), c.right, 1e-9);

        // tokens beyond 20 are ignored
        restore (p, wrap ("<?xml version=\"1.0\"?><Parameters mxLfoPhases=\"" + many + "\"/>"));
        // s refers to the live engine state, so it shows the second restore. 0.125 is exact in
        // binary, which allows plain equality.
        EXPECT_EQ (s.mxLfoPhases[19].load(), 0.125);
    }
}

// uiTheme governs the group: without it the other two attributes are ignored even when present,
// and with it alone they drop to 0 instead of keeping 5 and 1.
TEST (HostState, ThemeFieldsOnlyWithUiTheme)
{
    OrvaneAudioProcessor p;
    p.uiTheme = 2;
    p.uiSpectro = 5;
    p.uiSpectroSwap = 1;

    restore (p, wrap ("<?xml version=\"1.0\"?><Parameters uiSpectro=\"3\" uiSpectroSwap=\"0\"/>"));
    EXPECT_EQ (p.uiTheme, 2);
    EXPECT_EQ (p.uiSpectro, 5);
    EXPECT_EQ (p.uiSpectroSwap, 1);

    restore (p, wrap ("<?xml version=\"1.0\"?><Parameters uiTheme=\"7\"/>"));
    EXPECT_EQ (p.uiTheme, 7);
    EXPECT_EQ (p.uiSpectro, 0);
    EXPECT_EQ (p.uiSpectroSwap, 0);
}

// Mutated copies of a valid blob: each is either ignored as a whole or applied with every
// value inside its range; nothing crashes and nothing is half-applied.
TEST (HostState, MutatedBlobsAreIgnoredOrAppliedWhole)
{
    OrvaneAudioProcessor source;
    set (source, "center", 777.0f);
    set (source, "mxS3Amt", -42.0f);
    source.uiTheme = 1;
    const auto valid = save (source);
    const auto& table = orvane::parameterTable();

    // The fixed seed repeats the same mutations on each run, so a reported round number can be
    // reproduced.
    std::mt19937 rng (20261220);
    // One processor serves all rounds, so an accepted mutation becomes the starting state of the
    // next.
    OrvaneAudioProcessor p;

    for (int round = 0; round < 400; ++round)
    {
        juce::MemoryBlock blob (valid);
        // This pointer is used only by the overwriting branch; the other three resize the block,
        // which may move its data.
        auto* bytes = static_cast<juce::uint8*> (blob.getData());
        const int kind = round % 4;
        std::uniform_int_distribution<size_t> at (0, blob.getSize() - 1);

        // The four kinds take turns, 100 rounds each: overwrite 1 to 7 bytes, cut the end off,
        // insert markup characters with a control byte and a stray UTF-8 continuation byte, or
        // remove a section.
        if (kind == 0)
            for (int k = 0; k < 1 + round % 7; ++k)
                bytes[at (rng)] = static_cast<juce::uint8> (rng());
        else if (kind == 1)
            blob.setSize (at (rng));
        else if (kind == 2)
            blob.insert ("\"<>/=&;\x01\x80", 9, at (rng));
        else
            blob.removeSection (at (rng), static_cast<size_t> (1 + round % 40));

        const auto before = save (p);
        const int generation = p.stateGeneration;
        restore (p, blob);

        if (p.stateGeneration == generation)
        {
            ASSERT_EQ (save (p), before) << "round " << round;
            continue;
        }

        for (size_t i = 0; i < table.size(); ++i)
        {
            const float v = value (p, table[i].id.c_str());
            ASSERT_TRUE (std::isfinite (v)) << table[i].id;
            ASSERT_GE (v, table[i].range.start) << table[i].id << " round " << round;
            ASSERT_LE (v, table[i].range.end) << table[i].id << " round " << round;
        }

        // The upper bound is inclusive: wrapping a tiny negative phase as x - floor(x) can round
        // to exactly 1.0.
        for (const auto& ph : p.engineShared.mxLfoPhases)
            ASSERT_TRUE (ph.load() >= 0.0 && ph.load() <= 1.0);
    }
}

TEST (HostState, FixtureCorpus)
{
    const auto folder = juce::File (ORVANE_FIXTURES_DIR).getChildFile ("state");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.bin");
    // Without a minimum count, a missing or empty folder would pass by running the loop zero
    // times.
    ASSERT_GE (files.size(), 6);

    for (const auto& f : files)
    {
        SCOPED_TRACE (f.getFileName().toStdString());
        OrvaneAudioProcessor p;
        const auto before = save (p);
        juce::MemoryBlock blob;
        ASSERT_TRUE (f.loadFileAsData (blob));
        restore (p, blob);

        // A new processor for each file starts at generation 0, so 1 means this blob was taken.
        // The file name carries the expected outcome: a new fixture that should load needs the
        // "accepted-" prefix, and any other name means refusal.
        const bool accepted = p.stateGeneration == 1;
        EXPECT_EQ (accepted, f.getFileName().startsWith ("accepted-"));

        if (! accepted)
        {
            EXPECT_EQ (save (p), before);
        }
    }
}
