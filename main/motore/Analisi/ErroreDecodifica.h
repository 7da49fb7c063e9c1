#pragma once
// The failure of reading a space record: the whole document is rejected.
#include <stdexcept>

namespace velto {

struct ErroreDecodifica : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writing a record that holds a value JSON cannot carry (a floating value that
// is not finite): the whole encoding fails.
struct ErroreCodifica : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace velto
