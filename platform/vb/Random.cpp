/*
 * Keeps one 24-bit state for the process: Rnd advances or reads it, and Randomize overwrites its
 * upper 16 bits.
 */
#include "platform/vb/Random.h"

#include <cstring>

namespace vb {

namespace {

constexpr std::uint32_t InitialState = 327680;     // 0x50000
constexpr std::uint32_t Multiplier = 1140671485u;  // 0x43FD43FD
constexpr std::uint32_t Increment = 12820163u;     // 0xC39EC3
constexpr std::uint32_t Mask24 = 0xFFFFFFu;

// One generator for the process; used on the user-interface thread only.
std::uint32_t g_state = InitialState;

float Value(std::uint32_t x)
{
    // The state stays below 2^24, so a float holds it exactly and the result is always under 1.
    return static_cast<float>(x) / 16777216.0f;
}

}  // namespace

float Rnd(float number)
{
    if (number != 0.0f) {
        if (number < 0.0f) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            // Folds the top byte into the low 24 bits: -1 has the bits BF800000 and gives 8000BF.
            g_state = (bits + (bits >> 24)) & Mask24;
        }
        g_state = (g_state * Multiplier + Increment) & Mask24;  // unsigned wrap-around is mod 2^32
    }
    return Value(g_state);
}

void Randomize(double number)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    std::uint32_t high = static_cast<std::uint32_t>(bits >> 32);
    // For 1.0 the high half is 3FF00000, which folds to 3FF0.
    std::uint32_t folded = (high ^ (high >> 16)) & 0xFFFFu;
    g_state = (g_state & 0xFFu) | (folded << 8);
}

namespace detail {

void ResetRandomForTests()
{
    g_state = InitialState;
}

std::uint32_t RandomState()
{
    return g_state;
}

}  // namespace detail

}  // namespace vb
