#include "motore/Antivirus/ControlliMac.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ServiziAllAvvio.h"

namespace velto::ControlliMac {
namespace {

constexpr std::array<std::string_view, 6> interpretiPerPercorso = {
    "/bin/bash", "/bin/sh", "/bin/zsh", "/usr/bin/python3", "/usr/bin/osascript", "/usr/bin/perl"};
constexpr std::array<std::string_view, 3> interpretiPerNome = {"node", "python3", "bash"};
// The system's own tools: not worth scanning as a service's program.
constexpr std::array<std::string_view, 3> cartelleDiSistema = {"/System/", "/usr/bin/", "/bin/"};

bool interprete(const std::string& programma) {
    const std::string nome = std::filesystem::path(programma).filename().string();
    return std::find(interpretiPerPercorso.begin(), interpretiPerPercorso.end(), programma) !=
               interpretiPerPercorso.end() ||
           std::find(interpretiPerNome.begin(), interpretiPerNome.end(), nome) != interpretiPerNome.end();
}

std::string doveDi(CerchiaAvvio cerchia) {
    switch (cerchia) {
        case CerchiaAvvio::utente: return perIlTuoUtente;
        case CerchiaAvvio::tuttiGliUtenti: return perTuttiGliUtenti;
        case CerchiaAvvio::sistema: break;
    }
    return perIlSistema;
}

}  // namespace

std::optional<std::string> copioneDi(const std::string& programma, const std::vector<std::string>& argomenti) {
    if (!interprete(programma)) return std::nullopt;
    for (std::size_t i = 1; i < argomenti.size(); ++i)
        if (!argomenti[i].starts_with("-")) return argomenti[i];
    return std::nullopt;
}

std::vector<Servizio> leggiServizi() {
    std::vector<Servizio> servizi;
    for (const auto& voce : leggiVociAvvio()) {
        servizi.push_back({.plist = voce.file,
                           .label = voce.label,
                           .programma = voce.programma,
                           .copione = copioneDi(voce.programma, voce.argomenti),
                           .dove = doveDi(voce.cerchia),
                           .root = voce.cerchia == CerchiaAvvio::sistema});
    }
    return servizi;
}

std::vector<std::string> programmiDeiServizi() {
    std::vector<std::string> candidati;
    for (const auto& voce : leggiVociAvvio()) {
        if (!voce.programma.empty()) candidati.push_back(voce.programma);
        for (std::size_t i = 1; i < voce.argomenti.size(); ++i)
            if (voce.argomenti[i].starts_with("/")) candidati.push_back(voce.argomenti[i]);
    }
    std::vector<std::string> programmi;
    for (auto& p : candidati) {
        const bool diSistema = std::any_of(cartelleDiSistema.begin(), cartelleDiSistema.end(),
                                           [&](std::string_view c) { return p.starts_with(c); });
        std::error_code e;
        if (!diSistema && p.starts_with("/") && std::filesystem::exists(luoghi().diSistema(p), e))
            programmi.push_back(std::move(p));
    }
    return programmi;
}

}  // namespace velto::ControlliMac
