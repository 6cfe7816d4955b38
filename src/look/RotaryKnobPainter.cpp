/*
 * Paints one rotary knob per call, from back to front, into the caller's graphics context. The
 * paint method turns the bounds and the slider's properties into a KnobGeometry, bundles it with
 * the angles in a Knob and hands that to free functions that each add one part. An endless encoder
 * branches off early into its own short sequence. Fixed pictures go through the layer cache and
 * glows through the glow cache, both held by reference, so whatever alters a cached picture has to
 * be in its key. The order of the calls matters because later parts cover the inner edges of
 * earlier ones.
 */
#include "look/RotaryKnobPainter.h"

#include "controls/CyclicEncoder.h"
#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Glow.h"
#include "look/LayerCache.h"
#include "look/Palette.h"

#include <optional>

namespace orvane
{
namespace
{
// Geometry
constexpr float boundsInset = 12.0f;      // room round the knob for the glow and the sweep band
constexpr float radiusInset = 2.0f;
constexpr float capScale = 0.74f;         // the readout and the notch glow are sized by this cap
constexpr float bodyCapScale = 0.68f;     // the cap actually drawn on the body
constexpr float plainTrackWidth = 3.5f;
constexpr float plainArcWidth = 3.5f;
constexpr float innerTrackWidth = 6.0f;
constexpr float innerArcWidth = 8.5f;

// Body colours are fixed: the knobs read as the same hardware under every theme.
const juce::Colour bodyTopLeft { 0xFF2A313Du };
const juce::Colour bodyBottomRight { 0xFF11141Au };
const juce::Colour capTop { 0xFF363E4Au };
const juce::Colour capBottom { 0xFF11141Au };
constexpr float bodyOutlineWidth = 1.0f;

// Glows: alpha factor and drop-shadow radius of each pass, outermost first.
struct GlowPass
{
    // Multiplied by the glow amount in drawGlows: an amount of 0.5 with a factor of 0.9 gives an
    // alpha of 0.45.
    float alpha;
    int radius;
};

constexpr GlowPass arcGlows[] { { 0.9f, 9 }, { 0.55f, 4 } };
constexpr GlowPass encoderGlows[] { { 0xD9 / 255.0f, 8 }, { 0x80 / 255.0f, 4 } };
// At or below this amount the value arc's glow and the notch glow are skipped altogether.
constexpr float minimumGlow = 0.001f;
constexpr float notchGlowAlpha = 0.06f;

// Pointers
constexpr float pointerFrom = 0.28f;
constexpr float pointerTipInset = 4.0f;
constexpr float valuePointerWidth = 2.6f;
constexpr float endPointerWidth = 2.2f;
constexpr float encoderTrackWidth = 3.0f;
constexpr float encoderPointerFrom = 0.2f;
constexpr float encoderPointerTipInset = 3.0f;
constexpr float encoderPointerWidth = 3.0f;

// Sweep band
constexpr float bandMinimumSpan = 0.0001f;     // radians
constexpr float bandPieceAngle = 0.05f;        // radians a piece, before clamping the count
constexpr int bandMinimumPieces = 4;
// Limits the strokes spent on a wide band: a span of 6 radians would ask for about 120 pieces and
// gets 96.
constexpr int bandMaximumPieces = 96;
constexpr float bandPieceLength = 1.6f;        // steps: neighbours overlap so no seams show
constexpr float bandGap = 1.5f;                // between the value arc's outer edge and the band's centre line
constexpr float bandWidth = 2.5f;              // keeps the band clear of the track
constexpr float bandTint = 0.18f;              // ends moved toward white
constexpr float liveEndsMinimum = 0.001f;      // proportion

// LFO mark
constexpr float markDiameter = 6.4f;
constexpr float markRingDiameter = 9.4f;
constexpr float markHighlightDiameter = 2.2f;
constexpr float markHighlightOffset = 1.1f;
constexpr float markHighlightAlpha = 0.9f;
constexpr int markGlowRadius = 6;

// Inner readout, in cap radii
constexpr float singleLineHeight = 0.7f;
constexpr float bigLineHeight = 0.82f;
constexpr float bigLineBox = 1.45f;
constexpr float smallLineHeight = 0.36f;
constexpr float smallLineTop = 0.4f;
constexpr float smallLineBox = 0.55f;

// Cache tags, so that different parts never share a key.
enum class Part : std::uint64_t
{
    track = 1,
    body,
    encoderBase,
    band,
    arcGlow,
    pointerGlow
};

// Starts a key with the part's tag; the caller then adds each value its picture depends on.
CacheKey keyFor (Part part) { return CacheKey().add (static_cast<std::uint64_t> (part)); }

// What one paint call works on.
struct Knob
{
    juce::Graphics& g;
    const KnobGeometry& geo;
    juce::Slider& slider;
    float start, end;

    // Linear and unclamped: with start -2 and end 2, a proportion of 0.75 gives angle 1.
    // Proportions read from the slider's properties are limited before they get here.
    float angleOf (float proportion) const noexcept { return start + proportion * (end - start); }
};

juce::Path arcPath (const KnobGeometry& geo, float radiusX, float radiusY, float from, float to)
{
    juce::Path arc;
    // JUCE measures these angles clockwise from the top, as pointAt does, so the end of an arc and
    // a pointer at the same angle line up.
    arc.addCentredArc (geo.cx, geo.cy, radiusX, radiusY, 0.0f, from, to, true);
    return arc;
}

// Turns a centre line into the filled shape its stroke would cover, which is what the glows are
// cast from. The width has to match the line drawn on top, or the glow would not fit it.
juce::Path strokeOutline (const juce::Path& centreLine, float width, juce::PathStrokeType::EndCapStyle caps)
{
    juce::Path outline;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, caps).createStrokedPath (outline, centreLine);
    return outline;
}

juce::Rectangle<int> areaAround (const KnobGeometry& geo, float radiusX, float radiusY, float margin)
{
    // Rounds outward to whole pixels so that nothing is cut off: a centre of 50.5 with radius 30
    // and margin 1 spans 19.5 to 81.5 and becomes 19 to 82.
    return juce::Rectangle<float> (geo.cx - radiusX, geo.cy - radiusY, 2 * radiusX, 2 * radiusY)
        .expanded (margin)
        .getSmallestIntegerContainer();
}

// A layer's key holds the knob's geometry relative to the layer's corner.
CacheKey& addGeometry (CacheKey& key, const KnobGeometry& geo, juce::Rectangle<int> area)
{
    // Moving a knob by whole pixels keeps its key: centre 50.5 less corner 19 is 31.5, and so is
    // 150.5 less 119. A shift by a fraction of a pixel changes the key, as it changes the edge
    // pixels too.
    return key.add (geo.cx - static_cast<float> (area.getX())).add (geo.cy - static_cast<float> (area.getY())).add (geo.rx).add (geo.ry);
}

// Shared by the body layer and the encoder's base layer. T2M is the one themed colour used here,
// so both keys add it; another themed colour would have to join both.
void paintBody (juce::Graphics& g, const KnobGeometry& geo)
{
    const juce::Rectangle<float> body (geo.cx - geo.rx, geo.cy - geo.ry, 2 * geo.rx, 2 * geo.ry);
    g.setGradientFill (juce::ColourGradient (bodyTopLeft, body.getTopLeft(), bodyBottomRight, body.getBottomRight(), false));
    g.fillEllipse (body);
    g.setColour (palette().T2M);
    g.drawEllipse (body, bodyOutlineWidth);

    const auto capX = geo.rx * bodyCapScale, capY = geo.ry * bodyCapScale;
    g.setGradientFill (juce::ColourGradient (capTop, geo.cx, geo.cy - capY, capBottom, geo.cx, geo.cy + capY, false));
    g.fillEllipse (geo.cx - capX, geo.cy - capY, 2 * capX, 2 * capY);
}

void drawBodyLayer (LayerCache& layers, const Knob& k)
{
    // The outline is centred on the ellipse's edge, so half its width lies outside the radii and
    // needs the margin.
    const auto area = areaAround (k.geo, k.geo.rx, k.geo.ry, bodyOutlineWidth);
    auto key = keyFor (Part::body);
    layers.draw (k.g, area, addGeometry (key, k.geo, area).add (palette().T2M), [&] (juce::Graphics& g) { paintBody (g, k.geo); });
}

void drawTrackLayer (LayerCache& layers, const Knob& k)
{
    const auto& geo = k.geo;
    const auto area = areaAround (geo, geo.rx, geo.ry, geo.trackWidth);
    auto key = keyFor (Part::track);
    // The angles and the track width come from the caller and the readout flag, so knobs of equal
    // size can still need different tracks.
    addGeometry (key, geo, area).add (geo.trackWidth).add (k.start).add (k.end).add (palette().T2M);

    layers.draw (k.g, area, key, [&] (juce::Graphics& g)
                 {
                     g.setColour (palette().T2M);
                     g.strokePath (arcPath (geo, geo.rx, geo.ry, k.start, k.end),
                                   juce::PathStrokeType (geo.trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                 });
}

void drawGlows (GlowCache& glows, juce::Graphics& g, const CacheKey& key, juce::Colour colour, float amount,
                const GlowPass (&passes)[2], const std::function<juce::Path()>& shape)
{
    // Colour and strength travel in the pass list while the callers' keys describe the shape
    // alone. The array reference fixes the count at two passes, so a third means extending this
    // list as well.
    glows.draw (g, key,
                { { passes[0].radius, colour.withAlpha (amount * passes[0].alpha) }, { passes[1].radius, colour.withAlpha (amount * passes[1].alpha) } },
                shape);
}

juce::Path linePath (juce::Point<float> from, juce::Point<float> to)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    return line;
}

void drawLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (linePath (from, to), juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawPointer (const Knob& k, float angle, float width, juce::Colour colour)
{
    const auto& geo = k.geo;
    // The inner end scales with the knob but the tip stays a fixed distance from the edge: with rx
    // 30 a pointer to the right runs from 8.4 to 26 from the centre, plus half its width for the
    // rounded cap.
    drawLine (k.g, geo.pointAt (angle, pointerFrom * geo.rx, pointerFrom * geo.ry),
              geo.pointAt (angle, geo.rx - pointerTipInset, geo.ry - pointerTipInset), width, colour);
}

// The formula control: an endless turn with one glowing pointer and nothing else.
void paintEncoder (LayerCache& layers, GlowCache& glows, const Knob& k, float proportion)
{
    const auto& geo = k.geo;
    const auto area = areaAround (geo, geo.rx, geo.ry, encoderTrackWidth);
    auto key = keyFor (Part::encoderBase);
    addGeometry (key, geo, area).add (palette().T2M);

    layers.draw (k.g, area, key, [&] (juce::Graphics& g)
                 {
                     g.setColour (palette().T2M);
                     // The ring is centred on the body's edge and the body painted next hides its
                     // inner half, leaving 1.5 of its 3 pixels outside.
                     g.drawEllipse (geo.cx - geo.rx, geo.cy - geo.ry, 2 * geo.rx, 2 * geo.ry, encoderTrackWidth);
                     paintBody (g, geo);
                 });

    // Uses a full turn and ignores the slider's start and end angles, so 0 and 1 both point
    // straight up and the pointer passes the top without a jump; 0.25 points right.
    const auto angle = proportion * juce::MathConstants<float>::twoPi;
    const auto from = geo.pointAt (angle, encoderPointerFrom * geo.rx, encoderPointerFrom * geo.ry);
    const auto to = geo.pointAt (angle, geo.rx - encoderPointerTipInset, geo.ry - encoderPointerTipInset);
    const auto t5 = palette().T5;

    drawGlows (glows, k.g, keyFor (Part::pointerGlow).add (from.x).add (from.y).add (to.x).add (to.y), t5, 1.0f,
               encoderGlows, [&] { return strokeOutline (linePath (from, to), encoderPointerWidth, juce::PathStrokeType::rounded); });

    drawLine (k.g, from, to, encoderPointerWidth, t5);
}

// The delay's sweep range, from the owner's live values.
struct SweepBand
{
    float lo, hi;                  // angles
    juce::Colour loColour, hiColour;
    // Tells paint to add a pointer at each end of the band.
    bool showEnds;
};

std::optional<SweepBand> sweepBandOf (const Knob& k)
{
    // Having sweepLo at all is what gives a knob a band; a missing sweepHi then reads as 0.
    if (! props::has (k.slider, props::sweepLo))
        return std::nullopt;

    const auto proportion = [&] (const juce::Identifier& name)
    { return juce::jlimit (0.0f, 1.0f, static_cast<float> (props::number (k.slider, name, 0.0))); };

    // The two are not sorted, so lo may lie above hi. Code that uses the band has to cope with a
    // negative span.
    const auto lo = proportion (props::sweepLo), hi = proportion (props::sweepHi);
    const auto& p = palette();

    // The threshold here compares proportions, whereas paint compares angles before drawing the
    // band, so a very narrow band can be drawn without its end pointers.
    return SweepBand { k.angleOf (lo), k.angleOf (hi), p.accentB.interpolatedWith (Palette::white, bandTint),
                       p.accentA.interpolatedWith (Palette::white, bandTint),
                       props::flag (k.slider, props::sweepLive) && std::abs (hi - lo) > liveEndsMinimum };
}

// Builds a colour gradient along the arc out of short strokes, each in one flat colour.
void paintBand (juce::Graphics& g, const KnobGeometry& geo, const SweepBand& band)
{
    const auto span = band.hi - band.lo;
    // A span of 1.23 radians needs 24.6 pieces, rounded up to 25, each step 0.0492. A span of 0.12
    // would need 3 and is raised to 4. The step keeps the span's sign.
    const auto pieces = juce::jlimit (bandMinimumPieces, bandMaximumPieces, static_cast<int> (std::ceil (std::abs (span) / bandPieceAngle)));
    const auto step = span / static_cast<float> (pieces);
    // With a plain arc of 3.5 the centre line sits 1.75 + 1.5 = 3.25 outside the radius, so the
    // band covers 2.0 to 4.5 and clears the arc by 0.25.
    const auto offset = geo.arcWidth / 2 + bandGap;
    // Butt ends stop exactly at the angles; rounded ones would stick out past the sweep range.
    const juce::PathStrokeType stroke (bandWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    for (int i = 0; i < pieces; ++i)
    {
        const auto from = band.lo + static_cast<float> (i) * step;
        // The overlap must not carry the last piece past the end: with a step of 0.05 it would
        // overshoot by 0.03. A backward band has a negative step, so there the limit is a maximum.
        const auto to = step > 0 ? juce::jmin (from + bandPieceLength * step, band.hi) : juce::jmax (from + bandPieceLength * step, band.hi);
        // Dividing by pieces - 1 makes the last piece reach hiColour exactly; dividing by pieces
        // would stop short of it.
        g.setColour (band.loColour.interpolatedWith (band.hiColour, static_cast<float> (i) / static_cast<float> (juce::jmax (1, pieces - 1))));
        g.strokePath (arcPath (geo, geo.rx + offset, geo.ry + offset, from, to), stroke);
    }
}

void drawBandLayer (LayerCache& layers, const Knob& k, const SweepBand& band)
{
    const auto& geo = k.geo;
    // Counts the full band width although only half lies beyond the centre line, which leaves
    // spare room for smoothed edges.
    const auto reach = geo.arcWidth / 2 + bandGap + bandWidth;
    const auto area = areaAround (geo, geo.rx + reach, geo.ry + reach, 1.0f);
    auto key = keyFor (Part::band);
    // The arc width belongs in the key because it sets how far out the band sits; the two colours
    // carry the theme.
    addGeometry (key, geo, area).add (geo.arcWidth).add (band.lo).add (band.hi).add (band.loColour).add (band.hiColour);
    layers.draw (k.g, area, key, [&] (juce::Graphics& g) { paintBand (g, geo, band); });
}

void paintValueArc (GlowCache& glows, const Knob& k, float proportion)
{
    const auto& geo = k.geo;
    const auto style = arcStyleFor (k.slider, proportion);
    // In the centred modes the arc starts at the glow centre and may run backwards: centre 0.5 and
    // proportion 0.3 draw from 0.5 down to 0.3.
    const auto from = k.angleOf (style.from), to = k.angleOf (proportion);
    const auto arc = arcPath (geo, geo.rx, geo.ry, from, to);

    // The glow goes down before the arc so that the arc's own edge stays sharp on top of it.
    if (style.amount > minimumGlow)
        drawGlows (glows, k.g, keyFor (Part::arcGlow).add (geo.cx).add (geo.cy).add (geo.rx).add (geo.ry).add (geo.arcWidth).add (from).add (to),
                   style.colour, style.amount, arcGlows, [&] { return strokeOutline (arc, geo.arcWidth, juce::PathStrokeType::rounded); });

    k.g.setColour (style.colour);
    k.g.strokePath (arc, juce::PathStrokeType (geo.arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintNotchGlow (const Knob& k)
{
    const auto glow = juce::jlimit (0.0f, 1.0f, static_cast<float> (props::number (k.slider, props::notchGlow, 0.0)));

    if (glow <= minimumGlow)
        return;

    const auto& geo = k.geo;
    const auto t4 = palette().T4;
    // Fades from clear at the top of the cap to at most 6% at the bottom; a glow of 0.5 ends at
    // 3%.
    k.g.setGradientFill (juce::ColourGradient (t4.withAlpha (0.0f), geo.cx, geo.cy - geo.capRy,
                                               t4.withAlpha (glow * notchGlowAlpha), geo.cx, geo.cy + geo.capRy, false));
    k.g.fillEllipse (geo.cx - geo.capRx, geo.cy - geo.capRy, 2 * geo.capRx, 2 * geo.capRy);
}

// The value inside the cap: "440 Hz" as a large number over a small dim unit, "A4" large alone.
void paintInnerReadout (const Knob& k)
{
    const auto& geo = k.geo;
    const auto& p = palette();
    const juce::Rectangle<float> cap (geo.cx - geo.capRx, geo.cy - geo.capRy, 2 * geo.capRx, 2 * geo.capRy);
    const auto text = k.slider.getTextFromValue (k.slider.getValue());
    // Only the first space splits the text; whatever follows it, further spaces included, goes on
    // the small line.
    const auto space = text.indexOfChar (' ');

    if (space < 0)
    {
        k.g.setColour (p.T4);
        k.g.setFont (uiFont (singleLineHeight * geo.capRy, FontWeight::bold));
        k.g.drawText (text, cap, juce::Justification::centred, false);
        return;
    }

    k.g.setColour (p.T4);
    k.g.setFont (uiFont (bigLineHeight * geo.capRy, FontWeight::bold));
    // With capRy 20 this box is 29 high from the cap's top, so the number rests 9 below the
    // centre. The unit's box starts 8 below and is 11 high, ending at 19, just inside the cap.
    k.g.drawText (text.substring (0, space), cap.withHeight (bigLineBox * geo.capRy), juce::Justification::centredBottom, false);

    k.g.setColour (p.T3);
    k.g.setFont (uiFont (smallLineHeight * geo.capRy, FontWeight::regular));
    k.g.drawText (text.substring (space + 1), cap.withY (geo.cy + smallLineTop * geo.capRy).withHeight (smallLineBox * geo.capRy),
                  juce::Justification::centred, false);
}

void paintLfoMark (GlowCache& glows, const Knob& k)
{
    const auto mark = static_cast<float> (props::number (k.slider, props::lfoMark, -1.0));

    // A negative value, which is also the default, means there is no mark; values above 1 are held
    // at the end of the travel.
    if (mark < 0.0f)
        return;

    const auto centre = k.geo.pointAt (k.angleOf (juce::jmin (mark, 1.0f)), k.geo.rx, k.geo.ry);
    const auto circle = [&] (float diameter, juce::Point<float> at, juce::Colour colour)
    {
        k.g.setColour (colour);
        k.g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (at));
    };

    glows.drawDot (k.g, centre, markDiameter, { { markGlowRadius, Palette::fixedAmber } });
    // The wider ring goes under the dot and leaves a 1.5 pixel rim that separates it from the arc.
    circle (markRingDiameter, centre, palette().T0);
    circle (markDiameter, centre, Palette::fixedAmber);
    circle (markHighlightDiameter, centre.translated (-markHighlightOffset, -markHighlightOffset), Palette::white.withAlpha (markHighlightAlpha));
}
} // namespace

KnobGeometry KnobGeometry::of (juce::Rectangle<int> bounds, float stretchY, bool innerReadout) noexcept
{
    // Held at zero so that bounds smaller than the two insets do not turn the size negative.
    const auto w = juce::jmax (0.0f, static_cast<float> (bounds.getWidth()) - 2 * boundsInset);
    const auto h = juce::jmax (0.0f, static_cast<float> (bounds.getHeight()) - 2 * boundsInset);

    KnobGeometry geo;
    geo.cx = static_cast<float> (bounds.getX()) + boundsInset + w / 2;
    geo.cy = static_cast<float> (bounds.getY()) + boundsInset + h / 2;
    geo.rx = w / 2 - radiusInset;
    // Stretches the height about an unchanged centre. Bounds of 100 by 100 give h = 76 and a
    // radius of 36, or 39.6 with a stretch of 1.1.
    geo.ry = (h / 2 - radiusInset) * stretchY;
    geo.capRx = capScale * geo.rx;
    geo.capRy = capScale * geo.ry;
    geo.trackWidth = innerReadout ? innerTrackWidth : plainTrackWidth;
    geo.arcWidth = innerReadout ? innerArcWidth : plainArcWidth;
    return geo;
}

juce::Point<float> KnobGeometry::pointAt (float angle, float radiusX, float radiusY) const noexcept
{
    // The cosine is subtracted because y grows downward: angle 0 gives the top of the ellipse and
    // a quarter turn its right side.
    return { cx + radiusX * std::sin (angle), cy - radiusY * std::cos (angle) };
}

ArcStyle arcStyleFor (const juce::Slider& knob, float proportion)
{
    const auto& p = palette();
    const auto mode = props::text (knob, props::glowMode);
    const auto centre = juce::jlimit (0.0f, 1.0f, static_cast<float> (props::number (knob, props::glowCentre, 0.5)));
    // Distance from the centre, measured against the longer side: centre 0.25 gives 1 at
    // proportion 1 but only a third at 0. The divisor is at least 0.5, so it cannot be zero.
    const auto away = std::abs (proportion - centre) / juce::jmax (centre, 1.0f - centre);
    const auto above = proportion >= centre;

    if (mode == props::glowModes::value)
        return { p.T5, proportion, 0.0f };

    if (mode == props::glowModes::center)
        return { p.T5, away, centre };

    if (mode == props::glowModes::stereo)
        return { above ? p.accentA : p.accentB, away, centre };

    if (mode == props::glowModes::ms)
        return { above ? Palette::fixedRed : Palette::fixedTeal, away, centre };

    // A missing or unknown mode gets a full glow at every position, with the arc drawn from the
    // start.
    return { p.T5, 1.0f, 0.0f };
}

void RotaryKnobPainter::paint (juce::Graphics& g, juce::Rectangle<int> bounds, float proportion, float startAngle, float endAngle,
                               juce::Slider& knob)
{
    const auto inner = props::flag (knob, props::innerReadout);
    const auto geo = KnobGeometry::of (bounds, static_cast<float> (props::number (knob, props::stretchY, 1.0)), inner);
    const Knob k { g, geo, knob, startAngle, endAngle };

    // Decided by the control's type, not by a property. The encoder gets no band, readout or LFO
    // mark.
    if (dynamic_cast<CyclicEncoder*> (&knob) != nullptr)
    {
        paintEncoder (layers, glows, k, proportion);
        return;
    }

    drawTrackLayer (layers, k);

    const auto band = sweepBandOf (k);

    // The absolute value lets a band whose ends are swapped through, while one with no length is
    // skipped.
    if (band.has_value() && std::abs (band->hi - band->lo) > bandMinimumSpan)
        drawBandLayer (layers, k, *band);

    // A live sweep replaces the value arc, leaving the band to show the range; the value pointer
    // below still appears on knobs without a readout.
    if (! props::flag (knob, props::sweepLive))
        paintValueArc (glows, k, proportion);

    // Has to follow the track and the value arc: both are centred on the body's edge, and the body
    // hides their inner halves.
    drawBodyLayer (layers, k);
    paintNotchGlow (k);

    if (inner)
    {
        paintInnerReadout (k);
    }
    else
    {
        // The end pointers go first so that the value pointer stays on top where they cross.
        if (band.has_value() && band->showEnds)
        {
            drawPointer (k, band->lo, endPointerWidth, band->loColour);
            drawPointer (k, band->hi, endPointerWidth, band->hiColour);
        }

        drawPointer (k, k.angleOf (proportion), valuePointerWidth, palette().T5);
    }

    // Comes last because the mark sits on the rim, over both the arc and the body's edge.
    paintLfoMark (glows, k);
}
} // namespace orvane
