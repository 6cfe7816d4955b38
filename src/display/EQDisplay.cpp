/*
 * A timer tick while the panel is on screen scrolls new rows into the spectrogram ring, advances
 * the splash, moves the fades one step and asks for a repaint; paint() then draws from that state
 * and recomputes only the response curve. A drag writes the two parameters, and their attachment
 * callbacks set gainDb and scrollRows, which the next tick and the readout use. The ring must have
 * its size before the splash is added to it, and the palette is synced before colours are read for
 * new rows or for painting.
 */
#include "display/EQDisplay.h"

#include "display/DisplayGeometry.h"
#include "look/Fonts.h"
#include "look/Palette.h"
#include "processor/OrvaneAudioProcessor.h"

#include <cmath>

namespace
{
using namespace orvane;
using namespace orvane::display;

constexpr double fallbackSampleRate = 48000.0;
// Decibels are 48 * v - 24, so a parameter value of 0.5 is 0 dB. mouseDrag() applies the inverse
// with the same constants.
constexpr float gainRangeDb = 48.0f, gainLowestDb = -24.0f;     // spectroGain 0..1
// Rows per tick are 4 * v + 2: a value of 0.5 gives 4 rows, about 120 rows a second at 33 ms a
// tick.
constexpr float speedRangeRows = 4.0f, speedSlowestRows = 2.0f; // scrollSpeed 0..1, rows per tick

// Editor-style easing of the curve's glow: 16 % of the way per tick, snapped when close.
constexpr float hoverIdle = 0.25f, hoverEase = 0.16f, hoverSnap = 0.004f, hoverDeadband = 0.001f;
// From full opacity the readout takes 24 ticks, about 0.8 s, to fall below the floor and be
// cleared.
constexpr float overlayDecay = 0.82f, overlayFloor = 0.01f;
constexpr int overlayHoldTicks = 12;
constexpr float hintStep = 0.25f, ackDecay = 0.85f, ackFloor = 0.02f;
constexpr float versionFadeStep = 1.0f / 15.0f;
// The preset name rises over about 3.5 s but gives way to a background hint within four ticks.
constexpr float presetFadeStep = 1.0f / 105.0f, presetDropStep = 0.25f;
constexpr float visibleAlpha = 0.001f;

constexpr float panelCorner = 8.0f, clipInset = 1.5f, clipCorner = 7.0f, outlineWidth = 1.5f;
constexpr float gridBarWidth = 2.0f, gridTopAlpha = 0.55f;
constexpr float gridHz[] { 30, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000, 10000 };

struct AxisLabel
{
    const char* text;
    float hz;
};
constexpr AxisLabel axisLabels[] { { "100", 100.0f }, { "1k", 1000.0f }, { "10k", 10000.0f } };
constexpr float labelWidth = 32.0f, labelHeight = 15.0f, labelFontHeight = 11.0f;

constexpr float curveWidth = 2.4f;
constexpr float wideGlowAlpha = 0.85f, narrowGlowAlpha = 0.45f;
constexpr int wideGlowRadius = 9, narrowGlowRadius = 4;
constexpr float minimumPixelScale = 0.25f;
constexpr float fillBottomAlpha = 0.3f, fillTopAlpha = 0.02f;
constexpr int glowMargin = 14;   // below the baseline, room for the widest glow

constexpr float textLineHeight = 18.0f, textLineFromBottom = 21.0f;
constexpr float textFontHeight = 15.0f, textHorizontalScale = 1.3f;
constexpr float shadowShare = 0.6f;   // every text's shadow: black at 0.6 of its alpha (153 of 255)
constexpr float textLineShare = 0.78f;
constexpr float readoutFontHeight = 12.0f, readoutWidth = 160.0f, readoutHeight = 15.0f;
constexpr float readoutFromRight = 168.0f, readoutTop = 14.0f;

const juce::String versionLine = juce::String ("Orvane v") + JucePlugin_VersionString;
const juce::String unsavedName = "(unsaved)";

// The id must name a registered parameter; the assertion checks this in debug builds only, and the
// reference is formed either way.
juce::RangedAudioParameter& parameterOf (OrvaneAudioProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}

// A text over its shadow one unit down and right: the shadow in black at 0.6 of `alpha`, the
// text in its colour at `share` of it.
void drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification,
                       juce::Colour colour, float alpha, float share = 1.0f)
{
    // The shadow goes first so the text lies over it. With alpha 0.5 and share 0.78 the shadow is
    // drawn at 0.3 and the text at 0.39.
    g.setColour (Palette::black.withAlpha (shadowShare * alpha));
    g.drawText (text, box.translated (1.0f, 1.0f), justification, false);
    g.setColour (colour.withAlpha (share * alpha));
    g.drawText (text, box, justification, false);
}
} // namespace

EQDisplay::EQDisplay (OrvaneAudioProcessor& p)
    : processor (p),
      gainParameter (parameterOf (p, "spectroGain")),
      speedParameter (parameterOf (p, "scrollSpeed")),
      gainAttachment (gainParameter, [this] (float v) { gainDb = gainRangeDb * v + gainLowestDb; }),
      speedAttachment (speedParameter, [this] (float v) { scrollRows = speedRangeRows * v + speedSlowestRows; })
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    // Sent from the body because the callbacks write gainDb and scrollRows, which are declared
    // after the attachments: their default initialisers have run by now and cannot overwrite the
    // parameter values.
    gainAttachment.sendInitialUpdate();
    speedAttachment.sendInitialUpdate();
    startTimer (tickIntervalMs);
}

EQDisplay::~EQDisplay() { stopTimer(); }

void EQDisplay::setSpectrumBands (int bands)
{
    if (bands <= 0)
    {
        // The old state is kept so that switching off twice notifies the editor only once.
        const bool wasOn = spectrogramOn;
        spectrogramOn = false;
        ring.release();
        repaint();

        if (wasOn && onLayoutChange)
            onLayoutChange();

        return;
    }

    const int size = SpectrumAnalyser::sizeFor (bands);

    // Asking for the size already in use leaves the analyser and the scrolled history untouched.
    if (spectrogramOn && size == analyser.size())
        return;

    const bool wasOff = ! spectrogramOn;
    spectrogramOn = true;

    // The flag is already set, so a listener that lays out again sees the new state. The analyser
    // is resized only afterwards, so getFftSize() still gives the previous size during this call.
    if (wasOff && onLayoutChange)
        onLayoutChange();

    analyser.setSize (size);
}

void EQDisplay::setShowHints (bool shouldShow) noexcept
{
    showHints = shouldShow;

    // Clearing the opacity here makes the hint vanish at once instead of fading over the next
    // ticks in animate().
    if (! shouldShow)
    {
        hintVisible = false;
        hintText.clear();
        hintAlpha = 0.0f;
    }
}

void EQDisplay::timerCallback() { step (isShowing()); }

void EQDisplay::step (bool onScreen)
{
    if (! onScreen)
    {
        // Nothing advances while the panel is hidden, so the fades freeze where they are. Clearing
        // the flag makes the splash start again the next time the panel appears.
        wasShowing = false;
        return;
    }

    if (! wasShowing)
    {
        wasShowing = true;
        splash.start (juce::Random::getSystemRandom());
    }

    // The insets can leave no plot at all: a panel 4 wide or 14 high gives zero columns or rows,
    // and a negative count would become a huge vector size below.
    if (spectrogramOn && spectrogramColumns (getWidth()) > 0 && spectrogramRows (getHeight()) > 0)
        scrollSpectrogram();

    if (splash.advance())
        finishSplash();

    animate();
    repaint();
}

void EQDisplay::scrollSpectrogram()
{
    const int columns = spectrogramColumns (getWidth());
    const int rows = spectrogramRows (getHeight());
    // A change of size replaces the ring with a blank picture, so the history starts again. The
    // level vectors follow the same width because pushRows() reads one level per column.
    ring.ensureSize (columns, rows);
    levelsLeft.resize (static_cast<size_t> (columns));
    levelsRight.resize (static_cast<size_t> (columns));

    const auto& fifo = processor.analysis().fifo;
    const double sr = sampleRate();
    const int writeIndex = fifo.nextWriteIndex();
    analyser.analyse (fifo, writeIndex, sr, gainDb, levelsLeft, levelsRight);

    // The fraction of a row is carried to the next tick, so uneven speeds hold on average: at 2.5
    // rows a tick the ring moves by 2, then 3, then 2. The limit to the picture's height drops the
    // excess on a very low panel.
    scrollCarry += scrollRows;
    const float whole = std::floor (scrollCarry);
    scrollCarry -= whole;
    const int n = juce::jlimit (0, rows, static_cast<int> (whole));

    if (n > 0)
    {
        // This runs outside paint(), so the palette is synced here too. Rows are stored as
        // finished colours: a later theme change affects new rows and leaves the old ones as they
        // were.
        syncPalette();
        const auto& p = palette();
        ring.pushRows (n, levelsLeft, levelsRight, p.accentA, p.accentB);
    }
}

// Adds the wordmark to the ring's own pixels, after which it scrolls down and away with the rows
// around it. Without a ring, as when the spectrogram is off, there is nothing to add it to.
void EQDisplay::finishSplash()
{
    if (! ring.isValid())
        return;

    const auto& p = palette();
    const auto& texture = splash.texture (ring.columns(), ring.rows(), p.accentA, p.accentB);
    ring.addImprint (texture, splash.origin(), WordmarkSplash::imprintStrength);
}

void EQDisplay::animate()
{
    const float hoverTarget = mouseOverArea ? 1.0f : hoverIdle;

    if (std::abs (hoverTarget - hoverAlpha) > hoverDeadband)
    {
        // Each tick covers 16 % of what remains: from 0.25 towards 1 the first step lands on 0.37.
        // The approach alone would never arrive, so the snap ends it, after about a second.
        hoverAlpha += hoverEase * (hoverTarget - hoverAlpha);

        if (std::abs (hoverTarget - hoverAlpha) < hoverSnap)
            hoverAlpha = hoverTarget;
    }

    // The readout stays up for as long as the button is held; the hold and then the decay run only
    // after release. The decay is applied inside the condition itself.
    if (! buttonDown)
    {
        if (overlayHold >= 1)
            --overlayHold;
        else if ((overlayAlpha *= overlayDecay) < overlayFloor)
            overlayAlpha = 0.0f;
    }

    hintAlpha = juce::jlimit (0.0f, 1.0f, hintAlpha + (showHints && hintVisible ? hintStep : -hintStep));

    if ((hintAck *= ackDecay) < ackFloor)
        hintAck = 0.0f;

    if (versionHold >= 1)
        --versionHold;
    else
        versionAlpha = juce::jmax (versionAlpha - versionFadeStep, 0.0f);

    // The preset name waits until the version line has gone. After that its opacity is capped by
    // what the hint leaves, with hintAlpha already updated for this tick: a hint at 0.75 holds the
    // name to 0.25.
    if (versionAlpha > 0.0f)
        presetAlpha = 0.0f;
    else if (hintIsBackground)
        presetAlpha = juce::jmax (presetAlpha - presetDropStep, 0.0f);
    else
        presetAlpha = juce::jmin (presetAlpha + presetFadeStep, 1.0f - hintAlpha);
}

void EQDisplay::syncPalette() const
{
    // Qualified because the plain name would find this member instead of the free function.
    orvane::syncPalette (processor.uiTheme, processor.uiSpectro, processor.uiSpectroSwap > 0);
}

double EQDisplay::sampleRate() const
{
    // The rate can be zero before the host has prepared the processor, and the curve divides by
    // it.
    const double sr = processor.getSampleRate();
    return sr > 0.0 ? sr : fallbackSampleRate;
}

float EQDisplay::baseline() const noexcept { return baselineY (getHeight(), spectrogramOn); }

void EQDisplay::paint (juce::Graphics& g)
{
    syncPalette();
    const auto& p = palette();
    const auto bounds = getLocalBounds().toFloat();
    const float y0 = baseline();
    const auto top = static_cast<float> (labelStrip);

    g.setColour (p.T7);
    g.fillRoundedRectangle (bounds, panelCorner);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (bounds.reduced (clipInset), clipCorner);
        g.reduceClipRegion (clip);

        const float plotHeight = spectrogramOn ? static_cast<float> (spectrogramRows (getHeight())) : plotHeightWhenOff;
        paintGrid (g, top, plotHeight);

        if (spectrogramOn)
            ring.draw (g, sideInset, labelStrip);

        // The spectrogram is opaque and covers the first grid, so the bars are drawn again over it
        // down to the baseline. With it off both passes show, and 0.55 over 0.55 gives about 0.8
        // at the top.
        paintGrid (g, top, y0 - top);
        paintCurve (g, y0);
    }

    // The outline lies across the edge of the clip above, so it is drawn outside it.
    g.setColour (p.T2L);
    g.drawRoundedRectangle (bounds.reduced (1.0f), panelCorner, outlineWidth);

    paintLabels (g);
    paintTextLine (g);
    paintReadout (g);
    paintSplash (g);
}

void EQDisplay::paintGrid (juce::Graphics& g, float top, float height) const
{
    const auto& p = palette();
    // The gradient stays transparent past its end, so the bars fade out at the baseline however
    // tall the rectangles are.
    g.setGradientFill (juce::ColourGradient (p.T1M.withAlpha (gridTopAlpha), 0.0f, top, p.T1M.withAlpha (0.0f), 0.0f,
                                             baseline(), false));

    for (const float hz : gridHz)
        g.fillRect (juce::Rectangle<float> (xOfFrequency (hz, getWidth()) - gridBarWidth / 2.0f, top, gridBarWidth, height));
}

void EQDisplay::paintCurve (juce::Graphics& g, float y0)
{
    const auto& p = palette();
    const auto top = static_cast<float> (labelStrip);
    // Must come before render(), which reads the heights computed here.
    curve.compute (processor.analysis().response, sampleRate(), getWidth(), top, y0);

    // Only the stroke and its glow reach below the 0 dB line, so the picture stops a margin under
    // it: a baseline of 47.5 gives 48 + 14 = 62 rows, or fewer on a lower panel.
    const auto area = juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), static_cast<int> (std::ceil (y0)) + glowMargin));
    const float scale = juce::jmax (minimumPixelScale, g.getInternalContext().getPhysicalPixelScaleFactor());
    const CurveLayer::Look look { p.T5,
                                  curveWidth,
                                  hoverAlpha,
                                  wideGlowAlpha * hoverAlpha,
                                  narrowGlowAlpha * hoverAlpha,
                                  wideGlowRadius,
                                  narrowGlowRadius,
                                  fillBottomAlpha * hoverAlpha,
                                  fillTopAlpha * hoverAlpha };
    curveLayer.render (curve, top, y0, area, scale, look);
    curveLayer.draw (g);
}

void EQDisplay::paintLabels (juce::Graphics& g) const
{
    const auto& p = palette();
    g.setFont (uiFont (labelFontHeight));

    for (const auto& label : axisLabels)
    {
        const auto box = juce::Rectangle<float> (xOfFrequency (label.hz, getWidth()) - labelWidth / 2.0f, 0.0f, labelWidth, labelHeight);
        drawShadowedText (g, label.text, box, juce::Justification::centred, p.T3, 1.0f);
    }
}

void EQDisplay::paintTextLine (juce::Graphics& g) const
{
    const auto& p = palette();
    const auto box = juce::Rectangle<float> (static_cast<float> (sideInset), static_cast<float> (getHeight()) - textLineFromBottom,
                                             static_cast<float> (spectrogramColumns (getWidth())), textLineHeight);
    g.setFont (uiFont (textFontHeight, FontWeight::bold).withHorizontalScale (textHorizontalScale));

    if (showPresetName && presetAlpha > visibleAlpha)
    {
        const auto name = processor.presetManager.currentPresetName();
        drawShadowedText (g, name.isEmpty() ? unsavedName : name, box, juce::Justification::centred, p.T4, presetAlpha, textLineShare);
    }

    // The version shares its box with the hint and yields to it: at 0.5 hint opacity it shows at
    // half its own.
    const float version = (1.0f - hintAlpha) * versionAlpha;

    if (version > visibleAlpha)
        drawShadowedText (g, versionLine, box, juce::Justification::centred, p.T4, version, textLineShare);

    if (hintAlpha > visibleAlpha && hintText.isNotEmpty())
        drawShadowedText (g, hintText, box, juce::Justification::centred, p.T4.interpolatedWith (p.T5, hintAck), hintAlpha, textLineShare);
}

void EQDisplay::paintReadout (juce::Graphics& g) const
{
    if (overlayAlpha <= visibleAlpha)
        return;

    const auto& p = palette();
    const auto box = juce::Rectangle<float> (static_cast<float> (getWidth()) - readoutFromRight, readoutTop, readoutWidth, readoutHeight);
    // A negative number brings its own sign, so only zero and above get a plus: "+0.0", "-6.0".
    const auto gain = "GAIN " + juce::String (gainDb >= 0.0f ? "+" : "") + juce::String (gainDb, 1) + " dB";
    const auto speed = "SPEED " + juce::String (scrollRows, 1) + "x";
    g.setFont (uiFont (readoutFontHeight, FontWeight::bold));

    drawShadowedText (g, gain, box, juce::Justification::centredLeft, p.T4, overlayAlpha);
    drawShadowedText (g, speed, box, juce::Justification::centredRight, p.T4, overlayAlpha);
}

void EQDisplay::paintSplash (juce::Graphics& g)
{
    if (! splash.isPending() || ! ring.isValid())
        return;

    const auto& p = palette();
    const auto& texture = splash.texture (ring.columns(), ring.rows(), p.accentA, p.accentB);

    if (! texture.isValid())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (sideInset, labelStrip, ring.columns(), ring.rows());
    g.setOpacity (1.0f);   // images take the opacity of whatever colour was set last
    // The origin counts from the spectrogram's corner, as it does in finishSplash(), so the
    // wordmark does not jump when it passes into the ring.
    g.drawImageAt (texture, sideInset + splash.origin().x, labelStrip + splash.origin().y);
}

void EQDisplay::mouseDown (const juce::MouseEvent&)
{
    buttonDown = true;
    dragStartGain = gainDb;
    dragStartSpeed = scrollRows;
    // One drag moves both parameters, so both gestures open here and both must be closed in
    // mouseUp().
    gainAttachment.beginGesture();
    speedAttachment.beginGesture();
}

void EQDisplay::mouseDrag (const juce::MouseEvent& e)
{
    const double dx = e.getDistanceFromDragStartX(), dy = e.getDistanceFromDragStartY();
    // Measured from the values at the press, so small moves add no rounding error. On a panel 600
    // wide, a drag of 150 to the right from 0 dB goes from 0.5 to 0.75, which the callback turns
    // into +12 dB. The divisor is at least 1 in case the panel has no size.
    const double gain = juce::jlimit (0.0, 1.0, (dragStartGain - gainLowestDb) / gainRangeDb + dx / juce::jmax (getWidth(), 1));
    const double speed = juce::jlimit (0.0, 1.0, (dragStartSpeed - speedSlowestRows) / speedRangeRows + dy / juce::jmax (getHeight(), 1));
    gainAttachment.setValueAsPartOfGesture (static_cast<float> (gain));
    speedAttachment.setValueAsPartOfGesture (static_cast<float> (speed));
    overlayAlpha = 1.0f;
    overlayHold = overlayHoldTicks;
    repaint();
}

void EQDisplay::mouseUp (const juce::MouseEvent&)
{
    buttonDown = false;
    gainAttachment.endGesture();
    speedAttachment.endGesture();
}
