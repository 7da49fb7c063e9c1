#pragma once
// Staging that goes through the product's own jobs: their answers come back
// on the event loop, which turns here until they are in.
#include <functional>

namespace velto::Prove {

// Turns the event loop until `fatto` answers true or `massimoMs` of real time
// have passed; true when `fatto` was reached.
bool giraFinche(const std::function<bool()>& fatto, int massimoMs = 30000);

}  // namespace velto::Prove
