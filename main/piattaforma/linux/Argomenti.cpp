#include "piattaforma/Argomenti.h"

namespace velto {
namespace {
std::vector<std::string>& lista() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

// Written once on the main thread before any other thread exists.
const std::vector<std::string>& argomentiProcesso() { return lista(); }
void impostaArgomentiProcesso(std::vector<std::string> argomenti) { lista() = std::move(argomenti); }

}  // namespace velto
