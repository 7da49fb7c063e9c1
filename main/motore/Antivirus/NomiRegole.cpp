/*
 * Decides how a matching rule is credited, titled and ranked. Credit and rank rest on the source
 * it was loaded from, and the name serves mainly to tell the system in the title. The test-file
 * check feeds the rank, and the rank feeds the sort.
 */
#include "motore/Antivirus/NomiRegole.h"

#include <algorithm>
#include <string_view>

#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

bool comincia(const std::string& nome, std::initializer_list<std::string_view> prefissi) {
    for (std::string_view p : prefissi)
        if (nome.starts_with(p)) return true;
    return false;
}

}  // namespace

bool regolaDiElastic(const std::string& nome) {
    return comincia(nome, {"MacOS_", "Macos_", "Linux_", "Multi_", "Windows_"}) &&
           nome.find("_Velto_") == std::string::npos;
}

std::string nomeRegolaDiOggi(const std::string& nome) {
    constexpr std::string_view vecchio = "MacOS_Velto_";
    // "MacOS_Velto_Persistenza_Temporanea" becomes "Velto_Servizio_Da_Cartella_Temporanea"; any
    // other ending is kept after "Velto_". The result no longer has the old prefix, so converting
    // a name twice is harmless.
    if (!nome.starts_with(vecchio)) return nome;
    const std::string resto = nome.substr(vecchio.size());
    return "Velto_" + (resto == "Persistenza_Temporanea" ? std::string("Servizio_Da_Cartella_Temporanea") : resto);
}

std::string autoreRegola(const RegolaTrovata& regola) {
    switch (regola.fonte) {
        case FonteRegola::velto: return "Velto";
        case FonteRegola::elastic: return "Elastic";
        case FonteRegola::scaricate: break;
    }
    return {};
}

std::string titoloMalware(const RegolaTrovata& regola) {
    const std::string cosa = nomeSenzaEquivoci(regola.descrizione.empty() ? regola.nome : regola.descrizione);
    if (comincia(regola.nome, {"Linux_", "Velto_Linux_"})) return titoloMalwarePerLinux(cosa);
    // Velto's stand-ins named like Elastic's macOS rules describe scripts that run on either system.
    const bool diMac = regolaDiElastic(regola.nome) ? comincia(regola.nome, {"MacOS_", "Macos_"})
                                                    : regola.nome.starts_with("Velto_MachO_");
    // Names with "Multi_" or "Windows_" count as Elastic's but not as macOS ones, so they fall
    // through to the generic title.
    if (diMac) return titoloMalwarePerMac(cosa);
    return titoloMalwareGenerico(cosa);
}

bool regolaDelFileDiProva(const RegolaTrovata& regola) {
    return regola.nome == "EICAR" && regola.fonte != FonteRegola::scaricate;
}

int gravitaRegola(const RegolaTrovata& regola) {
    if (regolaDelFileDiProva(regola)) return 0;
    return regola.fonte == FonteRegola::scaricate ? 1 : 2;
}

bool soloFileDiProva(const std::vector<RegolaTrovata>& regole) {
    // `all_of` is true for an empty list, so without the first test a file with no matches would
    // pass for the test file.
    return !regole.empty() && std::all_of(regole.begin(), regole.end(), regolaDelFileDiProva);
}

std::vector<RegolaTrovata> dallaPiuGrave(std::vector<RegolaTrovata> regole) {
    // The sort must be stable to keep equal ranks in arrival order: ranks 1, 2, 1 become 2, 1, 1
    // with the two 1s unswapped.
    std::stable_sort(regole.begin(), regole.end(),
                     [](const RegolaTrovata& a, const RegolaTrovata& b) { return gravitaRegola(a) > gravitaRegola(b); });
    return regole;
}

}  // namespace velto
