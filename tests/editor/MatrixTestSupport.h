#pragma once

// A real processor with the matrix panel or a lone row on it, the look-and-feel the editor
// gives them, and the steps a user takes with the lists and the message loop.
#include "editor/LookTestSupport.h"
#include "editor/MouseEvents.h"
#include "editor/ProcessorFixture.h"
#include "editor/RecordingWindow.h"
#include "look/DspLookAndFeel.h"
#include "look/Palette.h"
#include "matrix/MatrixPanel.h"
#include "params/ChoiceLists.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace matrixtest
{
constexpr int panelWidth = 550, panelHeight = 200;   // the drawer's size in the editor
constexpr int rowWidth = 524, rowHeight = 36;        // a row's size in that panel

// Runs every message already posted (asynchronous changes, closes and deletions).
inline void flushMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

inline juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

inline void clickButton (juce::Button& b) { mouse::click (b, centreOf (b), mouse::left); }

// Opens a box's list inside `host`, as it opens where there is no screen, and clicks the item.
// Returns false when the list has no such item.
inline bool choose (orvane::UpwardComboBox& box, juce::Component& host, int itemId)
{
    auto& chooser = box.showChooserIn (host);

    for (int i = 0; i < chooser.numRows(); ++i)
    {
        if (chooser.rowItemId (i) != itemId)
            continue;

        mouse::click (chooser, chooser.row (i).getBounds().getCentre().toFloat(), mouse::left);
        flushMessages();   // the box reports a choice asynchronously, as the framework's list does

        // a list that stayed open (the item could not be chosen) is closed as a click outside would
        if (auto* open = box.openChildChooser())
            open->finish (0);

        return true;
    }

    chooser.finish (0);
    return false;
}

using repainting::RecordingWindow;

class MatrixFixture : public ProcessorFixture
{
protected:
    MatrixFixture() { orvane::applyTheme (0); }

    ~MatrixFixture() override
    {
        panel.reset();
        flushMessages();
    }

    static juce::String slotId (int slot, orvane::param::SlotField field)
    {
        return juce::String (orvane::slotParamId (slot, field));
    }

    juce::RangedAudioParameter& slotParam (int slot, orvane::param::SlotField field)
    {
        return *processor.parameters.getParameter (slotId (slot, field));
    }

    float slotPlain (int slot, orvane::param::SlotField field)
    {
        auto& p = slotParam (slot, field);
        return p.convertFrom0to1 (p.getValue());
    }

    // A change from outside the editor: automation, as the host sends it.
    void setSlot (int slot, orvane::param::SlotField field, float plain)
    {
        auto& p = slotParam (slot, field);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    void activate (std::initializer_list<int> slots, int destination = orvane::choices::dstSpread)
    {
        for (auto s : slots)
            setSlot (s, orvane::param::slotDst, static_cast<float> (destination));
    }

    void setStoredOrder (const juce::String& text) { processor.parameters.state.setProperty ("mxOrder", text, nullptr); }
    juce::var storedOrder() { return processor.parameters.state.getProperty ("mxOrder"); }

    orvane::MatrixPanel& makePanel (int width = panelWidth, int height = panelHeight)
    {
        panel = std::make_unique<orvane::MatrixPanel> (processor);
        panel->setLookAndFeel (&lookAndFeel);
        panel->setSize (width, height);
        return *panel;
    }

    // The slots whose rows show, top to bottom by their place in the list.
    std::vector<int> shownSlots()
    {
        std::vector<std::pair<int, int>> shown;

        for (int s = 0; s < orvane::MatrixPanel::slotCount; ++s)
            if (panel->row (s).isVisible())
                shown.push_back ({ panel->row (s).getY(), s });

        std::sort (shown.begin(), shown.end());
        std::vector<int> slots;

        for (const auto& [y, s] : shown)
            slots.push_back (s);

        return slots;
    }

    orvane::DspLookAndFeel lookAndFeel;
    std::unique_ptr<orvane::MatrixPanel> panel;
};
} // namespace matrixtest
