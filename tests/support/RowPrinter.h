#pragma once

#include <ostream>

namespace kzm::test {

// A table row prints as its label (or its name), so a failing row says which
// it is in words, not as a dump of its bytes. A test file brings these into
// its rows' namespace with `using kzm::test::PrintTo;`, where GoogleTest's
// printer finds them.
template <typename Row>
requires requires(std::ostream &os, const Row &row)
{
    os << row.label;
}
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.label;
}

template <typename Row>
requires(
    requires(std::ostream &os, const Row &row) { os << row.name; } &&
    !requires(std::ostream & os, const Row &row) { os << row.label; }) void PrintTo(const Row &row,
                                                                                    std::ostream *os)
{
    *os << row.name;
}

} // namespace kzm::test
