/*
 * Runs a one-shot prompt over its parent. Both buttons, Return, Escape and a press outside the box
 * lead to close(), which detaches the component and posts its deletion, so it must be created with
 * new and have no other owner. The confirming routes pass through confirmAndClose(), which runs
 * onConfirm first. Once the shared closing flag is set, further answers are ignored.
 */
#include "matrix/CullConfirmOverlay.h"

#include "look/ComponentProperties.h"
#include "look/Fonts.h"
#include "look/Palette.h"

namespace orvane
{
namespace
{
const juce::String question { "Do you wish to cull this entry?" };
const juce::Colour coverColour { 0xB2000000u };

constexpr int boxHalfWidth = 195, boxHalfHeight = 64;
constexpr float boxCorner = 8.0f;
constexpr float outlineWidth = 1.0f;
constexpr int accentInset = 12;
constexpr float accentHeight = 1.5f;
constexpr juce::uint8 accentAlpha = 140;
constexpr float questionHeight = 21.0f;
constexpr int questionTop = 42, questionBoxHeight = 28;   // above the middle
constexpr int buttonTop = 4, buttonWidth = 147, buttonHeight = 46;
// With a width of 147 the buttons span -152 to -5 and 5 to 152, leaving 10 pixels between them;
// changing the width means changing deleteLeft too.
constexpr int deleteLeft = 152, keepLeft = 5;             // from the middle
} // namespace

CullConfirmOverlay::CullConfirmOverlay()
{
    // Without this the overlay could not take the focus, and Return and Escape would not reach
    // keyPressed.
    setWantsKeyboardFocus (true);

    for (auto* button : { &confirm, &cancel })
    {
        button->getProperties().set (props::cullBtn, true);
        button->setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (*button);
    }

    confirm.onClick = [this] { confirmAndClose(); };
    cancel.onClick = [this] { close(); };
}

CullConfirmOverlay::~CullConfirmOverlay()
{
    for (auto* button : { &confirm, &cancel })
        button->setLookAndFeel (nullptr);
}

juce::Rectangle<int> CullConfirmOverlay::boxArea() const noexcept
{
    const auto cx = getWidth() / 2, cy = getHeight() / 2;
    return { cx - boxHalfWidth, cy - boxHalfHeight, 2 * boxHalfWidth, 2 * boxHalfHeight };
}

void CullConfirmOverlay::resized()
{
    const auto cx = getWidth() / 2, cy = getHeight() / 2;
    confirm.setBounds (cx - deleteLeft, cy + buttonTop, buttonWidth, buttonHeight);
    cancel.setBounds (cx + keepLeft, cy + buttonTop, buttonWidth, buttonHeight);
}

void CullConfirmOverlay::paint (juce::Graphics& g)
{
    const auto& p = palette();
    const auto box = boxArea();
    const auto boxF = box.toFloat();

    g.fillAll (coverColour);

    g.setColour (p.T1L);
    g.fillRoundedRectangle (boxF, boxCorner);
    g.setColour (p.T2);
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the box.
    g.drawRoundedRectangle (boxF.getX() + 0.5f, boxF.getY() + 0.5f, boxF.getWidth() - 1.0f, boxF.getHeight() - 1.0f, boxCorner, outlineWidth);

    g.setColour (p.T5.withAlpha (accentAlpha));
    g.fillRect (boxF.getX() + static_cast<float> (accentInset), boxF.getY(), boxF.getWidth() - static_cast<float> (2 * accentInset), accentHeight);

    g.setColour (p.T4);
    g.setFont (uiFont (questionHeight));
    g.drawText (question, box.getX(), getHeight() / 2 - questionTop, box.getWidth(), questionBoxHeight, juce::Justification::centred, false);
}

void CullConfirmOverlay::mouseDown (const juce::MouseEvent& e)
{
    // the buttons take their own presses; elsewhere in the box a press does nothing
    if (! boxArea().contains (e.getPosition()))
        close();
}

bool CullConfirmOverlay::keyPressed (const juce::KeyPress& key)
{
    // Held mouse buttons are ignored, but Shift, Ctrl or Alt makes the key pass on unhandled.
    const bool plain = key.getModifiers().withoutMouseButtons() == juce::ModifierKeys();

    if (plain && key.getKeyCode() == juce::KeyPress::returnKey)
    {
        confirmAndClose();
        return true;
    }

    if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }

    return false;
}

void CullConfirmOverlay::parentHierarchyChanged()
{
    // This also runs when the overlay is removed, hence the checks before taking the focus.
    if (isVisible() && isShowing() && ! closing)
        grabKeyboardFocus();
}

void CullConfirmOverlay::confirmAndClose()
{
    if (closing)
        return;

    // the callback may remove what the overlay covers; keep the overlay's own close safe
    const SafePointer<CullConfirmOverlay> self (this);

    if (onConfirm)
        onConfirm();

    if (self != nullptr)
        close();
}

void CullConfirmOverlay::close()
{
    if (closing)
        return;

    // Set before the removal, which itself triggers parentHierarchyChanged.
    closing = true;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // Deletion waits because close() can be running inside a button's own click handler. If
    // something else deletes the overlay first, the pointer is null and the delete does nothing.
    juce::MessageManager::callAsync ([self = SafePointer<CullConfirmOverlay> (this)]
    {
        delete self.getComponent();
    });
}
} // namespace orvane
