/*
 * Stacks the editor's areas from top to bottom: the animated EQ height pushes down all that lies
 * below it, and the drawer's height comes last. It keeps no state, so equal arguments give an
 * equal layout.
 */
#include "editor/EditorLayout.h"

namespace orvane
{
namespace
{
constexpr int margin = 5;
constexpr int headerHeight = 153;
constexpr int eqTop = 162;
constexpr int eqOpenHeight = 176;
constexpr int eqSpectrogramHeight = 82;   // what the open display loses without its spectrogram
constexpr int eqCollapsedHeight = 16;     // the tab alone
constexpr int controlsHeight = 234;
constexpr int tabHeight = 16;
constexpr int drawerOpenHeight = 200;
constexpr int gap = 4;

// These offsets leave out the EQ height, which computeLayout adds; they come to 166, 404 and 420.
constexpr int controlsTop = eqTop + gap;                            // below the EQ area
constexpr int matrixTabTop = controlsTop + controlsHeight + gap;
constexpr int drawerTop = matrixTabTop + tabHeight;
constexpr int bottomMargin = margin;
} // namespace

EditorLayout computeLayout (int width, float eqAnim, float drawerAnim, bool spectrogramOff) noexcept
{
    const int e = eqOpenHeight - (spectrogramOff ? eqSpectrogramHeight : 0);
    // Linear between open and collapsed: half way, 176 gives 96, and 94 without the spectrogram
    // gives 55.
    const int f = juce::roundToInt (static_cast<float> (e) + static_cast<float> (eqCollapsedHeight - e) * eqAnim);
    const int g = juce::roundToInt (static_cast<float> (drawerOpenHeight) * drawerAnim);
    const int w = width - 2 * margin;

    EditorLayout l;
    l.headerArea = { margin, margin, w, headerHeight };
    l.eqArea = { margin, eqTop, w, f };
    l.controlsArea = { margin, f + controlsTop, w, controlsHeight };
    l.matrixTabArea = { margin, f + matrixTabTop, w, tabHeight };
    l.drawerArea = { margin, f + drawerTop, w, g };
    // Display open, drawer closed: 176 + 0 + 420 + 5 = 601.
    l.totalHeight = f + g + drawerTop + bottomMargin;
    return l;
}
} // namespace orvane
