#pragma once

#include <cstdint>

namespace vb {

// The runtime's process-wide pseudo-random generator, bit for bit: a 24-bit linear
// congruential state x <- (x * 1140671485 + 12820163) mod 2^24, each value x / 2^24 as a
// single. A fresh process starts from x = 327680 (first values 0.7055475, 0.533424, ...).
//   number > 0 (or omitted): step, return the new value;
//   number = 0: return the current value again, no step;
//   number < 0: set the state from the single's bits, then step: the same negative
//               number always gives the same value and leaves the same state.
float Rnd(float number = 1.0f);

// Reseeds from a double: the high 32 bits of its IEEE form, folded to 16 bits, replace
// bits 8..23 of the state; the low 8 bits stay. So the result depends on the current
// state as well as on the number. Never seeded from the clock here.
void Randomize(double number);

namespace detail {
// Back to the state of a fresh process.
void ResetRandomForTests();
std::uint32_t RandomState();
}  // namespace detail

}  // namespace vb
