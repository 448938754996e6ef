#pragma once

#include <string>
#include <string_view>

#include "model/EventStore.h"

namespace sonvel::test {

// Parses "0:90 3C 40, 100:80 3C 00" (time:status data1 data2, hex bytes) into an array.
void fill(EventArray& array, std::string_view text);
// The events of an array in the same form, e.g. "0:90 3C 40, 100:80 3C 00".
std::string dump(const EventArray& array);

}  // namespace sonvel::test
