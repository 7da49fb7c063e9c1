#include "motore/Antivirus/ImpronteInRete.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <string_view>
#include <thread>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/DomandaDns.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
const std::string gruppoImpronte = "Impronte in rete";
// Installers in Downloads are asked about even though they are not programs.
constexpr std::array<std::string_view, 6> estensioniInstallatori = {"dmg", "pkg", "mpkg", "deb", "rpm", "appimage"};

std::optional<int> numeroFinale(const std::string& testo) {
    const auto fine = testo.find_last_not_of(' ');
    if (fine == std::string::npos) return std::nullopt;
    const auto inizio = testo.find_last_of(' ', fine);
    const std::string_view ultimo = std::string_view(testo).substr(inizio == std::string::npos ? 0 : inizio + 1,
                                                                   fine - (inizio == std::string::npos ? 0 : inizio + 1) + 1);
    int n = 0;
    const auto [p, e] = std::from_chars(ultimo.data(), ultimo.data() + ultimo.size(), n);
    if (e != std::errc() || p != ultimo.data() + ultimo.size()) return std::nullopt;
    return n;
}

struct Candidato {
    std::string percorso;
    std::int64_t modifica = 0;
};

bool fileRegolareLeggibile(const std::string& p, std::int64_t& modifica) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(p.c_str(), R_OK) != 0) return false;
    modifica = st.st_mtim.tv_sec;
    return true;
}

std::vector<Candidato> candidati(const std::vector<std::string>& fileDellaScansione, const std::set<std::string>& giaTrovati,
                                 const std::vector<std::string>& programmiTrovati, std::size_t massimo) {
    const auto& l = luoghi();
    std::set<std::string> insieme;
    for (const auto& p : ControlliMac::programmiDeiServizi()) insieme.insert(l.diSistema(p).string());
    insieme.insert(programmiTrovati.begin(), programmiTrovati.end());
    std::vector<std::string> prefissi = {(l.casa / "Downloads").string() + "/", l.diSistema("/Users/Shared").string() + "/",
                                         l.diSistema("/private/tmp").string() + "/"};
    if (const auto tmp = cartellaTemporaneaUtente()) prefissi.push_back(*tmp + "/");
    for (const auto& f : fileDellaScansione) {
        if (giaTrovati.contains(f)) continue;
        if (std::any_of(prefissi.begin(), prefissi.end(), [&](const std::string& p) { return f.starts_with(p); }) &&
            fileIniziaComeProgramma(f))
            insieme.insert(f);
    }
    const std::string scaricati = (l.casa / "Downloads").string();
    for (const auto& voce : elencaCartella(scaricati)) {
        const std::string e = estensioneMinuscola(voce);
        if (std::find(estensioniInstallatori.begin(), estensioniInstallatori.end(), e) != estensioniInstallatori.end())
            insieme.insert(scaricati + "/" + voce);
    }
    std::vector<Candidato> scelti;
    for (const auto& p : insieme) {
        Candidato c{p};
        if (!giaTrovati.contains(p) && fileRegolareLeggibile(p, c.modifica)) scelti.push_back(std::move(c));
    }
    std::stable_sort(scelti.begin(), scelti.end(), [](const Candidato& a, const Candidato& b) { return a.modifica > b.modifica; });
    if (scelti.size() > massimo) scelti.resize(massimo);
    return scelti;
}

std::optional<int> chiedi(const std::string& percorso) {
    const auto impronta = sha256DelFile(percorso);
    return impronta ? reputazioneHash(*impronta) : std::nullopt;
}

void chiediGliAltri(const std::vector<Candidato>& scelti, std::vector<std::optional<int>>& risultati,
                    ScansioneAntivirus& scansione) {
    std::mutex lucchetto;
    std::size_t prossimo = 1;
    const std::size_t lavoratori = std::min(scelti.size() - 1, massimiChiamantiRegistro);
    std::vector<std::jthread> fili;
    for (std::size_t i = 0; i < lavoratori; ++i)
        fili.emplace_back([&] {
            for (;;) {
                std::size_t indice = 0;
                {
                    std::lock_guard g(lucchetto);
                    if (prossimo >= scelti.size()) return;
                    indice = prossimo++;
                }
                if (scansione.fermataChiesta()) return;
                const auto r = chiedi(scelti[indice].percorso);
                std::lock_guard g(lucchetto);
                risultati[indice] = r;
            }
        });
}

}  // namespace

std::optional<std::string> sha256DelFile(const std::string& percorso) {
    return improntaDelFile(percorso, TipoImpronta::sha256, massimoByteImpronta);
}

std::optional<int> reputazioneHash(const std::string& impronta) {
    if (impronta.size() != 64) return std::nullopt;
    const std::string nome = impronta.substr(0, 32) + "." + impronta.substr(32) + "." + zonaRegistroImpronte;
    const RispostaTxt risposta = chiediTxt(nome, attesaRegistroMillisecondi);
    switch (risposta.esito) {
        case RispostaTxt::Esito::sconosciuto: return -1;
        case RispostaTxt::Esito::testo: return numeroFinale(risposta.testo);
        case RispostaTxt::Esito::senzaRisposta: break;
    }
    return std::nullopt;
}

EsitoImpronte controlloImpronteInRete(const std::vector<std::string>& fileDellaScansione,
                                      const std::set<std::string>& giaTrovati, const AvanzamentoScansione& avanzamento,
                                      const std::vector<std::string>& programmiTrovati, std::size_t massimo,
                                      ScansioneAntivirus& scansione) {
    if (!impostazioneAttiva("sentinella.rete"))
        return {ControlloMac{gruppoImpronte, "Confronto con i malware conosciuti", Livello::info, "spento",
                             "Si accende dalla schermata Antivirus, «Impronte in rete».", {}},
                {}};
    const auto scelti = candidati(fileDellaScansione, giaTrovati, programmiTrovati, massimo);
    if (scelti.empty()) return {};
    if (avanzamento) avanzamento("Chiedo le impronte dei programmi a Team Cymru", 0, 0);
    std::vector<std::optional<int>> risultati(scelti.size());
    risultati[0] = chiedi(scelti[0].percorso);
    if (!risultati[0])
        return {ControlloMac{gruppoImpronte, "Confronto con i malware conosciuti", Livello::info, "senza rete",
                             "Team Cymru non risponde: niente internet, oppure il DNS è bloccato.", {}},
                {}};
    if (scelti.size() > 1) chiediGliAltri(scelti, risultati, scansione);
    EsitoImpronte esito;
    std::size_t risposte = 0;
    std::vector<std::string> dettagli;
    for (std::size_t i = 0; i < scelti.size(); ++i) {
        if (!risultati[i]) continue;
        ++risposte;
        if (*risultati[i] < sogliaMalwareConosciutoPercento) continue;
        struct stat st {};
        const std::int64_t byte = ::lstat(scelti[i].percorso.c_str(), &st) == 0 ? st.st_size : 0;
        esito.trovati.push_back({scelti[i].percorso,
                                 {{"Team Cymru", "malware conosciuto: lo riconosce il " + std::to_string(*risultati[i]) +
                                                     "% degli antivirus"}},
                                 byte});
        dettagli.push_back(scelti[i].percorso);
    }
    const bool trovati = !esito.trovati.empty();
    esito.riga = ControlloMac{gruppoImpronte, "Programmi a rischio confrontati con i malware conosciuti",
                              trovati ? Livello::problema : Livello::ok,
                              trovati ? std::to_string(esito.trovati.size()) + " conosciuti"
                                      : std::to_string(risposte) + ", nessuno conosciuto",
                              "Team Cymru tiene l'elenco delle impronte dei malware visti dagli antivirus. Parte solo "
                              "l'impronta, mai il file.",
                              dettagli};
    return esito;
}

}  // namespace velto
