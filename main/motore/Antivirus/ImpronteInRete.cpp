/*
 * Picks the files of a scan most worth asking about, hashes them and asks a public registry about
 * each fingerprint by DNS. The newest file is asked alone first: without a usable answer the check
 * ends there with an informational row, and the others are not asked. Otherwise several threads
 * share the rest through one counter, and the answers become findings and a summary row. Which
 * name servers stayed silent, and which deny names that exist, is remembered for the whole process
 * behind one lock; the last silence is also kept in a cache file.
 */
#include "motore/Antivirus/ImpronteInRete.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/ControlliMac.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/CartelleUtente.h"
#include "piattaforma/CartelleXdg.h"
#include "piattaforma/DomandaDns.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;
constexpr GruppoControllo gruppoImpronte = GruppoControllo::impronteInRete;
// Installers in Downloads are asked about even though they are not programs.
constexpr std::array<std::string_view, 6> estensioniInstallatori = {"dmg", "pkg", "mpkg", "deb", "rpm", "appimage"};

// The last space-separated word as a whole number: "12345 53 " gives 53, the trailing space being
// skipped. The word must be digits to its end, so "53%" gives nothing, as does blank text.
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

// lstat does not follow links, so a symbolic link is refused even when it leads to a regular file.
// `modifica` is written only on success.
bool fileRegolareLeggibile(const std::string& p, std::int64_t& modifica) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(p.c_str(), R_OK) != 0) return false;
    modifica = st.st_mtim.tv_sec;
    return true;
}

std::vector<Candidato> candidati(const std::vector<std::string>& fileDellaScansione, const std::set<std::string>& giaTrovati,
                                 const std::vector<std::string>& programmiTrovati, std::size_t massimo) {
    const auto& l = luoghi();
    // A set, so that a path named by several sources becomes one candidate and is asked about
    // once.
    std::set<std::string> insieme;
    for (const auto& p : ControlliMac::programmiDeiServizi()) insieme.insert(l.diSistema(p).string());
    insieme.insert(programmiTrovati.begin(), programmiTrovati.end());
    const auto scaricati = cartelleUtente(l, CartellaUtente::scaricati);
    // The closing slash keeps each prefix to a whole folder name: without it "/private/tmp" would
    // also match "/private/tmpx/file".
    std::vector<std::string> prefissi = {l.diSistema("/Users/Shared").string() + "/", l.diSistema("/private/tmp").string() + "/"};
    for (const auto& c : scaricati) prefissi.push_back(c.string() + "/");
    if (const auto tmp = cartellaTemporaneaUtente()) prefissi.push_back(*tmp + "/");
    for (const auto& f : fileDellaScansione) {
        if (giaTrovati.contains(f)) continue;
        // The prefix is compared first because it costs nothing, while the second test opens the
        // file to read its first bytes.
        if (std::any_of(prefissi.begin(), prefissi.end(), [&](const std::string& p) { return f.starts_with(p); }) &&
            fileIniziaComeProgramma(f))
            insieme.insert(f);
    }
    for (const auto& cartella : scaricati)
        for (const auto& voce : elencaCartella(cartella.string())) {
            const std::string e = estensioneMinuscola(voce);
            if (std::find(estensioniInstallatori.begin(), estensioniInstallatori.end(), e) != estensioniInstallatori.end())
                insieme.insert((cartella / voce).string());
        }
    std::vector<Candidato> scelti;
    for (const auto& p : insieme) {
        Candidato c{p};
        // `giaTrovati` is tested again here because the start-up programs, the disk walk's
        // programs and the installers entered the set without that test.
        if (!giaTrovati.contains(p) && fileRegolareLeggibile(p, c.modifica)) scelti.push_back(std::move(c));
    }
    // Newest first, so the cut to `massimo` drops the oldest. The set hands over the paths sorted
    // and the stable sort keeps that order among equal times, so the same files give the same
    // choice. The first one is also the file the check asks about alone.
    std::stable_sort(scelti.begin(), scelti.end(), [](const Candidato& a, const Candidato& b) { return a.modifica > b.modifica; });
    if (scelti.size() > massimo) scelti.resize(massimo);
    return scelti;
}

std::optional<int> chiedi(const std::string& percorso) {
    const auto impronta = sha256DelFile(percorso);
    return impronta ? reputazioneHash(*impronta) : std::nullopt;
}

// What this process knows of the name servers it asked. Never destroyed: a
// question on another thread may outlive the exit's destructors.
struct MemoriaServer {
    // Guards both maps. It is held for a lookup or a write and released before a DNS question; it
    // is not recursive, so ricordaMuto must be called without it.
    std::mutex lucchetto;
    std::map<std::string, Orologio::Istante> muti;   // server → when it last let a question go unanswered
    std::map<std::string, bool> onesti;              // server → whether it admits that a real name exists
};
MemoriaServer& memoria() {
    static auto* m = new MemoriaServer;
    return *m;
}

// The silence is also written for the other Velto processes (the arrival
// checks run in children of their own), in the app's cache folder.
std::filesystem::path segnoServerMuto() { return luoghi().cacheApp() / "dns-muto"; }

// This process's memory is looked at first, then the file shared with the others. A server silent
// 599 seconds ago is still left alone; at 600 it may be asked again.
bool mutoDaPoco(const std::string& server) {
    const auto adesso = orologio().adesso();
    {
        std::lock_guard g(memoria().lucchetto);
        const auto it = memoria().muti.find(server);
        if (it != memoria().muti.end() && adesso - it->second < ricordoServerMutoSecondi) return true;
    }
    const auto segno = segnoServerMuto();
    struct stat st {};
    // The file's modification time stands for the moment of the silence, so no date needs to be
    // stored inside.
    if (::stat(segno.c_str(), &st) != 0 || adesso - Orologio::Istante(std::chrono::seconds(st.st_mtime)) >= ricordoServerMutoSecondi)
        return false;
    const auto testo = leggiFileRegolare(segno.string(), 256);
    // The file holds a single server name, that of the latest silence. The comparison keeps one
    // server's silence from holding back questions to another, for instance after a change of
    // network.
    return testo && *testo == server;
}

void ricordaMuto(const std::string& server) {
    {
        std::lock_guard g(memoria().lucchetto);
        memoria().muti[server] = orologio().adesso();
    }
    // A folder that cannot be created is not an error here: the silence is already in memory, and
    // only the other processes miss it.
    std::error_code e;
    std::filesystem::create_directories(segnoServerMuto().parent_path(), e);
    scriviFileAtomico(segnoServerMuto(), server);
}

// A server that answers "no such name" for the registry's own zone, which
// exists, would say the same of every fingerprint: its answers prove nothing.
std::optional<bool> serverOnesto(const std::string& server) {
    {
        std::lock_guard g(memoria().lucchetto);
        const auto it = memoria().onesti.find(server);
        if (it != memoria().onesti.end()) return it->second;
    }
    // Asked without the lock, so two threads may both try the same server at once. That costs one
    // more question, and the later result is the one kept.
    const RispostaTxt prova = chiediTxt(zonaRegistroImpronte, attesaRegistroMillisecondi);
    if (prova.esito == RispostaTxt::Esito::senzaRisposta) {
        if (prova.scaduta) ricordaMuto(server);
        // No verdict is stored when the trial gets no answer, so a later call can try again.
        return std::nullopt;
    }
    // Only the denial of the name counts against the server. A reply that the name exists but has
    // no text is enough to pass.
    const bool onesto = !prova.nomeInesistente;
    std::lock_guard g(memoria().lucchetto);
    memoria().onesti[server] = onesto;
    return onesto;
}

// Asks about every candidate but the first, which the caller has already dealt with. There must be
// at least two: with an empty list `size() - 1` would wrap round to a huge number.
void chiediGliAltri(const std::vector<Candidato>& scelti, std::vector<std::optional<int>>& risultati,
                    ScansioneAntivirus& scansione) {
    std::mutex lucchetto;
    std::size_t prossimo = 1;
    // Five candidates get 4 threads, one each; 150 get 12, which take the next index as they
    // finish.
    const std::size_t lavoratori = std::min(scelti.size() - 1, massimiChiamantiRegistro);
    // Declared after the lock and the counter, so it is destroyed before them: a jthread joins
    // when destroyed, and the function returns only when all the answers are in.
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
                // A stop is noticed between files, not within one. The index just taken keeps an
                // empty result, which the caller counts as unanswered.
                if (scansione.fermataChiesta()) return;
                // Hashing and asking happen outside the lock; inside it the threads would wait for
                // each other and run one at a time.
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

RispostaRegistro chiediAlRegistro(const std::string& impronta) {
    using E = RispostaRegistro::Esito;
    if (impronta.size() != 64) return {};
    const std::string server = serverDns();
    // Read once, so that the silence or the honesty found below is recorded under the name checked
    // here.
    if (mutoDaPoco(server)) return {};
    // A DNS label holds at most 63 characters and the fingerprint has 64, so it is split into two
    // labels of 32 before the zone.
    const std::string nome = impronta.substr(0, 32) + "." + impronta.substr(32) + "." + zonaRegistroImpronte;
    const RispostaTxt risposta = chiediTxt(nome, attesaRegistroMillisecondi);
    switch (risposta.esito) {
        case RispostaTxt::Esito::testo: {
            const auto percento = numeroFinale(risposta.testo);
            return percento ? RispostaRegistro{E::nota, *percento} : RispostaRegistro{};
        }
        case RispostaTxt::Esito::sconosciuto: {
            // Here the server did not deny the name, so its honesty is not in question and no
            // trial is needed.
            if (!risposta.nomeInesistente) return {E::sconosciuta, 0};
            const auto onesto = serverOnesto(server);
            if (!onesto) return {};
            return {*onesto ? E::sconosciuta : E::nonVerificabile, 0};
        }
        case RispostaTxt::Esito::senzaRisposta:
            if (risposta.scaduta) ricordaMuto(server);
            break;
    }
    return {};
}

std::optional<int> reputazioneHash(const std::string& impronta) {
    const RispostaRegistro r = chiediAlRegistro(impronta);
    switch (r.esito) {
        case RispostaRegistro::Esito::nota: return r.percento;
        case RispostaRegistro::Esito::sconosciuta: return -1;
        case RispostaRegistro::Esito::senzaRisposta:
        case RispostaRegistro::Esito::nonVerificabile: break;
    }
    return std::nullopt;
}

EsitoImpronte controlloImpronteInRete(const std::vector<std::string>& fileDellaScansione,
                                      const std::set<std::string>& giaTrovati, const AvanzamentoScansione& avanzamento,
                                      const std::vector<std::string>& programmiTrovati, std::size_t massimo,
                                      ScansioneAntivirus& scansione) {
    if (!impostazioneAttiva("sentinella.rete"))
        return {ControlloMac{gruppoImpronte, titoloConfrontoConosciuti, Livello::info, "spento",
                             notaImpronteSpente, {}},
                {}};
    const auto scelti = candidati(fileDellaScansione, giaTrovati, programmiTrovati, massimo);
    if (scelti.empty()) return {};
    if (avanzamento) avanzamento(passoChiedoLeImpronte, 0, 0);
    // Each file as it was before its digest was read: a finding is of that
    // file alone, and of none when it changed meanwhile.
    std::vector<std::optional<IdentitaFile>> prima;
    for (const auto& c : scelti) prima.push_back(identitaSenzaSeguire(c.percorso));
    std::vector<std::optional<int>> risultati(scelti.size());
    const auto impronta = sha256DelFile(scelti[0].percorso);
    // The full answer is asked for, not just the number, because reputazioneHash gives nothing
    // both for silence and for a server that denies real names, and the two need different rows.
    const RispostaRegistro primo = impronta ? chiediAlRegistro(*impronta) : RispostaRegistro{};
    if (primo.esito == RispostaRegistro::Esito::nonVerificabile)
        return {ControlloMac{gruppoImpronte, titoloConfrontoConosciuti, Livello::info, valoreNonVerificabile,
                             notaDnsSenzaNomi,
                             {}},
                {}};
    if (primo.esito == RispostaRegistro::Esito::nota) risultati[0] = primo.percento;
    if (primo.esito == RispostaRegistro::Esito::sconosciuta) risultati[0] = -1;
    if (!risultati[0])
        return {ControlloMac{gruppoImpronte, titoloConfrontoConosciuti, Livello::info, "senza rete",
                             notaTeamCymruNonRisponde, {}},
                {}};
    // All the threads have ended when this returns, so the results are read below without a lock.
    if (scelti.size() > 1) chiediGliAltri(scelti, risultati, scansione);
    EsitoImpronte esito;
    std::size_t risposte = 0;
    std::vector<std::string> dettagli;
    for (std::size_t i = 0; i < scelti.size(); ++i) {
        if (!risultati[i]) continue;
        ++risposte;
        // With the threshold at 10, a file at 9 percent is passed over and one at 10 is reported.
        // An unknown file holds -1, so it is passed over too, but has already been counted as an
        // answer.
        if (*risultati[i] < sogliaMalwareConosciutoPercento) continue;
        struct stat st {};
        const std::int64_t byte = ::lstat(scelti[i].percorso.c_str(), &st) == 0 ? st.st_size : 0;
        // The identity is taken again after the digest and compared with the earlier one. On a
        // mismatch the finding is still reported, but carries no identity.
        const bool stesso = stessoFile(prima[i], identitaSenzaSeguire(scelti[i].percorso));
        esito.trovati.push_back({scelti[i].percorso,
                                 {{"Team Cymru", motivoMalwareConosciuto(*risultati[i])}},
                                 byte,
                                 stesso ? prima[i] : std::nullopt});
        dettagli.push_back(nomeSenzaEquivoci(scelti[i].percorso));
    }
    const bool trovati = !esito.trovati.empty();
    // The count shown is of answers, not of candidates: if 148 of 150 answered and none is known,
    // the row reads "148, nessuno conosciuto".
    esito.riga = ControlloMac{gruppoImpronte, titoloProgrammiConfrontati,
                              trovati ? Livello::problema : Livello::ok,
                              trovati ? conteggio(static_cast<std::int64_t>(esito.trovati.size()), "conosciuto", "conosciuti")
                                      : std::to_string(risposte) + ", nessuno conosciuto",
                              notaProgrammiConfrontati,
                              dettagli};
    return esito;
}

}  // namespace velto
