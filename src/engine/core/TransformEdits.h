#pragma once
// A count of every edit of any transform's local pose or parent, for values derived from many transforms' local
// values (a zombie's reach bound over its bones): such a value stands while the count stays, without reading
// each transform again. Apart from Transform.h so that few files see it.
#include <cstdint>

namespace dg {

struct TransformEdits {
    static std::uint64_t count; // raised by every transform edit; defined in Transform.cpp
};

} // namespace dg
