// Reading the numbers of a list's property bag. The lists describe their
// scroll-bar numbers with value type 2, which a layout stores as a dword,
// while a host may store them (the floating flag above all) as ints: either
// numeric map holds them.
#pragma once

namespace Kavio {

struct IVariableParam;

enum class BagMap { Int, Dword };

// The number the bag holds under `id` in the `first` map, else in the other
// numeric one, taken out of the bag; false (and `out` unchanged) when neither
// map holds it.
bool TakeNumber(IVariableParam* bag, unsigned id, BagMap first, int* out);

} // namespace Kavio
