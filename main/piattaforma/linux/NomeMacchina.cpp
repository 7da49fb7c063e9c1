#include "piattaforma/NomeMacchina.h"

#include <unistd.h>

#include <array>
#include <sstream>

#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

// The first word of the first line that is neither blank nor a comment.
std::string primaParola(const std::string& testo) {
    std::istringstream righe(testo);
    for (std::string riga; std::getline(righe, riga);) {
        std::istringstream parole(riga.substr(0, riga.find('#')));
        std::string parola;
        if (parole >> parola) return parola;
    }
    return {};
}

void aggiungi(std::set<std::string>& nomi, const std::string& nome) {
    if (nome.empty()) return;
    nomi.insert(nome);
    // "macchina.lan" also answers to "macchina", and the hosts file often lists both.
    const auto punto = nome.find('.');
    if (punto != std::string::npos && punto > 0) nomi.insert(nome.substr(0, punto));
}

}  // namespace

std::set<std::string> nomiDellaMacchina() {
    std::set<std::string> nomi;
    // The kernel's name as /proc tells it, under the system root like every
    // other system file, so a fixture root answers for it.
    const auto delKernel = leggiFileRegolare(luoghi().diSistema("/proc/sys/kernel/hostname").string(), 4096);
    if (delKernel) aggiungi(nomi, primaParola(*delKernel));
    if (!delKernel && luoghi().radice == "/") {
        std::array<char, 256> nome{};
        if (::gethostname(nome.data(), nome.size() - 1) == 0) aggiungi(nomi, nome.data());
    }
    if (const auto scritto = leggiFileRegolare(luoghi().diSistema("/etc/hostname").string(), 4096))
        aggiungi(nomi, primaParola(*scritto));
    return nomi;
}

}  // namespace velto
