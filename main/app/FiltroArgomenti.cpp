#include "app/FiltroArgomenti.h"

#include <cstdlib>
#include <cstring>

#include "piattaforma/Argomenti.h"

extern char** environ;

namespace velto {

const std::map<std::string, std::set<std::string>>& argomentiPermessi() {
    static const std::map<std::string, std::set<std::string>> tabella{
        {"--controlla-arrivi", {}},
        {"--scansione-antivirus", {"--svelta"}},
        {"--analisi-figlio", {"--grado"}},
        {"--dopo-riavvio", {}},
        {"--verifica-regole", {}},
        {"--prepara-regole", {}},
        {"--mappa-figlio", {}},
    };
    return tabella;
}

std::vector<std::string> filtraArgomenti(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2) return argomenti;
    const auto voce = argomentiPermessi().find(argomenti[1]);
    if (voce == argomentiPermessi().end()) return {argomenti[0]};
    for (std::size_t i = 2; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        if (a.starts_with("-") && !voce->second.contains(a)) return {argomenti[0]};
    }
    return argomenti;
}

bool copiaInterattiva(const std::vector<std::string>& argomenti) {
    const auto filtrati = filtraArgomenti(argomenti);
    return filtrati.size() < 2 || filtrati[1] == "--dopo-riavvio";
}

void ripulisciAvvio(int argc, char** argv) {
    std::vector<std::string> lista(argv, argv + argc);
    impostaArgomentiProcesso(filtraArgomenti(lista));

    std::vector<std::string> daTogliere;
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        if (!voce.starts_with("VELTO_")) continue;
        daTogliere.emplace_back(voce.substr(0, voce.find('=')));
    }
    for (const auto& nome : daTogliere) unsetenv(nome.c_str());
}

}  // namespace velto
