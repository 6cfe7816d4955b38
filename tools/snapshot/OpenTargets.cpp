/*
 * Opens one overlay, menu or panel of the editor by name, through a table that pairs names with
 * functions. checkOpenTarget judges the text alone and needs no editor; openTarget finds the same
 * row again and runs its function on a built one. Those functions find a child by type or ID, then
 * send it a synthetic press or run its own callback. Errors travel back as text, and an empty text
 * means success.
 */
#include "OpenTargets.h"
#include "SyntheticMouse.h"

#include "controls/ChainChips.h"
#include "controls/GearButton.h"
#include "controls/OptionsMenuOverlay.h"
#include "controls/RightClickSlider.h"
#include "editor/OrvaneAudioProcessorEditor.h"

#include "MatrixTargets.h"

namespace orvane::snapshot
{
namespace
{
// Compares only what stands before the colon, so "matrix-dst:3" finds "matrix-dst". The pointer
// stays valid because the table is static.
const Opener* find (const juce::String& target)
{
    const auto name = target.upToFirstOccurrenceOf (":", false, false);

    for (const auto& o : openers())
        if (name == o.name)
            return &o;

    return nullptr;
}

juce::String knownNames()
{
    juce::StringArray names;

    for (const auto& o : openers())
        names.add (juce::String (o.name) + (o.takesIndex ? ":N" : ""));

    return names.isEmpty() ? juce::String ("none yet") : names.joinIntoString (", ");
}

bool parseIndex (const juce::String& target, int& index)
{
    const auto text = target.fromFirstOccurrenceOf (":", false, false);

    // Digits only, so a sign is refused, and at most six of them, so the conversion cannot
    // overflow. Whether a slot of that number exists is left to the opener.
    if (! target.contains (":") || text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 6)
        return false;

    index = text.getIntValue();
    return true;
}

// Where a right-click on the background opens the preset menu: an empty spot of the display.
const juce::Point<float> presetMenuPress { 150.0f, 240.0f };

juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> position, juce::ModifierKeys buttons)
{
    return syntheticMouseEvent (c, position, buttons, position, juce::Time::getCurrentTime());
}

// The pop-ups open as plain children of the editor: a desktop window of their own would not be
// in the picture.
OrvaneAudioProcessorEditor* orvaneEditor (juce::AudioProcessorEditor& editor)
{
    auto* e = dynamic_cast<OrvaneAudioProcessorEditor*> (&editor);

    // Has to be set before anything is opened, which is why the openers call this function even
    // where they need only a plain child.
    if (e != nullptr)
        e->openPopupsAsChildren (true);

    return e;
}

// Searches direct children only and returns the first match; with an empty id the type alone
// decides.
template <typename Child>
Child* child (juce::Component& editor, const juce::String& id = {})
{
    for (auto* c : editor.getChildren())
        if (auto* found = dynamic_cast<Child*> (c); found != nullptr && (id.isEmpty() || c->getComponentID() == id))
            return found;

    return nullptr;
}

const juce::String notAnOrvaneEditor { "the editor is not Orvane's" };

juce::String openPresets (juce::AudioProcessorEditor& editor, int)
{
    auto* e = orvaneEditor (editor);

    if (e == nullptr)
        return notAnOrvaneEditor;

    e->mouseDown (pressAt (*e, presetMenuPress, juce::ModifierKeys::rightButtonModifier));
    return {};
}

// Runs the callback a click on the child `id` runs.
template <typename Child>
juce::String clickChild (juce::AudioProcessorEditor& editor, const char* id, std::function<void()> Child::*callback)
{
    auto* c = child<Child> (editor, id);

    // The callback is tested as well, since calling an empty std::function throws.
    if (orvaneEditor (editor) == nullptr || c == nullptr || ! (c->*callback))
        return "the editor has no " + juce::String (id);

    (c->*callback)();
    return {};
}

juce::String openOptions (juce::AudioProcessorEditor& editor, int) { return clickChild (editor, "gearButton", &GearButton::onClick); }

juce::String openPalette (juce::AudioProcessorEditor& editor, int)
{
    // The menu is looked for only after the gear's callback has run, as that is what opens it.
    if (auto error = openOptions (editor, 0); error.isNotEmpty())
        return error;

    auto* menu = child<OptionsMenuOverlay> (editor);

    if (menu == nullptr)
        return "the gear opened no options menu";

    // The selector's centre is in the menu's own coordinates, so the press is addressed to the
    // menu and not to the editor.
    const auto selector = menu->getRegionBounds (OptionsMenuOverlay::Region::themeSelector).getCentre().toFloat();
    menu->mouseDown (pressAt (*menu, selector, juce::ModifierKeys::leftButtonModifier));
    return {};
}

} // namespace

const std::vector<Opener>& openers()
{
    // One row an overlay, menu or panel the editor can open.
    static const std::vector<Opener> table {
        { "presets", false, openPresets },
        { "options", false, openOptions },
        { "palette", false, openPalette },
        { "radial-center", false, [] (auto& e, int) { return clickChild (e, "centerKnob", &RightClickSlider::onRightClick); } },
        { "radial-shift", false, [] (auto& e, int) { return clickChild (e, "shiftKnob", &RightClickSlider::onRightClick); } },
        { "stage-topo", false, [] (auto& e, int) { return clickChild (e, "chainChips", &ChainChips::onOpenSquashDrawer); } },
        { "matrix-dst", true, openMatrixDestination },
    };
    return table;
}

juce::String checkOpenTarget (const juce::String& target)
{
    const auto* o = find (target);

    if (o == nullptr)
        return "unknown --open target '" + target + "' (known: " + knownNames() + ")";

    int index = 0;

    // "matrix-dst" alone stops here, and so does "matrix-dst:x"; "matrix-dst:12" passes.
    if (o->takesIndex && ! parseIndex (target, index))
        return "--open " + juce::String (o->name) + " needs an index, as in " + o->name + ":1";

    if (! o->takesIndex && target.contains (":"))
        return "--open " + juce::String (o->name) + " takes no index";

    return {};
}

juce::String openTarget (juce::AudioProcessorEditor& editor, const juce::String& target)
{
    const auto* o = find (target);
    int index = 0;

    if (o == nullptr)
        return checkOpenTarget (target);

    // The result is not looked at because the target has been checked. Unchecked malformed text
    // would leave index at 0, which the matrix opener refuses.
    if (o->takesIndex)
        parseIndex (target, index);

    return o->open (editor, index);
}
} // namespace orvane::snapshot
