/*
 * Draws a round pop-up of nested rings about a point and turns presses on it into parameter
 * values. Moves and presses both go through zoneAt(), which maps a point to a zone and an index;
 * act() writes the parameters, and the paint methods draw the same zones from the members, so a
 * change of geometry has to be made in both places. The parameters are read once, in the
 * constructor, and the members are the menu's own copy from then on. A pressed scale waits in
 * ringScale until a key press writes both.
 */
#include "controls/RadialSnapMenu.h"

#include "controls/SymbolText.h"
#include "look/Fonts.h"
#include "look/Palette.h"

#include <array>
#include <cmath>

namespace orvane
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float degree = juce::MathConstants<float>::pi / 180.0f;

// Scale choices: 0 off, 1 chromatic, 2..10 the scales of the ring.
constexpr int scaleOff = 0;
constexpr int scaleChromatic = 1;
constexpr int firstRingScale = 2;
constexpr int ringScaleCount = 9;
constexpr int keyCount = 12;

// Rings, in units from the centre disc's edge.
constexpr float keyRingGap = 2.0f;           // between the scale ring and the key ring
constexpr float keyRingInnerOffset = 40.0f;  // the key ring's drawn inner edge
// The window's side comes from this number, while keyRingOuter() works from ringWidth and
// keyRingGap. Widening a ring there without raising this can push the key ring past the window's
// edge.
constexpr float keyRingReach = 76.0f;        // both rings, fully out

// Angles, in degrees clockwise from straight up.
constexpr float scaleSegmentDegrees = 40.0f;
constexpr float keySegmentDegrees = 20.0f;
constexpr float keyRingStart = 60.0f;
constexpr float keyRingEnd = 300.0f;
constexpr float octaveMinusCentre = 330.0f, octavePlusCentre = 30.0f;
constexpr float octaveSegmentWidth = 1.0271976f;   // radians: the gap round the key ring, less its ends
constexpr float segmentEndTrim = 0.016f;            // radians off each end of a segment

// The centre disc: left (off / power), right (key follow), bottom (chromatic).
constexpr float centreLeftAngle = 292.5f, centreRightAngle = 67.5f, centreBottomAngle = 180.0f;
// The three widths fill the circle: right 0 to 135 degrees, bottom 135 to 225, left 225 to 360.
// zoneAt() has the 135 and 225 as literals, so they must change together with these.
constexpr float centreSideWidth = 135.0f, centreBottomWidth = 90.0f;

// Animation
constexpr float animationStep = 0.3f;
constexpr float animationSnap = 0.01f;

// Drawing
constexpr float shadowAlpha = 0.55f;
constexpr int shadowRadius = 22;
constexpr float selectedFillAlpha = 0.5f, hoveredFillAlpha = 0.41f;
constexpr float outerFade = 0.65f;               // of the fill's alpha at a segment's outer edge
constexpr float selectedOutline = 1.6f, plainOutline = 1.0f;
constexpr float selectedOutlineAlpha = 0.95f, plainOutlineAlpha = 0.8f;
constexpr float labelFontHeight = 10.0f;
constexpr float labelBoxWidth = 56.0f, labelBoxHeight = 14.0f;
constexpr float chromaticFontHeight = 16.0f;
constexpr float chromaticBoxWidth = 40.0f, chromaticBoxHeight = 22.0f, chromaticDrop = 0.62f;

const char* const scaleLabels[ringScaleCount] { "MAJOR", "MINOR", "P.MAJ", "P.MIN", "H.MIN", "WHOLE", "HUNGAR", "PHRYG", "HIRAJO" };
const char* const keyLabels[keyCount] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const char* const chromaticText = "\xe2\x99\xaf\xe2\x99\xad";   // sharp and flat

int roundedPlain (const juce::RangedAudioParameter* p)
{
    // A missing parameter reads as 0, which for the optional octave means that neither octave
    // segment is lit.
    return p == nullptr ? 0 : juce::roundToInt (p->convertFrom0to1 (p->getValue()));
}

bool isOn (const juce::RangedAudioParameter* p) { return p != nullptr && p->getValue() > 0.5f; }

// Set with the host told, as one click's value rather than a drag.
void setPlain (juce::RangedAudioParameter* p, float plainValue)
{
    if (p != nullptr)
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

// Covers 30% of the remaining distance per call, so going from 0 to 1 takes 13 calls (0.7 to the
// 13th is just under 0.01). The snap makes the value exactly equal to its target, which step()
// needs in order to stop repainting.
void approach (float& value, float target)
{
    value += (target - value) * animationStep;

    if (std::abs (target - value) < animationSnap)
        value = target;
}

int sideFor (float innerRadius) { return (int) std::ceil ((innerRadius + keyRingReach + RadialSnapMenu::outerMargin) * 2.0f); }
} // namespace

// One wedge or ring piece for paintSegment(). The callers fill it by position, so a field added in
// the middle shifts their values. The centre is in degrees but the width is in radians, and an
// inner radius of 0 gives a full wedge.
struct RadialSnapMenu::Segment
{
    float centreDegrees;
    float widthRadians;
    float inner, outer;
    juce::String label;
    bool selected, hovered;
    float alpha;
};

RadialSnapMenu* RadialSnapMenu::open (const Parameters& p, juce::Point<int> centre, float radius, juce::Component* childParent)
{
    // The result is nullptr when the parameter set is incomplete, so a caller has to test it
    // before using the menu.
    return p.complete() ? new RadialSnapMenu (p, centre, radius, childParent) : nullptr;
}

RadialSnapMenu::RadialSnapMenu (const Parameters& p, juce::Point<int> centre, float radius, juce::Component* childParent)
    : DesktopPopup (childParent), params (p), shifterExtras (p.octave != nullptr && p.power != nullptr),
      innerRadius (juce::jmax (radius, minInnerRadius))
{
    jassert (params.complete());

    scaleIndex = roundedPlain (params.scale);
    keyIndex = roundedPlain (params.key);
    followOn = isOn (params.follow);
    octave = roundedPlain (params.octave);
    // isOn() gives false for a missing parameter, so the null test comes first: without a power
    // parameter the menu counts as on.
    powerOn = params.power == nullptr || isOn (params.power);
    // Off (0) and chromatic (1) have no segment on the ring, so they start with the first ring
    // scale picked, while a stored 5 stays 5. ringScale therefore does not fall below 2, and there
    // is a scale to go with whichever key is pressed.
    ringScale = juce::jmax (scaleIndex, firstRingScale);

    const int side = sideFor (innerRadius);
    setBounds (centre.x - side / 2, centre.y - side / 2, side, side);
    show (childParent, tickMs);
}

void RadialSnapMenu::setThemeSource (juce::Component& editor, std::function<void()> sync)
{
    themeEditor = &editor;
    syncTheme = std::move (sync);
}

juce::Point<float> RadialSnapMenu::centrePoint() const noexcept { return { (float) getWidth() * 0.5f, (float) getHeight() * 0.5f }; }

// At keyRingAmount 0 this is keyRingGap beyond the scale ring, and at 1 a further ringWidth out.
// Drawing and hit testing both use it, so the pressable area grows with the animation.
float RadialSnapMenu::keyRingOuter() const noexcept { return (keyRingAmount + 1.0f) * ringWidth + innerRadius + keyRingGap; }

RadialSnapMenu::Hit RadialSnapMenu::zoneAt (juce::Point<float> position) const noexcept
{
    const auto d = position - centrePoint();
    const float r = std::hypot (d.x, d.y);
    // With x first and y negated, the angle is 0 straight up and grows clockwise, as the angle
    // constants expect: a point directly to the right gives 90 degrees. The left half comes out
    // negative and is moved up by a full turn.
    float theta = std::atan2 (d.x, -d.y);

    if (theta < 0.0f)
        theta += twoPi;

    const float degrees = theta / degree;

    if (r < innerRadius)
    {
        if (degrees > 135.0f && degrees < 225.0f)
            return { RadialZone::CentreBottom, 0 };

        return { degrees < 180.0f ? RadialZone::CentreRight : RadialZone::CentreLeft, 0 };
    }

    // Segments are centred on multiples of 40 degrees, so half a segment is added before dividing.
    // The first one straddles the top: 350 degrees gives 370 / 40, floored to 9, and the modulo
    // brings it back to 0, the same index as 10 degrees.
    if (r < innerRadius + ringWidth)
        return { RadialZone::ScaleRing, (int) std::floor ((degrees + scaleSegmentDegrees * 0.5f) / scaleSegmentDegrees) % ringScaleCount };

    // The zone begins where the scale ring's ends, not at the drawn inner edge, so a gap between
    // the rings belongs to the outer one.
    if (r < keyRingOuter() && ringScale > 0)
    {
        // The free arc at the top holds octave up (index 1) on the right and octave down (index 0)
        // on the left. Without the extras it is no zone at all, and a press there closes the menu.
        if (degrees < keyRingStart || degrees > keyRingEnd)
            return shifterExtras ? Hit { RadialZone::OctaveRing, degrees < keyRingStart ? 1 : 0 } : Hit {};

        // 185 degrees gives 125 / 20, so index 6, F#. Exactly 300 degrees would give 12, one past
        // the last key, hence the limit.
        return { RadialZone::KeyRing, juce::jlimit (0, keyCount - 1, (int) std::floor ((degrees - keyRingStart) / keySegmentDegrees)) };
    }

    return {};
}

void RadialSnapMenu::setHover (Hit h)
{
    // Mouse moves within one zone end here, so the menu repaints when the zone changes and not on
    // each move.
    if (h == hover)
        return;

    hover = h;
    repaint();
}

void RadialSnapMenu::mouseMove (const juce::MouseEvent& e) { setHover (zoneAt (e.position)); }

void RadialSnapMenu::mouseExit (const juce::MouseEvent&)
{
    hover = {};
    repaint();
}

void RadialSnapMenu::mouseDown (const juce::MouseEvent& e) { act (zoneAt (e.position)); }

// Off or power, chromatic and a key finish the choice and close the menu. Key follow, a scale and
// an octave leave it open for a further press, so they repaint instead.
void RadialSnapMenu::act (Hit hit)
{
    switch (hit.zone)
    {
        case RadialZone::CentreLeft:
            if (shifterExtras)
            {
                powerOn = ! powerOn;
                setPlain (params.power, powerOn ? 1.0f : 0.0f);
            }
            else
            {
                setPlain (params.scale, (float) scaleOff);
            }
            dismiss();
            return;

        case RadialZone::CentreBottom:
            setPlain (params.scale, (float) scaleChromatic);
            dismiss();
            return;

        case RadialZone::CentreRight:
            followOn = ! followOn;
            setPlain (params.follow, followOn ? 1.0f : 0.0f);
            repaint();
            return;

        case RadialZone::ScaleRing:
            // Nothing is written to the parameters yet: the scale is just picked. Closing the menu
            // without pressing a key drops the pick.
            if (ringScale != hit.index + firstRingScale)
            {
                ringScale = hit.index + firstRingScale;
                repaint();
            }
            return;

        case RadialZone::KeyRing:
            setPlain (params.scale, (float) ringScale);
            setPlain (params.key, (float) hit.index);
            dismiss();
            return;

        case RadialZone::OctaveRing:
        {
            // Pressing the lit octave returns to 0, and pressing the other one goes straight
            // across: from 1, plus gives 0 and minus gives -1.
            const int direction = hit.index == 1 ? 1 : -1;
            octave = octave == direction ? 0 : direction;
            setPlain (params.octave, (float) octave);
            repaint();
            return;
        }

        case RadialZone::None: break;
    }

    // Only a press outside all zones gets here, since every other case returns.
    dismiss();
}

bool RadialSnapMenu::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Escape together with Shift, Ctrl or Alt is not taken, and false lets the key travel on.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        dismiss();
        return true;
    }

    return false;
}

void RadialSnapMenu::step()
{
    if (dismissedByOutsidePress())
        return;

    // Exact comparison works because approach() lands on its target, so an idle menu stops
    // repainting.
    const float before[] { openAmount, keyRingAmount };
    approach (openAmount, 1.0f);
    approach (keyRingAmount, ringScale > 0 ? 1.0f : 0.0f);

    if (before[0] != openAmount || before[1] != keyRingAmount)
        repaint();
}

// --- drawing ------------------------------------------------------------------------------------

void RadialSnapMenu::paint (juce::Graphics& g)
{
    // Runs before anything below reads palette(), so that this paint already uses the synced
    // colours.
    if (syncTheme && themeEditor != nullptr)
        syncTheme();

    const auto c = centrePoint();
    const float outer = keyRingOuter();
    const juce::Rectangle<float> disc (c.x - outer, c.y - outer, outer * 2.0f, outer * 2.0f);
    // The shadow follows the key ring's current edge. The disc is part of the cache key because it
    // grows during the animation.
    shadow.draw (g, CacheKey().add (disc), { { shadowRadius, juce::Colours::black.withAlpha (shadowAlpha * openAmount) } },
                 [disc]
                 {
                     juce::Path circle;
                     circle.addEllipse (disc);
                     return circle;
                 });

    paintCentreDisc (g);
    paintScaleRing (g);
    paintKeyRing (g);
}

void RadialSnapMenu::paintSegment (juce::Graphics& g, const Segment& s) const
{
    const auto& pal = palette();
    const auto c = centrePoint();
    const float centre = s.centreDegrees * degree;
    const float half = s.widthRadians * 0.5f - segmentEndTrim;

    juce::Path shape;
    shape.addPieSegment (c.x - s.outer, c.y - s.outer, s.outer * 2.0f, s.outer * 2.0f, centre - half, centre + half, s.inner / s.outer);

    const auto base = s.selected ? pal.T5.withAlpha (selectedFillAlpha * s.alpha)
                                 : (s.hovered ? pal.T5.withAlpha (hoveredFillAlpha * s.alpha) : pal.T1L.withMultipliedAlpha (s.alpha));
    juce::ColourGradient fill (base, c, base.withMultipliedAlpha (outerFade), c.translated (s.outer, 0.0f), true);
    // Holds the full colour up to the segment's inner edge, so the fade lies within the segment
    // itself: a selected one goes from alpha 0.5 to 0.325 at its outer edge. The minimum of 0.01
    // keeps this stop apart from the one at 0 when a wedge starts at the centre.
    fill.addColour ((double) juce::jmax (s.inner / s.outer, 0.01f), base);
    g.setGradientFill (fill);
    g.fillPath (shape);

    g.setColour (s.selected ? pal.T5.withAlpha (selectedOutlineAlpha * s.alpha) : pal.T2.withAlpha (plainOutlineAlpha * s.alpha));
    g.strokePath (shape, juce::PathStrokeType (s.selected ? selectedOutline : plainOutline));

    if (s.label.isEmpty())
        return;

    const float middle = (s.inner + s.outer) * 0.5f;
    // Sine for x and negated cosine for y turn the clockwise-from-top angle back into a point, the
    // reverse of the step in zoneAt().
    const auto at = c.translated (middle * std::sin (centre), -middle * std::cos (centre));
    const juce::Rectangle<float> box (std::round (at.x - labelBoxWidth * 0.5f), std::round (at.y - labelBoxHeight * 0.5f), labelBoxWidth,
                                      labelBoxHeight);
    g.setColour ((s.selected || s.hovered ? pal.T5 : pal.T3).withMultipliedAlpha (s.alpha));
    g.setFont (uiFont (labelFontHeight, FontWeight::bold));
    g.drawText (s.label, box, juce::Justification::centred, false);
}

void RadialSnapMenu::paintCentreDisc (juce::Graphics& g) const
{
    const auto& pal = palette();
    const float a = openAmount;
    const auto hovered = [this] (RadialZone z) { return hover.zone == z; };

    // With the extras this wedge is the power switch and is lit while on. Otherwise it stands for
    // scale choice 0 and is lit when that was the stored scale at opening.
    const juce::String leftLabel = shifterExtras ? (powerOn ? "ON" : "OFF") : "Hz";
    paintSegment (g, { centreLeftAngle, centreSideWidth * degree, 0.0f, innerRadius, leftLabel,
                       shifterExtras ? powerOn : scaleIndex == scaleOff, hovered (RadialZone::CentreLeft), a });
    paintSegment (g, { centreRightAngle, centreSideWidth * degree, 0.0f, innerRadius, {}, followOn, hovered (RadialZone::CentreRight), a });
    paintKeyboardIcon (g, a);

    const bool chromaticSelected = scaleIndex == scaleChromatic;
    const bool chromaticHovered = hovered (RadialZone::CentreBottom);
    paintSegment (g, { centreBottomAngle, centreBottomWidth * degree, 0.0f, innerRadius, {}, chromaticSelected, chromaticHovered, a });

    const auto c = centrePoint();
    g.setColour ((chromaticHovered || chromaticSelected ? pal.T5 : pal.T3).withMultipliedAlpha (a));
    symboltext::draw (g, juce::String::fromUTF8 (chromaticText), uiFont (chromaticFontHeight, FontWeight::bold),
                      { c.x - chromaticBoxWidth * 0.5f, c.y + chromaticDrop * innerRadius - chromaticBoxHeight * 0.5f, chromaticBoxWidth,
                        chromaticBoxHeight },
                      juce::Justification::centred);
}

void RadialSnapMenu::paintKeyboardIcon (juce::Graphics& g, float alpha) const
{
    constexpr float widthShare = 0.42f, heightShare = 0.66f;
    constexpr int whiteKeys = 5;
    constexpr float blackWidthShare = 0.55f, blackHeightShare = 0.6f;
    // The third divider stays bare, as between E and F on five white keys from C to G.
    constexpr std::array<int, 3> blackKeyLines { 1, 2, 4 };

    const auto& pal = palette();
    const auto c = centrePoint();
    const float w = widthShare * innerRadius;
    const float h = heightShare * w;
    // The icon sits on the right wedge's centre line, halfway out: for a radius of 50, about 23 to
    // the right and 10 up.
    const float at = centreRightAngle * degree;
    const float distance = innerRadius * 0.5f;
    const juce::Rectangle<float> icon (c.x + distance * std::sin (at) - w * 0.5f, c.y - distance * std::cos (at) - h * 0.5f, w, h);
    const float keyWidth = w / (float) whiteKeys;

    g.setColour ((hover.zone == RadialZone::CentreRight || followOn ? pal.T5 : pal.T3).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (icon, 1.5f, 1.4f);

    for (int line = 1; line < whiteKeys; ++line)
        g.fillRect (juce::Rectangle<float> (icon.getX() + keyWidth * (float) line - 0.5f, icon.getY(), 1.0f, h));

    for (const int line : blackKeyLines)
    {
        const float blackWidth = keyWidth * blackWidthShare;
        g.fillRect (juce::Rectangle<float> (icon.getX() + keyWidth * (float) line - blackWidth * 0.5f, icon.getY(), blackWidth,
                                            h * blackHeightShare));
    }
}

void RadialSnapMenu::paintScaleRing (juce::Graphics& g) const
{
    for (int i = 0; i < ringScaleCount; ++i)
    {
        const int scale = i + firstRingScale;
        // Both the stored scale and the picked one are lit, so after opening on 4 and pressing 6
        // two segments show until a key is chosen.
        paintSegment (g, { (float) i * scaleSegmentDegrees, scaleSegmentDegrees * degree, innerRadius, innerRadius + ringWidth, scaleLabels[i],
                           scaleIndex == scale || ringScale == scale, hover.zone == RadialZone::ScaleRing && hover.index == i, openAmount });
    }
}

void RadialSnapMenu::paintKeyRing (juce::Graphics& g) const
{
    if (ringScale <= 0 || keyRingAmount <= animationSnap)
        return;

    const float alpha = openAmount * keyRingAmount;
    const float inner = innerRadius + keyRingInnerOffset;
    // The inner edge is fixed while this one moves, so the ring widens outwards as it fades in.
    const float outer = keyRingOuter();

    for (int i = 0; i < keyCount; ++i)
    {
        // the centre's own key is marked only on its own scale; the shifter's key holds on every scale
        const bool selected = i == keyIndex && (shifterExtras || ringScale == scaleIndex);
        paintSegment (g, { keyRingStart + ((float) i + 0.5f) * keySegmentDegrees, keySegmentDegrees * degree, inner, outer, keyLabels[i],
                           selected, hover.zone == RadialZone::KeyRing && hover.index == i, alpha });
    }

    if (! shifterExtras)
        return;

    const auto octaveHovered = [this] (int index) { return hover.zone == RadialZone::OctaveRing && hover.index == index; };
    // The indices 0 for down and 1 for up must match those zoneAt() returns and act() tests.
    paintSegment (g, { octaveMinusCentre, octaveSegmentWidth, inner, outer, "OCT -", octave < 0, octaveHovered (0), alpha });
    paintSegment (g, { octavePlusCentre, octaveSegmentWidth, inner, outer, "OCT +", octave > 0, octaveHovered (1), alpha });
}
} // namespace orvane
