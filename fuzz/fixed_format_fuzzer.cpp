// fixed_format_fuzzer.cpp: the fixed-decimal formatter against printf over the whole double range.
//
// Input: the first eight bytes are a double's bits (NaN, infinities and subnormals included), the
// ninth byte chooses the count of decimals (0..19: the fast path below 16, the exact fallback
// above). Besides the value itself, the halves between the decimals nearest to it and their
// neighbours one bit away are checked too, where the rounding has to decide: random bits rarely
// land there. Every text must equal snprintf's "%.*f" in the C locale, byte for byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/text/fixed_format.h"
#include "fuzz/fuzz_support.h"

namespace {

void check(double value, int decimals)
{
    static char mine[engine::max_fixed_size(32)];
    static char theirs[engine::max_fixed_size(32) + 1];
    const char* end = engine::format_fixed(mine, value, decimals);
    const int size = std::snprintf(theirs, sizeof theirs, "%.*f", decimals, value);
    fuzz::require(size >= 0 && end - mine == size && std::memcmp(mine, theirs, static_cast<std::size_t>(size)) == 0,
                  "format_fixed differs from printf");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
    const int decimals = size > sizeof value ? data[sizeof value] % 20 : 2;
    check(value, decimals);

    // The half between the two decimals around the value, and a bit either side of it.
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::isfinite(scaled) && std::fabs(scaled) < 1e17) {
        const double half = (std::floor(scaled) + 0.5) / scale;
        for (const double v : {half, std::nextafter(half, std::numeric_limits<double>::infinity()),
                               std::nextafter(half, -std::numeric_limits<double>::infinity())})
            check(v, decimals);
    }
    return 0;
}
