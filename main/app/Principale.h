#pragma once
// The entry every process of Velto goes through, the product's and the test
// executable's alike.

namespace velto {

int principale(int argc, char** argv);

}  // namespace velto
