#pragma once
// The entry every process of Velto goes through, the product's and the test
// executable's alike.

namespace velto {

int principale(int argc, char** argv);

// True when a graphical display can be reached (or Qt was told which platform to use).
bool schermoDisponibile();

}  // namespace velto
