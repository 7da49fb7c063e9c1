/*
 * Holds the process's single set of hooks, null until filled; filling it again destroys the former
 * set and leaves earlier pointers dangling.
 */
#include "app/AgganciProve.h"

#include <memory>

namespace velto {
namespace {

std::unique_ptr<AgganciProve>& agganci() {
    static std::unique_ptr<AgganciProve> a;
    return a;
}

}  // namespace

void impostaAgganciProve(AgganciProve a) { agganci() = std::make_unique<AgganciProve>(std::move(a)); }
const AgganciProve* agganciProve() { return agganci().get(); }

}  // namespace velto
