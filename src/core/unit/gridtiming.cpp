#include "core/unit/gridtiming.h"

#include <array>

namespace tracory {

int picRateForOption(int option)
{
    static constexpr std::array<int, kGridTimingOptions> kPicRate{1, 2, 5, 10, 20, 50};
    return option >= 0 && option < kGridTimingOptions ? kPicRate[option] : 0;
}

} // namespace tracory
