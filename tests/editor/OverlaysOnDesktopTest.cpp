// The overlays' own desktop windows and the system's message box, on a real display. These run
// only inside tools/with-display.sh (a private virtual display with a window manager), which
// CTest does for them; elsewhere they are skipped.
#include "controls/OptionsMenuOverlay.h"
#include "controls/RadialSnapMenu.h"
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "presets/PresetFolderChange.h"
#include "presets/PresetManager.h"
#include "presets/PresetMenuOverlay.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvane;

class OnDesktop : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("ORVANE_REAL_DISPLAY", {}).isEmpty()
            || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "needs the display of tools/with-display.sh";
    }

    static juce::Component* topModal() { return juce::ModalComponentManager::getInstance()->getModalComponent (0); }
};

TEST_F (OnDesktop, TheRadialMenuIsItsOwnModalWindowCentredOnTheKnob)
{
    const juce::Point<int> knob (400, 300);
    auto* menu = RadialSnapMenu::open ({ &param ("centerSnapScale"), &param ("centerSnapKey"), &param ("centerKeyFollow") }, knob, 40.0f);
    ASSERT_NE (menu, nullptr);
    juce::Component::SafePointer<juce::Component> opened (menu);

    EXPECT_TRUE (menu->isOnDesktop());
    ASSERT_NE (menu->getPeer(), nullptr);
    EXPECT_EQ (menu->getScreenBounds().getCentre(), knob);
    EXPECT_EQ (topModal(), menu);

    // with the real mouse and foreground readings it stays open by itself while its timer
    // animates it, and after
    look::pumpUntil ([&] { return opened == nullptr || menu->getOpenAmount() == 1.0f; }, 3000);
    look::pumpUntil ([] { return false; }, 200);
    ASSERT_NE (opened, nullptr);
    EXPECT_TRUE (menu->isVisible());
    EXPECT_FLOAT_EQ (menu->getOpenAmount(), 1.0f);

    // a key closes it and it deletes itself
    const float side = (float) menu->getWidth();
    const auto keyG = juce::Point<float> (side / 2 + 100.0f * std::sin (210.0f * juce::MathConstants<float>::pi / 180.0f),
                                          side / 2 - 100.0f * std::cos (210.0f * juce::MathConstants<float>::pi / 180.0f));
    mouse::click (*menu, keyG, mouse::left);
    EXPECT_EQ (juce::roundToInt (plain ("centerSnapKey")), 7);
    EXPECT_TRUE (look::pumpUntil ([&opened] { return opened == nullptr; }, 1000));
}

TEST_F (OnDesktop, TheSystemQuestionAnswersOneForYesAndZeroForNo)
{
    const auto oldFolder = uniqueTemporaryFolder ("orvane-desktop-old");
    auto& presets = processor.presetManager;

    for (const auto* button : { "Yes", "No" })
    {
        SCOPED_TRACE (button);
        const auto newFolder = uniqueTemporaryFolder ("orvane-desktop-new");
        presets.setPresetFolder (oldFolder);
        ASSERT_TRUE (presets.savePreset ("Mine"));

        PresetFolderChange change (presets, [newFolder] (const juce::File&, std::function<void (const juce::File&)> chosen) { chosen (newFolder); });
        change.choose (nullptr);

        auto* box = dynamic_cast<juce::AlertWindow*> (topModal());
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Copy presets?");
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (box->getNumButtons(), 2);

        box->triggerButtonClick (button);
        ASSERT_TRUE (look::pumpUntil ([&] { return presets.presetFolder() == newFolder; }, 2000));
        EXPECT_EQ (newFolder.getChildFile ("Mine.orvane").existsAsFile(), juce::String (button) == "Yes");
        EXPECT_TRUE (oldFolder.getChildFile ("Mine.orvane").existsAsFile());
        newFolder.deleteRecursively();
    }

    presets.setPresetFolder ({});
    oldFolder.deleteRecursively();
}

TEST_F (OnDesktop, CoveringOverlaysTakeTheFocusWhenAddedAndEscapeReachesThem)
{
    // an editor in a window of its own, as a host shows it
    juce::Component editor;
    editor.setBounds (100, 100, 560, 601);
    editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor.setVisible (true);
    ASSERT_NE (editor.getPeer(), nullptr);
    // the user clicks in an active window: wait until the server has mapped and focused it
    ASSERT_TRUE (look::pumpUntil ([&editor]
                                  {
                                      editor.getPeer()->grabFocus();
                                      return editor.getPeer()->isFocused();
                                  },
                                  5000));

    const auto make = [this] (int which) -> juce::Component*
    {
        if (which == 0)
            return new PresetMenuOverlay (processor.presetManager, { 40, 40 }, [] {});

        return new OptionsMenuOverlay (processor.presetManager, {});
    };

    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE (which == 0 ? "preset menu" : "options menu");
        juce::Component::SafePointer<juce::Component> overlay (make (which));
        editor.addAndMakeVisible (overlay.getComponent());   // visible first, then added, as the editor does
        overlay->setBounds (editor.getLocalBounds());
        EXPECT_TRUE (overlay->hasKeyboardFocus (false));

        editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (look::pumpUntil ([&overlay] { return overlay == nullptr; }, 2000));
    }
}
