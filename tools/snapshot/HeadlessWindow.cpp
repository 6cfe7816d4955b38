#include "HeadlessWindow.h"

namespace orvane
{
HeadlessPeer::HeadlessPeer (juce::Component& c, int windowStyle) : juce::ComponentPeer (c, windowStyle) {}

void HeadlessPeer::paintInto (juce::Image& image, float scale, const juce::RectangleList<int>& region)
{
    juce::RectangleList<int> pixels;

    for (const auto& r : region)
        pixels.add ((r.toFloat() * scale).getSmallestIntegerContainer());

    if (pixels.isEmpty())
        return;

    juce::LowLevelGraphicsSoftwareRenderer context (image, {}, pixels);
    context.addTransform (juce::AffineTransform::scale (scale));
    handlePaint (context);
}

HeadlessWindow::HeadlessWindow (juce::Component& c) : content (c)
{
    addAndMakeVisible (content);
    fitContent();
    setVisible (true);
    addToDesktop (0);
}

HeadlessWindow::~HeadlessWindow()
{
    removeFromDesktop();
    removeChildComponent (&content);
}

HeadlessPeer& HeadlessWindow::peer() const
{
    // the window is on the desktop from construction to destruction, always with this peer
    return *static_cast<HeadlessPeer*> (getPeer());
}

juce::ComponentPeer* HeadlessWindow::createNewPeer (int windowStyle, void*) { return new HeadlessPeer (*this, windowStyle); }

void HeadlessWindow::childBoundsChanged (juce::Component* child)
{
    if (child == &content)
        fitContent();
}

// An editor that scales itself does so through a transform: the window takes the scaled size.
void HeadlessWindow::fitContent()
{
    const auto scaled = content.getBoundsInParent();
    setSize (scaled.getRight(), scaled.getBottom());
}
} // namespace orvane
