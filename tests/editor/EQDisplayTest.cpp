// The display driven tick by tick with signals in the analysis ring or audio through the
// processor, checked by the pixels of its pictures.
#include "editor/DisplayRig.h"
#include "editor/SnapshotSupport.h"
#include "SyntheticMouse.h"

#include "display/DisplayGeometry.h"
#include "display/ResponseCurve.h"
#include "display/SpectrumAnalyser.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "realtime/AllocationCounter.h"

#include <gtest/gtest.h>

#include <complex>

using namespace display_rig;
namespace geometry = orvane::display;

namespace
{
const juce::Colour spectrogramFloor { 7, 10, 13 };
// At the slowest scroll of 2 rows a tick, the 89 ticks that follow the imprint on the 61st tick
// move the picture 178 rows, more than the default height of 156, so a test may pick any scroll
// speed and still start from a clean picture.
constexpr int pastTheSplash = 150;   // ticks after which the splash's imprint has scrolled away

// Left and right intensities of a spectrogram pixel: its green and blue channels are
// floor + accentA * L + accentB * R, two equations in the two levels.
std::pair<float, float> levelsOf (juce::Colour c)
{
    // Red is ignored, since two unknowns need only two channels. Results are not clamped: a pixel
    // darker than the floor gives a negative level, and a channel saturated at 255 no longer obeys
    // the equations.
    const auto& p = orvane::palette();
    const float g = static_cast<float> (c.getGreen() - spectrogramFloor.getGreen());
    const float b = static_cast<float> (c.getBlue() - spectrogramFloor.getBlue());
    const float ag = p.accentA.getGreen(), ab = p.accentA.getBlue(), bg = p.accentB.getGreen(), bb = p.accentB.getBlue();
    // Cramer's rule. The determinant is zero when both accents have the same ratio of green to
    // blue, so a palette used here must keep the two apart in that ratio.
    const float det = ag * bb - bg * ab;
    return { (g * bb - bg * b) / det, (ag * b - ab * g) / det };
}

bool isFloor (juce::Colour c) { return snapshot::channelDistance (c, spectrogramFloor) <= 2; }

// Pixels of a region that stand out from the spectrogram's floor.
int litPixels (const juce::Image& image, juce::Rectangle<int> area, int threshold = 40)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (snapshot::channelDistance (image.getPixelAt (x, y), spectrogramFloor) > threshold)
                ++count;

    return count;
}

// Leftmost and rightmost columns of a band of rows with bright ink in them.
juce::Range<int> inkColumns (const juce::Image& image, int top, int bottom)
{
    // Both start outside the image, so the first inked pixel replaces them. Without ink the range
    // below becomes (width, 0), which juce::Range turns into an empty range at width.
    int first = image.getWidth(), last = -1;

    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (snapshot::channelDistance (image.getPixelAt (x, y), spectrogramFloor) > 80)
            {
                first = juce::jmin (first, x);
                last = juce::jmax (last, x);
            }

    // The end is exclusive: ink in columns 10 to 19 gives a length of 10.
    return { first, last + 1 };
}

// A test passes the same press point for every event of one gesture, so the drag distance is at
// minus downAt. The left button stays in the modifiers for the release too, because JUCE reports
// the button that was let go.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt, bool dragged)
{
    return orvane::syntheticMouseEvent (c, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), downAt,
                                        juce::Time::getCurrentTime(), 1, dragged);
}

// One instance can listen to several parameters, and the counters are then sums over all of them.
// It has to be removed from each parameter before it goes out of scope.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0, ended = 0;
};

// |1 + H| / 2 in dB, floored at -18, straight from the snapshot's transfer functions.
double notchMixDb (const orvane::ResponseSnapshot& s, double hz, double sr)
{
    // This is z to the power -1 on the unit circle at the given frequency. Each section's
    // numerator is its denominator with the coefficients reversed, so it is an allpass that turns
    // phase and leaves the magnitude at 1. Notches appear only once its output is mixed with the
    // dry signal, where H nears -1.
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * hz / sr);
    std::complex<double> h (1.0, 0.0);

    for (int i = 0; i < juce::jmin (s.sections(), orvane::maxSections); ++i)
    {
        const double b0 = s.sectionB0 (i), b1 = s.sectionB1 (i);
        h *= (b0 + b1 * z1 + z1 * z1) / (1.0 + b1 * z1 + b0 * z1 * z1);
    }

    // The inner limit keeps log10 away from zero: H = -1 gives 1.0e-5, which is -100 dB, and the
    // outer limit lifts that to -18. H = 1 gives 0 dB, and a quarter turn gives about -3 dB.
    return juce::jmax (20.0 * std::log10 (juce::jmax (std::abs (1.0 + h) / 2.0, 1.0e-5)), -18.0);
}

// The curve's height at pixel column c: four sub-positions, weighted 0.4 to their mean and 0.6
// to the deepest, 0 dB on the baseline and -15 dB on the top of the band.
double expectedCurveY (const orvane::ResponseSnapshot& s, int c, int w, double sr, double top, double y0)
{
    // Zero is a valid start for the minimum because an allpass mixed with the dry signal never
    // rises above 0 dB.
    double sum = 0.0, deepest = 0.0;

    for (int k = 0; k < 4; ++k)
    {
        // The four positions are the centres of the pixel's quarters: column 100 is sampled at
        // 99.625, 99.875, 100.125 and 100.375.
        const double d = notchMixDb (s, geometry::frequencyAt (c - 0.5 + (k + 0.5) / 4.0, w), sr);
        sum += d;
        deepest = juce::jmin (deepest, d);
    }

    // Decibels are negative, so the sum moves y up from the baseline. One sub-position at -15 dB
    // with three at 0 gives 0.4 * -3.75 + 0.6 * -15 = -10.5, or 0.7 of the band. All four at the
    // -18 floor give 1.2 bands, which lies above the top.
    return y0 + (0.4 * sum / 4.0 + 0.6 * deepest) / 15.0 * (y0 - top);
}

// All noise signals draw from this one generator and ignore the sample number, so the values a
// test gets depend on what has been drawn before it in the same run.
juce::Random noiseSource (42);
Signal noise (float amplitude)
{
    return [amplitude] (int) { return amplitude * (2.0f * noiseSource.nextFloat() - 1.0f); };
}

// A logarithmic sweep from 30 Hz to 18 kHz and back every 4 s, with its phase carried along.
Signal sweep (float amplitude)
{
    // The phase is summed step by step because the frequency changes with every sample. Copies of
    // the signal share it through the pointer, and each call advances it, so samples must be asked
    // for once each and in order.
    auto phase = std::make_shared<double> (0.0);
    return [amplitude, phase] (int n)
    {
        const double t = std::fmod (n / sampleRate, 4.0);
        // A triangle from 0 to 1 and back: t = 1 and t = 3 both give 0.5, which the next line
        // turns into about 735 Hz.
        const double position = t < 2.0 ? t / 2.0 : 2.0 - t / 2.0;
        const double hz = 30.0 * std::pow (600.0, position);
        *phase += juce::MathConstants<double>::twoPi * hz / sampleRate;
        return amplitude * static_cast<float> (std::sin (*phase));
    };
}
} // namespace

TEST (EQDisplaySpectrum, FullScaleSinePeaksNearFourFifthsAndFourOctavesLowerNearHalf)
{
    Rig rig;
    rig.fillRing (sine (1000.0), sine (62.5));
    rig.ticks (pastTheSplash);
    const auto image = snapshot::of (rig.display);
    snapshot::keep (image, "display-sines");

    constexpr int probeRow = 100;   // below the curve band, above the text line
    float peakLeft = 0.0f, peakRight = 0.0f;
    int atLeft = 0, atRight = 0;

    for (int x = geometry::sideInset; x < width - geometry::sideInset; ++x)
    {
        const auto [l, r] = levelsOf (image.getPixelAt (x, probeRow));

        // The strict comparison keeps the leftmost column of a plateau, which is why the frequency
        // checks below allow a whole bin, 48000 / 4096 or about 11.7 Hz.
        if (l > peakLeft)
            std::tie (peakLeft, atLeft) = std::pair (l, x);

        if (r > peakRight)
            std::tie (peakRight, atRight) = std::pair (r, x);
    }

    // As numbers: 1 - 12 / 60 = 0.8 on the left, and 1 - (12 + 20) / 60 = 0.467 on the right.
    EXPECT_NEAR (peakLeft, 0.8f, 0.03f);    // Hann peak bin N/4: -12 dB over a 60 dB range
    EXPECT_NEAR (peakRight, 0.467f, 0.03f); // and -20 dB more of tilt four octaves down
    // where a column is narrower than a bin the peak is a plateau about a bin wide
    const double binHz = sampleRate / 4096.0;
    EXPECT_NEAR (geometry::frequencyAt (atLeft, width), 1000.0, binHz);
    EXPECT_NEAR (geometry::frequencyAt (atRight, width), 62.5, binHz);
}

TEST (EQDisplaySpectrum, PeakDoesNotDependOnTheAnalysisSizeAndFollowsTheGain)
{
    orvane::AnalysisFeed feed;
    std::vector<float> left (orvane::AnalysisFifo::size), right (orvane::AnalysisFifo::size);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = sine (1000.0) (static_cast<int> (i));
        right[i] = sine (4000.0, 0.25) (static_cast<int> (i));
    }

    feed.fifo.pushRun (left.data(), right.data(), orvane::AnalysisFifo::size);

    struct Case
    {
        int size;
        float gainDb;
        float left, right;
    };

    // A gain of 24 dB is 0.4 of the 60 dB range, so -24 takes 0.8 to 0.4 and 0.767 to 0.367. With
    // +24 both would pass 1 and are expected to stop there.
    for (const auto& c : { Case { 256, 0.0f, 0.8f, 0.767f }, Case { 4096, 0.0f, 0.8f, 0.767f }, Case { 8192, 0.0f, 0.8f, 0.767f },
                           Case { 4096, -24.0f, 0.4f, 0.367f }, Case { 4096, 24.0f, 1.0f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.size) + " points, gain " + juce::String (c.gainDb));
        orvane::SpectrumAnalyser analyser (c.size);
        std::vector<float> levelsLeft (542), levelsRight (542);
        analyser.analyse (feed.fifo, 0, sampleRate, c.gainDb, levelsLeft, levelsRight);
        const auto peakLeft = std::max_element (levelsLeft.begin(), levelsLeft.end());
        const auto peakRight = std::max_element (levelsRight.begin(), levelsRight.end());
        EXPECT_NEAR (*peakLeft, c.left, 0.03f);
        // Relative to full scale: -12 for the window, -12 for the amplitude of 0.25 and +10 of
        // tilt make -14 dB, and 1 - 14 / 60 = 0.767.
        EXPECT_NEAR (*peakRight, c.right, 0.03f);   // 12 dB lower, 10 dB more tilt two octaves up

        // each channel's tone stays in its own channel
        EXPECT_LT (levelsRight[static_cast<size_t> (peakLeft - levelsLeft.begin())], 0.1f);
        // Even at 256 points, where a bin is 187.5 Hz wide, the two tones lie 16 bins apart, so a
        // high level here would come from the other channel and not from the window's spread.
        EXPECT_LT (levelsLeft[static_cast<size_t> (peakRight - levelsRight.begin())], 0.1f);
    }
}

TEST (EQDisplayScroll, AdvancesTwoRowsPerTickAtTheSlowestSpeedAndSixAtTheFastest)
{
    struct Case
    {
        float speed;
        int rowsPerTick;
    };

    for (const auto& c : { Case { 0.0f, 2 }, Case { 1.0f, 6 } })
    {
        SCOPED_TRACE (c.speed);
        Rig rig;
        rig.setParameter ("scrollSpeed", c.speed);
        // Silence before and after a single tick of sine leaves one bright band on an empty
        // picture, so its position and thickness can be read off.
        rig.fillRing (silence(), silence());
        rig.ticks (pastTheSplash);
        rig.fillRing (sine (1000.0), sine (1000.0));
        rig.ticks (1);
        rig.fillRing (silence(), silence());
        // Both speeds cover the same 60 rows, in 30 ticks at 2 rows or in 10 ticks at 6.
        const int later = 60 / c.rowsPerTick;
        rig.ticks (later);

        const auto image = snapshot::of (rig.display);
        const int x = juce::roundToInt (geometry::xOfFrequency (1000.0f, width));
        const int top = geometry::labelStrip + later * c.rowsPerTick;   // the bright tick's first row

        // The row above belongs to the tick after the sine and the row below the band to the tick
        // before it. Both being dark pins the band to exactly rowsPerTick rows.
        EXPECT_TRUE (isFloor (image.getPixelAt (x, top - 1)));
        for (int y = top; y < top + c.rowsPerTick; ++y)
            EXPECT_FALSE (isFloor (image.getPixelAt (x, y))) << "row " << y;
        EXPECT_TRUE (isFloor (image.getPixelAt (x, top + c.rowsPerTick)));
    }
}

TEST (EQDisplayBands, RoundUpToAPowerOfTwoWithinTheLimitsAndSwitchTheSpectrogram)
{
    Rig rig;
    int layoutChanges = 0;
    rig.display.onLayoutChange = [&] { ++layoutChanges; };

    struct Case
    {
        int bands, size;
    };

    for (const auto& c : { Case { 3000, 4096 }, Case { 100, 256 }, Case { 257, 512 }, Case { 8192, 8192 }, Case { 20000, 8192 },
                           Case { 1, 256 } })
    {
        SCOPED_TRACE (c.bands);
        rig.display.setSpectrumBands (c.bands);
        EXPECT_EQ (rig.display.getFftSize(), c.size);
        EXPECT_TRUE (rig.display.isSpectrogramOn());
    }

    // Moving between sizes keeps the layout; only turning the spectrogram on or off reports a
    // change.
    EXPECT_EQ (layoutChanges, 0);
    rig.display.setSpectrumBands (0);
    EXPECT_FALSE (rig.display.isSpectrogramOn());
    rig.display.setSpectrumBands (-3);
    // A negative count means off just as 0 does, and since the spectrogram is already off the
    // callback does not fire again.
    EXPECT_EQ (layoutChanges, 1);
    rig.display.setSpectrumBands (2048);
    EXPECT_TRUE (rig.display.isSpectrogramOn());
    EXPECT_EQ (rig.display.getFftSize(), 2048);
    EXPECT_EQ (layoutChanges, 2);
}

TEST (EQDisplayCurve, WithoutSectionsIsAFlatLineOnTheBaseline)
{
    struct Case
    {
        const char* what;
        int height, bands;
        float baseline;
    };

    for (const auto& c : { Case { "spectrogram on: a quarter of the rows down", 200, 4096, 58.5f },
                           Case { "spectrogram off: a quarter of 142 down", 74, 0, 47.5f } })
    {
        SCOPED_TRACE (c.what);
        Rig rig (width, c.height);
        rig.display.setSpectrumBands (c.bands);
        rig.display.mouseOverArea = true;
        // Long enough to run past the splash, whose imprint falls on the 61st tick.
        rig.ticks (70);
        ASSERT_EQ (rig.processor.analysis().response.sections(), 0);

        const auto image = snapshot::of (rig.display);
        const auto& accent = orvane::palette().T5;
        // A baseline of 58.5 is the centre of pixel row 58, so truncating finds the row the line
        // covers.
        const int onLine = static_cast<int> (c.baseline);

        for (const int x : { 6, 90, 273, 410, 538 })
        {
            SCOPED_TRACE (x);
            EXPECT_TRUE (snapshot::near (image.getPixelAt (x, onLine), accent, 12));
            // Five rows above and below must differ from the line's colour, which shows a thin
            // line and not a filled area.
            EXPECT_GT (snapshot::channelDistance (image.getPixelAt (x, onLine - 5), accent), 40);
            EXPECT_GT (snapshot::channelDistance (image.getPixelAt (x, onLine + 5), accent), 40);
        }
    }
}

TEST (EQDisplayCurve, DepthIsTheNotchMixOfTheSnapshot)
{
    Rig rig;
    rig.prepare();
    rig.setParameter ("notches", 5.0f);
    rig.setParameter ("center", 800.0f);
    rig.process (noise (0.3f), sweep (0.3f), 0, 8 * blockSize);

    // This refers to the processor's live snapshot. No audio runs after this point, so the
    // expected values, the curve and the painted display all work from the same sections.
    const auto& snapshot = rig.processor.analysis().response;
    ASSERT_EQ (snapshot.sections(), 5);

    const auto top = static_cast<float> (geometry::labelStrip);
    const float y0 = geometry::baselineY (height, true);
    orvane::ResponseCurve curve;
    curve.compute (snapshot, sampleRate, width, top, y0);

    int deepestVisible = -1;
    double deepestY = y0;

    for (int c = curve.firstColumn(); c <= curve.lastColumn(); ++c)
    {
        const double expected = expectedCurveY (snapshot, c, width, sampleRate, top, y0);
        ASSERT_NEAR (curve.yAt (c), expected, 0.01) << "column " << c;

        // Curves may rise above the band, as the mix goes down to -18 dB and the top stands for
        // -15. Columns within 3 pixels of the top are skipped so that the probed point lies inside
        // the picture's band.
        if (expected > top + 3.0 && expected < deepestY)
            std::tie (deepestVisible, deepestY) = std::pair (c, expected);
    }

    // Without this a flat curve would satisfy the pixel check further down.
    ASSERT_LT (deepestY, y0 - 10.0) << "the snapshot shows no notch";

    rig.display.mouseOverArea = true;
    rig.ticks (70);
    const auto image = snapshot::of (rig.display);
    snapshot::keep (image, "display-notches");
    EXPECT_TRUE (snapshot::near (image.getPixelAt (deepestVisible, static_cast<int> (deepestY)), orvane::palette().T5, 12));
}

TEST (EQDisplayText, VersionLineThenThePresetNameOrUnsaved)
{
    struct Case
    {
        const char* presetName;
        int ticks;
        const char* shown;
    };

    for (const auto& c : { Case { "", 10, "Orvane v0.9.92" }, Case { "", 260, "(unsaved)" }, Case { "Deep Sweep", 260, "Deep Sweep" } })
    {
        SCOPED_TRACE (c.shown);
        Rig rig;
        rig.processor.presetManager.setCurrentPresetName (c.presetName);
        rig.ticks (c.ticks);
        const auto image = snapshot::of (rig.display);
        snapshot::keep (image, juce::String ("display-text-") + juce::String (c.ticks));

        juce::GlyphArrangement glyphs;
        // The expected width comes from laying out the same text in the font the display should
        // use; -1 takes in all the glyphs.
        glyphs.addLineOfText (orvane::uiFont (15.0f, orvane::FontWeight::bold).withHorizontalScale (1.3f), c.shown, 0.0f, 0.0f);
        const float inkWidth = glyphs.getBoundingBox (0, -1, true).getWidth();

        // Rows 135 to 152, just under the area the splash test probes, so the wordmarks still
        // forming at tick 10 stay out of the measurement.
        const auto ink = inkColumns (image, height - 21, height - 3);
        EXPECT_NEAR (ink.getLength(), inkWidth, 3.0f);
        EXPECT_NEAR (ink.getStart() + ink.getLength() / 2.0f, width / 2.0f, 3.0f);
    }
}

TEST (EQDisplayDrag, RightRaisesTheGainAndDownSpeedsTheScrollInOneGestureWithAReadout)
{
    Rig rig;
    GestureCount gestures;
    auto* gain = rig.processor.parameters.getParameter ("spectroGain");
    auto* speed = rig.processor.parameters.getParameter ("scrollSpeed");
    gain->addListener (&gestures);
    speed->addListener (&gestures);
    rig.ticks (pastTheSplash);

    const juce::Point<float> from (100.0f, 80.0f);
    // The pointer ends at (236.5, 158), two pixels below the display, as a real drag may leave the
    // component it started in.
    const auto to = from + juce::Point<float> (width / 4.0f, height / 2.0f);
    rig.display.mouseDown (mouseAt (rig.display, from, from, false));
    rig.display.mouseDrag (mouseAt (rig.display, to, from, true));
    // One gesture for each parameter, since both share the listener.
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_NEAR (gain->getValue(), 0.75f, 0.006f);
    EXPECT_NEAR (speed->getValue(), 1.0f, 0.006f);

    const auto readout = juce::Rectangle<int> (width - 168, 14, 160, 15);
    // Takes a fresh picture on every call, so each check sees the state after the latest ticks.
    const auto lit = [&] (juce::Rectangle<int> area) { return litPixels (snapshot::of (rig.display), area, 120); };
    rig.ticks (30);   // held while the button is down
    EXPECT_GT (lit (readout.withWidth (60)), 20);          // "GAIN +12.0 dB" on the left
    EXPECT_GT (lit (readout.withTrimmedLeft (100)), 20);   // "SPEED 6.0x" on the right
    snapshot::keep (snapshot::of (rig.display), "display-readout");

    rig.display.mouseUp (mouseAt (rig.display, to, from, true));
    EXPECT_EQ (gestures.ended, 2);
    // The readout has to outlast the release by 12 ticks, about 0.4 s, and be gone after 42, about
    // 1.4 s.
    rig.ticks (12);
    EXPECT_GT (lit (readout), 20);
    rig.ticks (30);
    EXPECT_EQ (lit (readout), 0);

    // The listener is declared after the rig and so is destroyed before the parameters that point
    // to it.
    gain->removeListener (&gestures);
    speed->removeListener (&gestures);
}

TEST (EQDisplaySplash, WordmarksMaterialiseThenScrollAwayAndReturnWhenShownAgain)
{
    Rig rig;
    rig.fillRing (silence(), silence());
    const auto probe = juce::Rectangle<int> (geometry::sideInset, 64, width - 4, 68);   // below the curve, above the text
    const auto lit = [&] { return litPixels (snapshot::of (rig.display), probe); };

    rig.ticks (2);
    const int early = lit();
    rig.ticks (43);
    snapshot::keep (snapshot::of (rig.display), "display-splash");
    snapshot::keep (snapshot::of (rig.display, 2.0f), "display-splash-x2");
    const int full = lit();
    EXPECT_GT (full, 1000);
    EXPECT_LT (early, full / 4);   // it materialises rather than appearing at once

    rig.ticks (16);   // the 61st tick: imprinted into the picture at a fraction of its strength
    snapshot::keep (snapshot::of (rig.display), "display-imprint");
    EXPECT_GT (lit(), full / 4);
    // The 160 rows are 4 per tick at the default speed, more than twice the probe's 68.
    rig.ticks (40);   // 160 rows later it is gone
    EXPECT_EQ (lit(), 0);

    // A tick with false stands for the display being hidden. The ticks after it start the splash
    // afresh, and 45 of them reach the same stage as the first time.
    rig.display.step (false);
    rig.ticks (45);
    EXPECT_GT (lit(), 1000);
}

TEST (EQDisplayTick, AllocatesNothingOnceRunning)
{
    Rig rig;
    rig.fillRing (noise (0.5f), sine (440.0));

    for (const int bands : { 4096, 8192 })
    {
        SCOPED_TRACE (bands);
        rig.display.setSpectrumBands (bands);
        rig.ticks (70);
        // Counting starts only now, because changing the size and the first ticks, splash
        // included, may allocate.
        const AllocationCounter counter;
        rig.ticks (20);
        EXPECT_EQ (counter.count(), 0);
    }
}

TEST (EQDisplayPictures, NoiseAndASweepThroughTheProcessorAtBothScales)
{
    Rig rig;
    rig.prepare();
    rig.setParameter ("notches", 8.0f);
    rig.display.mouseOverArea = true;
    const auto left = noise (0.25f);
    const auto right = sweep (0.5f);

    for (int tick = 0; tick < 140; ++tick)
    {
        // Each tick continues where the last one stopped, in three blocks of 528. The 140 ticks
        // make 4.62 s, so the sweep runs through its whole 4 s cycle.
        rig.process (left, right, tick * samplesPerTick, samplesPerTick);
        rig.display.step (true);
    }

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = snapshot::of (rig.display, scale);
        snapshot::keep (image, "display-audio-x" + juce::String (static_cast<int> (scale)));

        // The noise on the left lights the tilted top octaves in the first accent (between the
        // notches); the sweep on the right crosses the row as a trace of the second.
        int leftLit = 0, rightLit = 0, probes = 0;

        // Every second column is probed, and probes counts them in the loop header. Half is enough
        // below because the notches darken some of the columns.
        for (int x = juce::roundToInt (geometry::xOfFrequency (2000.0f, width)); x < width - 4; x += 2, ++probes)
            leftLit += levelsOf (snapshot::pixel (image, x, 100, scale)).first > 0.2f ? 1 : 0;

        for (int x = 4; x < width - 4; ++x)
            rightLit += levelsOf (snapshot::pixel (image, x, 100, scale)).second > 0.3f ? 1 : 0;

        EXPECT_GT (leftLit, probes / 2);
        // A single column suffices, as the sweep holds one frequency at a time and leaves only a
        // narrow trace in a row.
        EXPECT_GT (rightLit, 0);
    }
}

TEST (EQDisplayRobustness, TinySizesTickAndPaintWithoutFault)
{
    Rig rig;
    rig.fillRing (noise (0.5f), sine (440.0));

    for (const auto& [w, h] : { std::pair { 0, 0 }, std::pair { 3, 3 }, std::pair { 5, 15 }, std::pair { 40, 20 }, std::pair { 546, 15 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        rig.display.setSize (w, h);
        rig.ticks (65);   // through a whole splash

        // An empty component has no picture to take; for 0 x 0 the ticks alone are the test.
        if (w > 0 && h > 0)
        {
            // the panel is painted, with its rounded corners left clear where there is room
            const auto image = snapshot::of (rig.display);
            EXPECT_GT (image.getPixelAt (w / 2, h / 2).getAlpha(), 200);

            // Two corners of radius 8 need 16 pixels, so among these sizes only 40 x 20 gets the
            // corner check.
            if (juce::jmin (w, h) >= 16)   // room for the corner of 8
            {
                EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128);
            }
        }
    }
}
