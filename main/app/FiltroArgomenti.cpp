#include "app/FiltroArgomenti.h"

#include <cstdlib>
#include <cstring>

#include "piattaforma/Argomenti.h"

extern char** environ;

namespace velto {

namespace {
constexpr std::size_t senzaLimite = static_cast<std::size_t>(-1);
}  // namespace

const std::map<std::string, FormaModo>& formeModi() {
    static const std::map<std::string, FormaModo> tabella{
        {"--controlla-arrivi", {0, senzaLimite, {}, {}}},   // the files to check
        {"--scansione-antivirus", {1, 1, {"--svelta"}, {}}},   // the scan's kind
        {"--analisi-figlio", {0, 0, {}, {"--grado"}}},
        {"--dopo-riavvio", {2, 2, {}, {}}},       // the old copy's pid, the tries so far
        {"--verifica-regole", {1, 1, {}, {}}},    // the rule file
        {"--prepara-regole", {0, 1, {}, {}}},     // the parent's pid
        {"--mappa-figlio", {1, 1, {}, {}}},       // the folder
    };
    return tabella;
}

const std::map<std::string, std::set<std::string>>& argomentiPermessi() {
    static const std::map<std::string, std::set<std::string>> nomi = [] {
        std::map<std::string, std::set<std::string>> m;
        for (const auto& [modo, forma] : formeModi()) {
            auto& opzioni = m[modo];
            opzioni.insert(forma.interruttori.begin(), forma.interruttori.end());
            opzioni.insert(forma.conValore.begin(), forma.conValore.end());
        }
        return m;
    }();
    return nomi;
}

namespace {

bool rispettaLaForma(const FormaModo& forma, const std::vector<std::string>& argomenti) {
    std::set<std::string> viste;
    std::size_t proprie = 0;
    for (std::size_t i = 2; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        if (!a.starts_with("-")) {
            if (++proprie > forma.massimo) return false;
            continue;
        }
        const bool conValore = forma.conValore.contains(a);
        if ((!conValore && !forma.interruttori.contains(a)) || !viste.insert(a).second) return false;
        if (conValore && i + 1 < argomenti.size() && !argomenti[i + 1].starts_with("-")) ++i;
    }
    return proprie >= forma.minimo;
}

}  // namespace

std::vector<std::string> filtraArgomenti(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2) return argomenti;
    const auto voce = formeModi().find(argomenti[1]);
    if (voce == formeModi().end() || !rispettaLaForma(voce->second, argomenti)) return {argomenti[0]};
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
