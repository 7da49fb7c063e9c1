#pragma once
// The labels of one view's rows, told apart from their namesakes: one file
// name in two folders, one headline over several findings.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velto {

// A label that no other row of the view shares stays as it is; each label
// that another row shares becomes `distinto(i)`, what tells its row apart
// (the path, the folder).
std::vector<std::string> distintiDaiNomonimi(std::vector<std::string> etichette,
                                             const std::function<std::string(std::size_t)>& distinto);

}  // namespace velto
