/*
 * Rebuilds the combo box's items as a menu of custom-painted rows and opens it above the box.
 * showPopup picks a desktop menu or, where no display exists, a child component laid out from the
 * same buildMenu and menuOptions results. Both routes end in popupClosed, which resets the box's
 * open state and applies a non-zero result as the selection. The child chooser stays owned by the
 * box after it closes and counts as open only while it has a parent.
 */
#include "matrix/UpwardComboBox.h"

#include <vector>

namespace orvane
{
namespace
{
bool isSeparator (const juce::PopupMenu::Item& item)
{
    // An empty item with id 0 counts as a line too: it could not be chosen, because a result of 0
    // means that nothing was picked.
    return item.isSeparator || (item.itemID == 0 && ! item.isSectionHeader && item.text.isEmpty());
}

bool hasDisplay() { return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty(); }
} // namespace

UpwardComboBox::UpwardComboBox() = default;

// Defaulted here because destroying the unique_ptr needs ChildChooser as a complete type.
UpwardComboBox::~UpwardComboBox() = default;

void UpwardComboBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick)
    {
        onRightClick();
        return;
    }

    juce::ComboBox::mouseDown (e);
}

juce::PopupMenu UpwardComboBox::buildMenu()
{
    juce::PopupMenu menu;
    const auto selected = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu()); it.next();)
    {
        const auto& source = it.getItem();

        if (isSeparator (source))
        {
            menu.addSeparator();
            continue;
        }

        ChipRow::Look look;
        look.text = source.text;
        look.enabled = source.isEnabled;
        look.ticked = source.itemID == selected;

        // a tinted item is its own group, so it never gets a line
        if (const auto tint = itemColour ? itemColour (source.itemID) : juce::Colours::transparentBlack; tint.getAlpha() > 0)
            look.tint = tint;
        else
            look.groupEnd = groupEndIds.contains (source.itemID);

        juce::PopupMenu::Item item (source.text);
        item.itemID = source.itemID;
        item.isEnabled = source.isEnabled;
        item.isTicked = look.ticked;
        // The row takes look over by move, so look.ticked has to be read before this. The item's
        // reference-counted pointer owns the row.
        item.customComponent = new ChipRow (std::move (look), getWidth(), getHeight());
        menu.addItem (std::move (item));
    }

    return menu;
}

juce::PopupMenu::Options UpwardComboBox::menuOptions()
{
    const auto box = getScreenBounds();
    // With the box's top at 900 and the usable screen ending at 1080, the target becomes 180 high.
    // withTargetComponent sets the target to the component's own bounds, so withTargetScreenArea
    // must follow it in the chain below.
    auto target = box;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (box))
        target = { box.getX(), box.getY(), box.getWidth(), juce::jmax (1, display->userArea.getBottom() - box.getY()) };

    // attached to the box, the menu takes the editor's scale and closes if the box goes away
    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withTargetScreenArea (target)
        .withMinimumWidth (juce::jmax (minimumPopupWidth, getWidth()))
        .withMaximumNumColumns (1)
        .withStandardItemHeight (getHeight());
}

void UpwardComboBox::showPopup()
{
    // Without a screen a desktop menu cannot open; the list opens inside the window instead.
    if (! hasDisplay())
    {
        // A box that is itself the top-level component has no host for the list, so the attempt
        // ends as a cancelled popup.
        auto* top = getTopLevelComponent();

        if (top != nullptr && top != this)
            showChooserIn (*top);
        else
            popupClosed (0);

        return;
    }

    auto menu = buildMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    // The result arrives later, when the box may already be deleted; the SafePointer is then null
    // and the result is dropped.
    menu.showMenuAsync (menuOptions(), [safe = SafePointer<UpwardComboBox> (this)] (int result)
    {
        if (safe != nullptr)
            safe->popupClosed (result);
    });
}

UpwardComboBox::ChildChooser& UpwardComboBox::showChooserIn (juce::Component& host)
{
    // finish leaves the chooser object alive, because it runs inside the chooser's own mouse and
    // key handlers. The old one is destroyed only when replaced here or along with the box.
    if (childChooser != nullptr)
        childChooser->finish (0);

    childChooser = std::make_unique<ChildChooser> (*this, host);
    return *childChooser;
}

UpwardComboBox::ChildChooser* UpwardComboBox::openChildChooser() const noexcept
{
    return childChooser != nullptr && childChooser->getParentComponent() != nullptr ? childChooser.get() : nullptr;
}

void UpwardComboBox::popupClosed (int result)
{
    // The combo box marks its menu active before it calls showPopup, and hidePopup clears that
    // mark. A cancelled list has to come through here too, or later presses would not open it.
    hidePopup();
    repaint();

    // asynchronous, as the framework's own list does, so the owner's onChange runs after the
    // list has gone
    if (result != 0)
        setSelectedId (result, juce::sendNotificationAsync);
}

// --- ChipRow -----------------------------------------------------------------------------------

namespace
{
constexpr float enabledTintAlpha = 0.3f;
constexpr float disabledTintAlpha = 0.12f;
constexpr juce::uint8 highlightAlpha = 36;
constexpr float disabledTextAlpha = 0.55f;
constexpr float tickColumnRatio = 1.3f;   // the tick column is this much narrower than the row's text height
constexpr juce::uint8 groupLineAlpha = 26;
} // namespace

// The base class is initialised first, so it reads look.enabled before the move empties look. The
// flag decides whether a click triggers the item by itself.
UpwardComboBox::ChipRow::ChipRow (Look look, int idealWidth, int idealHeight)
    : juce::PopupMenu::CustomComponent (look.enabled), chip (std::move (look)), width (idealWidth), height (idealHeight)
{
}

void UpwardComboBox::ChipRow::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = width;
    idealHeight = height;
}

void UpwardComboBox::ChipRow::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    auto& lf = getLookAndFeel();

    if (! chip.tint.isTransparent())
    {
        // withAlpha replaces the tint's own alpha, so the alpha from itemColour decides only
        // whether there is a tint, not how strong it is.
        g.setColour (chip.tint.withAlpha (chip.enabled ? enabledTintAlpha : disabledTintAlpha));
        g.fillRect (getLocalBounds());
    }

    if (chip.enabled && isItemHighlighted())
    {
        g.setColour (juce::Colours::white.withAlpha (highlightAlpha));
        g.fillRect (getLocalBounds());
    }

    const auto text = lf.findColour (juce::PopupMenu::textColourId);
    g.setColour (chip.enabled ? text : text.withMultipliedAlpha (disabledTextAlpha));
    g.setFont (lf.getPopupMenuFont());

    // c and l are the row's height and width less a one-pixel margin on each side, and t is the
    // tick column's width. A row of 120 by 24 gives l = 118, c = 22, t = 17, so the text starts at
    // x = 18 and is 101 wide, ending at 119. Capping t at l keeps the text width from going
    // negative.
    const int c = h < 3 ? 0 : h - 2;
    const int l = w < 3 ? 0 : w - 2;
    const int t = juce::jmin (l, juce::roundToInt (static_cast<float> (c) / tickColumnRatio));

    if (chip.ticked)
    {
        // the interface faces have no tick glyph: the mark is drawn at the text's size instead
        const auto mark = juce::Rectangle<float> (1.0f, 1.0f, static_cast<float> (t), static_cast<float> (c))
                              .withSizeKeepingCentre (g.getCurrentFont().getHeight() * 0.55f, g.getCurrentFont().getHeight() * 0.55f);
        const auto tick = lf.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (mark, true));
    }

    g.drawText (chip.text, t + 1, 1, l - t, c, juce::Justification::centredLeft, true);

    if (chip.groupEnd)
    {
        // The line takes the undimmed text colour, so it looks the same under a disabled item as
        // under an enabled one.
        g.setColour (text.withAlpha (groupLineAlpha));
        g.fillRect (0, h - 1, w, 1);
    }
}

// --- ChildChooser ------------------------------------------------------------------------------

UpwardComboBox::ChildChooser::ChildChooser (UpwardComboBox& owner, juce::Component& host) : box (owner)
{
    setWantsKeyboardFocus (true);
    // Covering the whole host brings clicks beside the list here, where mouseDown turns them into
    // a cancel.
    setBounds (host.getLocalBounds());

    // The chooser has no parent yet and would not inherit the host's look, so it is taken from the
    // host directly.
    auto& lf = host.getLookAndFeel();
    const auto options = owner.menuOptions();
    const auto border = lf.getPopupMenuBorderSizeWithOptions (options);
    const auto itemHeight = options.getStandardItemHeight();
    // This local menu keeps the rows alive while the entries hold bare pointers to them; the rows
    // array takes its own references before the menu goes.
    const auto menu = owner.buildMenu();

    // The sizes the framework's menu gives the same items: one column as wide as the widest
    // item (or the minimum width), items at their ideal heights, the border all round.
    struct Entry
    {
        ChipRow* row;   // nullptr for a separator
        int id, top, height;
    };

    std::vector<Entry> entries;
    // y runs down the list and includes the top border: with a border of 2 and three items of 24,
    // the tops are 2, 26 and 50, y ends at 74 and the list is 76 high.
    int columnWidth = itemHeight, y = border;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        auto* chipRow = dynamic_cast<ChipRow*> (item.customComponent.get());
        int w = 0, h = 0;

        if (chipRow != nullptr)
            chipRow->getIdealSize (w, h);
        else
            lf.getIdealPopupMenuItemSizeWithOptions ({}, true, itemHeight, w, h, options);

        columnWidth = juce::jmax (columnWidth, w);
        entries.push_back ({ chipRow, item.itemID, y, h });
        y += h;
    }

    const auto width = juce::jmax (columnWidth + 2 * border, options.getMinimumWidth());
    const auto height = y + border;

    // above the box, kept inside the host
    const auto boxArea = host.getLocalArea (&owner, owner.getLocalBounds());
    // A list 160 wide for a box at x = 500 in a host 600 wide moves left to 440. The inner jmax
    // keeps the upper limit from falling below 0 when the list is wider than the host.
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - width), boxArea.getX());
    // A list taller than the space above the box starts at the host's top edge and reaches down
    // over the box.
    list = { x, juce::jmax (0, boxArea.getY() - height), width, height };

    for (const auto& e : entries)
    {
        const juce::Rectangle<int> area (list.getX() + border, list.getY() + e.top, width - 2 * border, e.height);

        if (e.row == nullptr)
        {
            separators.add (area);
            continue;
        }

        // rows and ids grow together and leave separators out, so one index serves both.
        rows.add (e.row);
        ids.add (e.id);
        // Mouse events pass through the rows to the chooser, which does the highlighting and
        // choosing that a menu window would otherwise do.
        e.row->setInterceptsMouseClicks (false, false);
        e.row->setBounds (area);
        addAndMakeVisible (e.row);
    }

    host.addAndMakeVisible (this);

    // Focus can be taken only by a component that is on screen; it is what brings Escape to
    // keyPressed.
    if (isShowing())
        grabKeyboardFocus();
}

void UpwardComboBox::ChildChooser::paint (juce::Graphics& g)
{
    auto& lf = getLookAndFeel();
    {
        // The shifted origin and clip must end with this block, since the separator areas are in
        // the chooser's coordinates, not the list's.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (list.getPosition());
        g.reduceClipRegion (list.withZeroOrigin());
        lf.drawPopupMenuBackground (g, list.getWidth(), list.getHeight());
    }

    for (const auto& s : separators)
        lf.drawPopupMenuItem (g, s, true, false, false, false, false, {}, {}, nullptr, nullptr);
}

int UpwardComboBox::ChildChooser::rowAt (juce::Point<int> position) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.getObjectPointer (i)->getBounds().contains (position))
            return i;

    return -1;
}

void UpwardComboBox::ChildChooser::highlight (int index)
{
    // A disabled row counts as no row, so moving onto one also clears the previous highlight.
    if (index >= 0 && ! rows.getObjectPointer (index)->look().enabled)
        index = -1;

    if (index == highlighted)
        return;

    if (highlighted >= 0)
        rows.getObjectPointer (highlighted)->setHighlighted (false);

    highlighted = index;

    if (highlighted >= 0)
        rows.getObjectPointer (highlighted)->setHighlighted (true);
}

void UpwardComboBox::ChildChooser::mouseMove (const juce::MouseEvent& e) { highlight (rowAt (e.getPosition())); }

void UpwardComboBox::ChildChooser::mouseExit (const juce::MouseEvent&) { highlight (-1); }

void UpwardComboBox::ChildChooser::mouseDown (const juce::MouseEvent& e)
{
    if (! list.contains (e.getPosition()))
    {
        finish (0);
        return;
    }

    // a disabled item, a separator or the border take the click and keep the list open
    const auto index = rowAt (e.getPosition());

    if (index >= 0 && rows.getObjectPointer (index)->look().enabled)
        finish (ids[index]);
}

bool UpwardComboBox::ChildChooser::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        finish (0);
        return true;
    }

    return false;
}

void UpwardComboBox::ChildChooser::finish (int result)
{
    if (auto* host = getParentComponent())
        host->removeChildComponent (this);

    // The highlight goes while the rows still exist, as it looks up the old row by index. The rows
    // are then detached from the chooser before the array drops its references to them.
    highlight (-1);
    removeAllChildren();
    rows.clear();
    ids.clear();
    box.popupClosed (result);
}
} // namespace orvane
