#include "matrix/MatrixOrder.h"

#include <algorithm>

namespace orvane::matrixorder
{
namespace
{
bool contains (const std::vector<int>& order, int slot) { return std::find (order.begin(), order.end(), slot) != order.end(); }

bool isActive (const ActiveSlots& active, int slot) { return slot >= 0 && slot < slotCount && active[static_cast<size_t> (slot)]; }
} // namespace

std::vector<int> read (const juce::String& text, const ActiveSlots& active)
{
    std::vector<int> order;

    for (const auto& token : juce::StringArray::fromTokens (text, " ", {}))
    {
        // the leading number of the token, 0 when it starts with none
        const int slot = token.getIntValue();

        if (isActive (active, slot) && ! contains (order, slot))
            order.push_back (slot);
    }

    for (int slot = 0; slot < slotCount; ++slot)
        if (isActive (active, slot) && ! contains (order, slot))
            order.push_back (slot);

    return order;
}

juce::String write (const std::vector<int>& order)
{
    juce::StringArray tokens;

    for (const auto slot : order)
        tokens.add (juce::String (slot));

    return tokens.joinIntoString (" ");
}
} // namespace orvane::matrixorder
