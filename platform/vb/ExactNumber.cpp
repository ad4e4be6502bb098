// Scaling a number text on its digits, for values that a double cannot carry whole.

#include "platform/vb/Convert.h"

#include <algorithm>

namespace vb::detail {

std::optional<long long> ScaledDecimal(const std::string& number, int decimals)
{
    // Split into sign, digits and a power of ten: value = digits * 10^power.
    std::size_t i = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == '-' || number[i] == '+'))
        negative = number[i++] == '-';
    std::string digits;
    long long power = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (point)
                --power;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        long long ex = 0;
        bool exNegative = false;
        ++i;
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            exNegative = number[i++] == '-';
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            ex = std::min(ex * 10 + (number[i] - '0'), 1000000LL);
        power += exNegative ? -ex : ex;
    }
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return 0;
    digits.erase(0, lead);
    power += decimals;

    // Whole part and the first dropped digit with whether anything follows it.
    std::string whole;
    int dropped = 0;
    bool rest = false;
    if (power >= 0) {
        if (power > 19)
            return std::nullopt;
        whole = digits + std::string(static_cast<std::size_t>(power), '0');
    } else {
        const long long keep = static_cast<long long>(digits.size()) + power;
        if (keep >= 0) {
            whole = digits.substr(0, static_cast<std::size_t>(keep));
            dropped = digits[static_cast<std::size_t>(keep)] - '0';
            rest = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
        } else {
            rest = true;  // every digit lies below the first dropped place, which is 0
        }
    }
    if (whole.size() > 19)
        return std::nullopt;
    unsigned long long v = 0;
    for (char c : whole) {
        const unsigned long long next = v * 10u + static_cast<unsigned>(c - '0');
        if (next / 10u != v)
            return std::nullopt;
        v = next;
    }
    if (dropped > 5 || (dropped == 5 && (rest || (v & 1u))))
        ++v;
    const unsigned long long limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
    if (v > limit)
        return std::nullopt;
    return negative ? static_cast<long long>(0ull - v) : static_cast<long long>(v);
}

}  // namespace vb::detail
