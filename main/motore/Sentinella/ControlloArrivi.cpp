#include "motore/Sentinella/ControlloArrivi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <array>
#include <cerrno>
#include <filesystem>
#include <future>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "motore/Antivirus/Collegamenti.h"
#include "motore/Antivirus/EsaminatoreAntivirus.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Sentinella/RicercaRegolaLenta.h"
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
    std::shared_ptr<MotoreAntivirus> motore;
    bool inTempo = true;   // the installed engine came (or there is none to come)
    std::shared_ptr<std::future<std::unique_ptr<RegoleYara>>> scaricate;   // being read, when handed
};

// The installed engine, waited for; the download's set read beside it (a
// large one takes a couple of seconds) and never waited for here: its pass
// comes after the installed verdicts are out.
Regole regoleInTempo(const AttesaRegole& attesa) {
    const auto scadenza = std::chrono::steady_clock::now() + attesa.limite;
    std::function<std::unique_ptr<MotoreAntivirus>()> crea =
        attesa.crea ? attesa.crea : [] { return MotoreAntivirus::crea(true, ScaricateDa::nessuna); };
    std::function<std::unique_ptr<RegoleYara>()> scaricate = attesa.scaricate;
    if (!scaricate) {
        // The record of the set's slow rules is read here, before any sandbox
        // this child enters while the set is still being read.
        std::vector<std::string> lente = RegoleLente::di(improntaDalGenitore().value_or(std::string()));
        scaricate = [lente = std::move(lente)] { return scaricateDalGenitore(lente); };
    }
    Regole r;
    if (attesa.scaricate || scaricateDalGenitoreDate()) {
        auto insieme = std::make_shared<std::promise<std::unique_ptr<RegoleYara>>>();
        auto pronto = std::make_shared<std::future<std::unique_ptr<RegoleYara>>>(insieme->get_future());
        try {
            std::thread([insieme, scaricate = std::move(scaricate)] { insieme->set_value(scaricate()); }).detach();
            r.scaricate = std::move(pronto);
        } catch (const std::system_error&) {
        }
    }
    auto motore = entro<std::shared_ptr<MotoreAntivirus>>(
        scadenza, [crea = std::move(crea)] { return std::shared_ptr<MotoreAntivirus>(crea()); });
    if (!motore) {
        r.inTempo = false;
        return r;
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

Controllati controllaArrivi(const std::vector<std::string>& percorsi, const AttesaRegole& attesa,
                            const SuEsito& suEsito) {
    Controllati c;
    c.inizio = std::chrono::steady_clock::now();
    Regole regole = regoleInTempo(attesa);
    c.motore = regole.motore;
    c.scaricate = std::move(regole.scaricate);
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
        if (suEsito) suEsito(esiti.size() - 1, esiti.back());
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
    for (std::size_t k = 0; k < candidati.size(); ++k) {
        EsitoArrivo& e = esiti[candidati[k]];
        EsitoArrivo dopo = applicaReputazione(e, risposte[k]);
        if (dopo == e) continue;
        e = std::move(dopo);
        if (suEsito) suEsito(candidati[k], e);
    }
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

std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti, const MotoreAntivirus* motore,
                                                const SuEsito& suEsito) {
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
            for (std::size_t i = 0; i < esiti.size(); ++i)
                if (esiti[i].percorso == f.percorso) {
                    esiti[i] = nonGuardatoDalleRegole(std::move(esiti[i]), Livello::info, notaArchivioNonGuardato);
                    if (suEsito) suEsito(i, esiti[i]);
                }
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
                if (suEsito) suEsito(i, esiti[i]);
                break;
            }
    }
    return esiti;
}

namespace {

// The regular file at `file`, opened without following a last link, within the size the rules read.
int apriFileRegolare(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || s.st_size > massimoByteEsameArrivo) {
        ::close(fd);
        return -1;
    }
    return fd;
}

EsitoArrivo nonFinite(EsitoArrivo e, const std::string& regola) {
    if (e.livello == Livello::pericoloso) return e;
    const std::string nota = notaScaricateNonFinite(regola);
    if (e.spiegazione.find(nota.substr(1)) == std::string::npos) e.spiegazione += e.spiegazione.empty() ? nota.substr(1) : nota;
    return e;
}

}  // namespace

std::optional<std::string> fileDaRileggere(const EsitoArrivo& e) {
    if (e.livello == Livello::pericoloso || e.tipo == Tipo::estensione || e.tipo == Tipo::servizio) return std::nullopt;
    if (const auto c = leggiCollegamento(e.percorso)) {
        if (c->dove != Collegamento::Dove::file) return std::nullopt;
        return c->reale;
    }
    if (e.tipo == Tipo::app) return eseguibileDellApp(e.percorso);
    return e.percorso;
}

int apriDaRileggere(const std::string& file) { return apriFileRegolare(file); }

std::vector<DaRileggere> apriPerLeScaricate(const std::vector<EsitoArrivo>& esiti) {
    std::vector<DaRileggere> aperti;
    for (std::size_t i = 0; i < esiti.size(); ++i) {
        const auto file = fileDaRileggere(esiti[i]);
        if (!file) continue;
        const int fd = apriFileRegolare(*file);
        if (fd >= 0) aperti.push_back({i, *file, fd});
    }
    return aperti;
}

PassataScaricate passaLeScaricate(std::vector<EsitoArrivo> esiti, std::vector<DaRileggere> daRileggere,
                                  MotoreAntivirus& motore, std::chrono::steady_clock::time_point scadenza,
                                  int secondiPerFile, const SuEsito& suEsito) {
    PassataScaricate p;
    const auto dai = [&](std::size_t i, EsitoArrivo e) {
        if (e == esiti[i]) return;
        esiti[i] = std::move(e);
        if (suEsito) suEsito(i, esiti[i]);
    };
    motore.impostaAttesaScaricateSecondi(secondiPerFile);
    std::optional<EsaminatoreAntivirus> esaminatore;
    if (motore.conScaricate()) esaminatore.emplace(motore, QualiRegole::scaricate);
    const auto perFile = std::chrono::seconds(secondiPerFile);
    int fuoriTempo = 0;
    for (DaRileggere& d : daRileggere) {
        // Dangerous already (an archive with malware inside, since it was opened): an installed verdict it keeps.
        if (!esaminatore || esiti[d.indice].livello == Livello::pericoloso) {
            chiudiDescrittore(d.descrittore);
            continue;
        }
        // A file the pass has no time left for is one the download's rules did
        // not finish on; so is every file after a few they ran out of time on:
        // the next batch's installed verdicts wait for this pass to end.
        if (std::chrono::steady_clock::now() + perFile > scadenza ||
            fuoriTempo >= limitiAntivirus::massimiFuoriTempoScaricate) {
            dai(d.indice, nonFinite(esiti[d.indice], {}));
            chiudiDescrittore(d.descrittore);
            continue;
        }
        bool interrotto = false, nonLetto = false;
        const auto trovate = esaminatore->esaminaDescrittore(d.descrittore, d.file, &interrotto, &nonLetto);
        const EsitoArrivo& prima = esiti[d.indice];
        if (!trovate.empty()) {
            EsitoArrivo e = esitoDaRegole(prima.tipo, trovate, prima.percorso, prima.byte, prima.sito);
            e.data = prima.data;
            e.rete = prima.rete;
            dai(d.indice, std::move(e));
        } else if (interrotto) {
            // The rule to blame is looked for by a child of its own, never
            // here: the next batch's installed verdicts wait for this child.
            ++fuoriTempo;
            p.fuoriTempo.push_back(d.indice);
            p.righeRegistro.push_back(rigaScaricateNonFinite(prima.percorso, secondiPerFile, {}));
            dai(d.indice, nonFinite(prima, {}));
        }
        chiudiDescrittore(d.descrittore);
    }
    p.esiti = std::move(esiti);
    return p;
}

std::string rigaEsito(std::size_t indice, const EsitoArrivo& esito) {
    return "V\t" + std::to_string(indice) + "\t" + esitiInJson({esito}) + "\n";
}

std::string rigaRegistro(const std::string& riga) {
    std::string r = riga;
    // One line of the log is one line of the output.
    std::replace(r.begin(), r.end(), '\n', ' ');
    return "R\t" + r + "\n";
}

UscitaFiglio leggiUscita(std::string_view uscita) {
    UscitaFiglio u;
    std::map<std::size_t, EsitoArrivo> perPosto;
    std::vector<std::size_t> fuoriTempo;
    while (!uscita.empty()) {
        const std::size_t a = uscita.find('\n');
        // A line cut short by the child's end is no line.
        if (a == std::string_view::npos) break;
        const std::string_view riga = uscita.substr(0, a);
        uscita.remove_prefix(a + 1);
        if (riga == rigaFine.substr(0, 1)) {
            u.finita = true;
        } else if (riga.starts_with("R\t")) {
            u.righeRegistro.emplace_back(riga.substr(2));
        } else if (const auto fuori = RicercaRegolaLenta::indiceFuoriTempo(riga)) {
            fuoriTempo.push_back(*fuori);
        } else if (riga.starts_with("V\t")) {
            const std::string_view resto = riga.substr(2);
            const std::size_t t = resto.find('\t');
            std::size_t indice = 0;
            const auto [fine, errore] =
                std::from_chars(resto.data(), resto.data() + (t == std::string_view::npos ? 0 : t), indice);
            const auto uno = t == std::string_view::npos || errore != std::errc() || fine != resto.data() + t
                                 ? std::nullopt
                                 : esitiDaJson(resto.substr(t + 1));
            if (!uno || uno->size() != 1) {
                u.rotta = true;
                return u;
            }
            perPosto[indice] = uno->front();
        } else {
            u.rotta = true;
            return u;
        }
    }
    for (const std::size_t i : fuoriTempo)
        if (const auto e = perPosto.find(i); e != perPosto.end()) u.fuoriTempo.push_back(e->second);
    for (auto& [indice, e] : perPosto) u.esiti.push_back(std::move(e));
    return u;
}

std::optional<std::vector<EsitoArrivo>> esitiDelFiglio(std::string_view uscita) {
    UscitaFiglio u = leggiUscita(uscita);
    if (u.rotta || !u.finita) return std::nullopt;
    return std::move(u.esiti);
}

int principale(const std::vector<std::string>& percorsi) {
    limitaMemoriaDiQuestoProcesso(LimitiSentinella::memoriaMassimaFiglioByte);
    Impostazioni::soloLetturaNelProcesso();
    // Each verdict goes out the moment it is reached: a slow file, an archive
    // or the download's rules hold back no verdict already there, and what is
    // written stands even if the child is stopped at its limit.
    std::mutex scrittura;
    const SuEsito scrivi = [&](std::size_t i, const EsitoArrivo& e) {
        std::lock_guard g(scrittura);
        scriviTutto(STDOUT_FILENO, rigaEsito(i, e));
    };
    Controllati c = controllaArrivi(percorsi, {}, scrivi);
    std::vector<DaRileggere> daRileggere = c.scaricate ? apriPerLeScaricate(c.esiti) : std::vector<DaRileggere>{};
    auto esiti = esaminaArchiviArrivati(std::move(c.esiti), c.motore.get(), scrivi);
    const auto scadenza = c.inizio + std::chrono::seconds(LottiArrivi::limiteSecondi(percorsi.size())) -
                          LimitiSentinella::margineFineLotto;
    std::unique_ptr<RegoleYara> insieme;
    const bool pronto = c.scaricate && c.scaricate->wait_until(scadenza) == std::future_status::ready;
    if (pronto) insieme = c.scaricate->get();
    // A set not read in time: the watchdog judges these again once it is.
    if (c.scaricate && c.motore && !pronto)
        for (const DaRileggere& d : daRileggere) {
            esiti[d.indice] = nonGuardatoDalleRegole(std::move(esiti[d.indice]), Livello::info, notaScaricateNonPronte);
            scrivi(d.indice, esiti[d.indice]);
        }
    if (c.motore && insieme) {
        c.motore->aggiungiScaricate(std::move(insieme));
        const PassataScaricate p = passaLeScaricate(std::move(esiti), std::move(daRileggere), *c.motore, scadenza,
                                                    LimitiSentinella::secondiScaricatePerFile, scrivi);
        for (const auto& r : p.righeRegistro) scriviTutto(STDOUT_FILENO, rigaRegistro(r));
        for (const std::size_t i : p.fuoriTempo) scriviTutto(STDOUT_FILENO, RicercaRegolaLenta::rigaFuoriTempo(i));
    } else {
        for (const DaRileggere& d : daRileggere) chiudiDescrittore(d.descrittore);
    }
    scriviTutto(STDOUT_FILENO, std::string(rigaFine));
    return 0;
}

}  // namespace velto::ControlloArrivi
