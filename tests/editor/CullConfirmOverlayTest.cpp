/*
 * Puts the confirmation question over a host component, answers it by keys, clicks and buttons,
 * and checks its layout and drawing. Closing takes the overlay out of the host at once, and a
 * later message deletes it. The fixture therefore tracks it with a safe pointer and flushes
 * messages before checking that it is gone.
 */
#include "editor/MatrixTestSupport.h"
#include "look/ComponentProperties.h"
#include "matrix/CullConfirmOverlay.h"
#include "editor/SnapshotSupport.h"
#include "matrix/CullConfirmOverlay.h"

#include <functional>

using namespace orvane;
using namespace matrixtest;

// The question over a list the size of the drawer's: 534 × 138.
class CullConfirmOverlayTest : public ::testing::Test
{
protected:
    struct Host : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (palette().T0); }
    };

    CullConfirmOverlayTest()
    {
        applyTheme (0);
        host.setOpaque (true);
        host.setSize (534, 138);
        open();
    }

    // A JUCE parent does not own its children, so an overlay still open is deleted here; if it has
    // already gone, the pointer is null and delete does nothing.
    ~CullConfirmOverlayTest() override
    {
        delete overlay.getComponent();
        flushMessages();
    }

    void open()
    {
        auto* o = new CullConfirmOverlay();
        o->onConfirm = [this] { ++confirmed; };
        o->setBounds (host.getLocalBounds());
        host.addAndMakeVisible (o);
        overlay = o;
    }

    Host host;
    juce::Component::SafePointer<CullConfirmOverlay> overlay;
    int confirmed = 0;
};

TEST_F (CullConfirmOverlayTest, AnswersByButtonKeyOrClick)
{
    using Act = std::function<bool (CullConfirmOverlay&)>;   // true when the event was consumed
    const auto key = [] (juce::KeyPress k) { return Act ([k] (CullConfirmOverlay& o) { return o.keyPressed (k); }); };
    const auto click = [] (float x, float y)
    {
        // A click tells nothing about being consumed, so true is returned and that column tests
        // the key cases alone.
        return Act ([x, y] (CullConfirmOverlay& o) { mouse::click (o, { x, y }, mouse::left); return true; });
    };
    const auto press = [] (bool confirm)
    {
        return Act ([confirm] (CullConfirmOverlay& o) { clickButton (confirm ? o.deleteButton() : o.keepButton()); return true; });
    };

    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier), shift (juce::ModifierKeys::shiftModifier);

    struct Case
    {
        const char* what;
        Act act;
        bool consumed, confirms, closes;
    };

    for (const auto& c : std::initializer_list<Case> {
             { "Return", key (juce::KeyPress (juce::KeyPress::returnKey)), true, true, true },
             { "Ctrl+Return", key (juce::KeyPress (juce::KeyPress::returnKey, ctrl, 0)), false, false, false },
             { "Escape", key (juce::KeyPress (juce::KeyPress::escapeKey)), true, false, true },
             { "Shift+Escape", key (juce::KeyPress (juce::KeyPress::escapeKey, shift, 0)), false, false, false },
             { "another key", key (juce::KeyPress ('d')), false, false, false },
             { "a click on the cover", click (30.0f, 69.0f), true, false, true },
             { "a click just below the box", click (267.0f, 133.0f), true, false, true },   // the box ends at y 133
             { "a click in the box", click (267.0f, 20.0f), true, false, false },
             { "Delete", press (true), true, true, true },
             { "I don't", press (false), true, false, true },
         })
    {
        SCOPED_TRACE (c.what);

        // An overlay that stayed open is used again, so it must still answer after an event it
        // ignored.
        if (overlay == nullptr)
            open();

        confirmed = 0;
        EXPECT_EQ (c.act (*overlay), c.consumed);
        EXPECT_EQ (confirmed, c.confirms ? 1 : 0);
        // Checked before the flush: the overlay must already have left the host while its deletion
        // is still pending.
        EXPECT_EQ (host.getNumChildComponents(), c.closes ? 0 : 1);

        // a closed overlay goes away on the next message
        flushMessages();
        EXPECT_EQ (overlay == nullptr, c.closes);
    }
}

TEST_F (CullConfirmOverlayTest, ClosingTwiceIsHarmless)
{
    // The second call comes before any message has run, so the object still exists; the two calls
    // must end in one deletion.
    overlay->close();
    overlay->close();
    flushMessages();
    EXPECT_EQ (overlay, nullptr);
}

TEST_F (CullConfirmOverlayTest, BoxAndButtonsSitInTheMiddle)
{
    // The box is centred: (534 - 390) / 2 = 72 and (138 - 128) / 2 = 5. The buttons and their gap
    // take 147 + 10 + 147 = 304, leaving 43 on each side, so the first starts at 72 + 43 = 115.
    EXPECT_EQ (overlay->boxArea(), juce::Rectangle<int> (72, 5, 390, 128));
    EXPECT_EQ (overlay->deleteButton().getBounds(), juce::Rectangle<int> (115, 73, 147, 46));
    EXPECT_EQ (overlay->keepButton().getBounds(), juce::Rectangle<int> (272, 73, 147, 46));
    EXPECT_EQ (overlay->deleteButton().getButtonText(), "Delete");
    EXPECT_EQ (overlay->keepButton().getButtonText(), "I don't");
    EXPECT_TRUE (props::flag (overlay->deleteButton(), props::cullBtn));
    EXPECT_TRUE (props::flag (overlay->keepButton(), props::cullBtn));
    EXPECT_TRUE (overlay->getWantsKeyboardFocus());
}

TEST_F (CullConfirmOverlayTest, DrawsADimmedCoverWithTheQuestionInABox)
{
    const auto& p = palette();

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = snapshot::of (host, scale);
        snapshot::keep (image, "cull-overlay-" + juce::String (scale, 0));

        // Black at 178 / 255, about 0.7, over the T0 that the host paints.
        const auto dimmed = p.T0.interpolatedWith (juce::Colours::black, 0xB2 / 255.0f);
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 30, 69, scale), dimmed));
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 90, 60, scale), p.T1L));
        // This point and the next lie on the box's left and top edges, where the frame is drawn.
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 72, 60, scale), p.T2, 12));
        EXPECT_TRUE (snapshot::near (snapshot::pixel (image, 200, 5, scale), p.T2.interpolatedWith (p.T5, 140 / 255.0f), 12));
        // The wording is not read: more than 30 pixels near T4 in this strip count as the question
        // being drawn.
        EXPECT_GT (look::countNear (image, { 72.0f, 27.0f, 390.0f, 28.0f }, scale, p.T4, 40), 30);
    }
}
