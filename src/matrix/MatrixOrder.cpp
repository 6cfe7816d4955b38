#include "matrix/MatrixOrder.h"

#include <algorithm>

namespace orvane::matrixorder
{
namespace
{
bool contains (const std::vector<int>& order, int slot) { return std::find (order.begin(), order.end(), slot) != order.end(); }

bool isActive (const ActiveSlots& active, int slot) { return slot >= 0 && slot < slotCount && active[static_cast<size_t> (slot)]; }

// Optional blanks and a sign, then the leading digits; 0 when the token starts with no number.
// Anything past a slot index's range reads as out of range, however many digits follow.
int leadingInteger (const juce::String& token)
{
    constexpr int outOfRange = 1000;
    auto p = token.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    int value = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (outOfRange, value * 10 + static_cast<int> (*p - '0'));

    return negative ? -value : value;
}
} // namespace

std::vector<int> read (const juce::String& text, const ActiveSlots& active)
{
    std::vector<int> order;

    for (const auto& token : juce::StringArray::fromTokens (text, " ", {}))
    {
        const int slot = leadingInteger (token);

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
