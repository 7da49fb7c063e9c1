#include "motore/Sentinella/ControlloArrivi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <future>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "motore/Antivirus/Collegamenti.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/TabelleSicurezza.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "motore/Sistema/Uscita.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Archivio.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Sabbiera.h"

namespace velto::ControlloArrivi {
namespace {

using Tipo = EsitoArrivo::Tipo;
using Livello = EsitoArrivo::Livello;
namespace fs = std::filesystem;

// Files of these kinds are asked about only when their site of origin is known.
constexpr std::array<std::string_view, 5> estensioniDaRete = {"zip", "7z", "rar", "jar", "iso"};

std::optional<int> chiediReputazione(const EsitoArrivo& e) {
    std::string file = e.percorso;
    if (e.tipo == Tipo::app)
        if (const auto eseguibile = eseguibileDellApp(e.percorso)) file = *eseguibile;
    const auto impronta = sha256DelFile(file);
    return impronta ? reputazioneHash(*impronta) : std::nullopt;
}

// What `fa` makes, made on a thread of its own and waited for until
// `scadenza`. The thread owns what it builds until it hands it over: one left
// behind ends with the process, which never waits for it. With no thread to
// be had, nothing is ready in time.
template <typename T>
std::optional<T> entro(std::chrono::steady_clock::time_point scadenza, std::function<T()> fa) {
    auto promessa = std::make_shared<std::promise<T>>();
    auto pronto = promessa->get_future();
    try {
        std::thread([promessa, fa = std::move(fa)] { promessa->set_value(fa()); }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    if (pronto.wait_until(scadenza) != std::future_status::ready) return std::nullopt;
    return pronto.get();
}

struct Regole {
    std::shared_ptr<const MotoreAntivirus> motore;
    bool inTempo = true;             // the installed engine came (or there is none to come)
    bool scaricateInTempo = true;    // the download's set handed, when one was, came too
};

Regole regoleInTempo(const AttesaRegole& attesa) {
    const auto scadenza = std::chrono::steady_clock::now() + attesa.limite;
    std::function<std::unique_ptr<MotoreAntivirus>()> crea =
        attesa.crea ? attesa.crea : [] { return MotoreAntivirus::crea(true, ScaricateDa::nessuna); };
    std::function<std::unique_ptr<RegoleYara>()> scaricate =
        attesa.scaricate ? attesa.scaricate : [] { return scaricateDalGenitore(); };
    // Read beside the compile: a large download's set takes a couple of seconds.
    const bool date = attesa.scaricate || scaricateDalGenitoreDate();
    auto insieme = std::make_shared<std::promise<std::unique_ptr<RegoleYara>>>();
    auto insiemePronto = insieme->get_future();
    bool lettura = false;
    if (date) {
        try {
            std::thread([insieme, scaricate = std::move(scaricate)] { insieme->set_value(scaricate()); }).detach();
            lettura = true;
        } catch (const std::system_error&) {
        }
    }
    Regole r;
    auto motore = entro<std::shared_ptr<MotoreAntivirus>>(
        scadenza, [crea = std::move(crea)] { return std::shared_ptr<MotoreAntivirus>(crea()); });
    if (!motore) {
        r.inTempo = false;
        return r;
    }
    if (date && *motore) {
        r.scaricateInTempo = lettura && insiemePronto.wait_until(scadenza) == std::future_status::ready;
        if (r.scaricateInTempo) (*motore)->aggiungiScaricate(insiemePronto.get());
    }
    r.motore = std::move(*motore);
    return r;
}

// The path names something, looked at without following a link: a dangling
// link is an arrival, and so is a path a shut folder hides (it cannot be
// looked at, which is not the same as gone).
bool arrivoCheCe(const std::string& percorso) {
    struct stat s {};
    if (::lstat(percorso.c_str(), &s) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace

bool daControllareInRete(const EsitoArrivo& e) {
    if (!impostazioneAttiva("sentinella.rete")) return false;
    switch (e.tipo) {
        case Tipo::programma:
        case Tipo::copione:
        case Tipo::dmg:
        case Tipo::pkg: return true;
        case Tipo::app:
            return gradoDelLivello(e.livello) >= gradoDelLivello(Livello::info) || e.sito || e.percorso.starts_with("/Volumes/");
        case Tipo::file: {
            const std::string ext = estensioneMinuscola(e.percorso);
            return e.sito && std::find(estensioniDaRete.begin(), estensioniDaRete.end(), ext) != estensioniDaRete.end();
        }
        case Tipo::servizio:
        case Tipo::estensione: break;
    }
    return false;
}

EsitoArrivo applicaReputazione(EsitoArrivo e, std::optional<int> r) {
    if (!r) return e;
    e.rete = *r;
    e.inQuarantena.reset();
    e.lasciato.reset();
    if (*r >= sogliaMalwareConosciutoPercento) {
        e.titolo = titoloMalwareConosciuto(fs::path(e.percorso).filename().string());
        e.spiegazione = notaMalwareConosciuto(*r);
        e.livello = Livello::pericoloso;
    } else if (*r >= 0) {
        e.livello = almeno(e.livello, Livello::sospetto);
        e.spiegazione += notaConosciutoDaTeamCymru(*r);
    }
    return e;
}

Controllati controllaArrivi(const std::vector<std::string>& percorsi, const AttesaRegole& attesa) {
    const Regole regole = regoleInTempo(attesa);
    Controllati c;
    c.motore = regole.motore;
    std::vector<EsitoArrivo>& esiti = c.esiti;
    for (const auto& p : percorsi) {
        if (!arrivoCheCe(p)) continue;
        esiti.push_back(classificaArrivo(p, c.motore.get()));
        // Without all of Velto's rules, "no rule matches" is no proof: it gives way to why.
        if (!regole.inTempo)
            esiti.back() = nonGuardatoDalleRegole(std::move(esiti.back()), Livello::sospetto, notaRegoleNonCaricateInTempo);
        else if (!c.motore)
            esiti.back() = nonGuardatoDalleRegole(std::move(esiti.back()), Livello::sospetto, notaSenzaRegole);
        else if (!c.motore->senzaRegole().empty())
            esiti.back() = nonGuardatoDalleRegole(std::move(esiti.back()), Livello::info, notaRegoleMancanti);
        if (c.motore && !regole.scaricateInTempo)
            esiti.back() = nonGuardatoDalleRegole(std::move(esiti.back()), Livello::info, notaScaricateNonPronte);
    }
    std::vector<std::size_t> candidati;
    for (std::size_t i = 0; i < esiti.size() && candidati.size() < massimoDomandeInRete; ++i)
        if (esiti[i].livello != Livello::pericoloso && daControllareInRete(esiti[i])) candidati.push_back(i);
    if (candidati.empty()) return c;
    // One thread per look-up (at most twelve): each may wait its whole 3 s, so
    // they must all wait at once, not a core's worth at a time.
    std::vector<std::optional<int>> risposte(candidati.size());
    std::mutex lucchetto;
    {
        std::vector<std::jthread> domande;
        // A look-up with no thread to be had is not asked: its verdict stays as the rules gave it.
        try {
            for (std::size_t k = 0; k < candidati.size(); ++k)
                domande.emplace_back([&, k] {
                    const auto r = chiediReputazione(esiti[candidati[k]]);
                    std::lock_guard g(lucchetto);
                    risposte[k] = r;
                });
        } catch (const std::system_error&) {
        }
    }
    for (std::size_t k = 0; k < candidati.size(); ++k)
        esiti[candidati[k]] = applicaReputazione(std::move(esiti[candidati[k]]), risposte[k]);
    return c;
}

EsitoArrivo applicaEsameArchivio(EsitoArrivo e, const EsameArchivio& a) {
    e.inQuarantena.reset();
    e.lasciato.reset();
    if (!a.trovati.empty() && !a.trovati.front().regole.empty()) {
        const auto& primo = a.trovati.front();
        const bool eicar = std::any_of(primo.regole.begin(), primo.regole.end(),
                                       [](const RegolaTrovata& r) { return r.nome == "EICAR"; });
        const auto& prima = primo.regole.front();
        e.titolo = eicar ? titoloEicarNellArchivio
                         : titoloMalwareNellArchivio(prima.descrizione.empty() ? prima.nome : prima.descrizione);
        e.spiegazione = notaTrovatoNellArchivio(primo.dentro);
        e.regole.clear();
        for (const auto& t : a.trovati)
            for (const auto& r : t.regole) e.regole.push_back(r.nome + " (" + r.descrizione + ") · dentro: " + t.dentro);
        e.livello = Livello::pericoloso;
        return e;
    }
    // A walk a limit or an error cut short did not read every member.
    if (a.parziale) e = nonGuardatoDalleRegole(std::move(e), Livello::info, notaArchivioInParte);
    else if (a.errore) e = nonGuardatoDalleRegole(std::move(e), Livello::info, notaArchivioNonGuardato);
    if (a.cifrati >= 1) {
        e.livello = almeno(e.livello, Livello::info);
        e.spiegazione += notaCifratiNellArchivio(a.cifrati);
        e.spiegazione += notaArchivioCifrato;
    }
    return e;
}

std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti, const MotoreAntivirus* motore) {
    if (!motore) return esiti;
    // An arrived link to an archive is opened by its final real path (never
    // following a link from there), and the opening answers the link's verdict.
    std::vector<FileAperto> aperti;
    for (const auto& e : esiti) {
        if (e.livello == Livello::pericoloso) continue;
        const auto c = leggiCollegamento(e.percorso);
        if (c && c->dove != Collegamento::Dove::file) continue;
        const std::string& daAprire = c ? c->reale : e.percorso;
        if (!haEstensioneArchivio(e.percorso) && !haEstensioneArchivio(daAprire)) continue;
        for (FileAperto f : apriPrimaDellaSabbiera({daAprire})) {
            f.percorso = e.percorso;
            aperti.push_back(std::move(f));
        }
    }
    if (aperti.empty()) return esiti;
    preparaArchivi();
    if (!entraNellaSabbiera()) {
        // Their insides went unread: their verdicts must not read as if they had been looked into.
        for (const auto& f : aperti) {
            chiudiDescrittore(f.descrittore);
            for (auto& e : esiti)
                if (e.percorso == f.percorso)
                    e = nonGuardatoDalleRegole(std::move(e), Livello::info, notaArchivioNonGuardato);
        }
        return esiti;
    }
    // A path given twice was opened twice: each opening answers the next of its verdicts.
    std::vector<bool> guardato(esiti.size(), false);
    for (const auto& f : aperti) {
        const EsameArchivio esame = esaminaArchivioDalDescrittore(f.descrittore, *motore);
        chiudiDescrittore(f.descrittore);
        for (std::size_t i = 0; i < esiti.size(); ++i)
            if (!guardato[i] && esiti[i].percorso == f.percorso && esiti[i].livello != Livello::pericoloso) {
                esiti[i] = applicaEsameArchivio(std::move(esiti[i]), esame);
                guardato[i] = true;
                break;
            }
    }
    return esiti;
}

int principale(const std::vector<std::string>& percorsi) {
    limitaMemoriaDiQuestoProcesso(LimitiSentinella::memoriaMassimaFiglioByte);
    Impostazioni::soloLetturaNelProcesso();
    Controllati c = controllaArrivi(percorsi);
    const auto esiti = esaminaArchiviArrivati(std::move(c.esiti), c.motore.get());
    scriviTutto(STDOUT_FILENO, esitiInJson(esiti));
    return 0;
}

}  // namespace velto::ControlloArrivi
