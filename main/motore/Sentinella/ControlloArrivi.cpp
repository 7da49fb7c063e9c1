#include "motore/Sentinella/ControlloArrivi.h"

#include <fcntl.h>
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
#include "motore/Antivirus/EsaminatoreAntivirus.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/InizioFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/RegoleLente.h"
#include "motore/Formato/AccorciaNelMezzo.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/FlussoArrivi.h"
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

namespace {

// How serious a member's finding is: that of its most serious match.
int gravitaDelTrovato(const Archivi::Trovato& t) {
    int g = 0;
    for (const RegolaTrovata& r : t.regole) g = std::max(g, gravitaRegola(r));
    return g;
}

// The members that matched, the most serious first, and each one's matches so.
std::vector<Archivi::Trovato> dalPiuGrave(const std::vector<Archivi::Trovato>& trovati) {
    std::vector<Archivi::Trovato> r;
    for (const Archivi::Trovato& t : trovati)
        if (!t.regole.empty()) r.push_back({t.dentro, dallaPiuGrave(t.regole)});
    std::stable_sort(r.begin(), r.end(), [](const Archivi::Trovato& a, const Archivi::Trovato& b) {
        return gravitaDelTrovato(a) > gravitaDelTrovato(b);
    });
    return r;
}

// The findings a verdict lists: the worst members' matches, as many as the
// bound lets through, and how many more members matched.
std::vector<std::string> regoleDegliArchivi(const std::vector<Archivi::Trovato>& trovati) {
    using namespace LimitiSentinella;
    std::vector<std::string> regole;
    std::size_t nominati = 0;
    for (const Archivi::Trovato& t : trovati) {
        if (nominati == massimiFileNominatiPerEsito || regole.size() + 1 >= massimeRegolePerEsito) break;
        ++nominati;
        const std::string dentro = accorciaNelMezzo(t.dentro, massimoByteNomeDentro);
        for (const RegolaTrovata& r : t.regole) {
            if (regole.size() + 1 >= massimeRegolePerEsito) break;
            regole.push_back(r.nome + " (" + r.descrizione + ") · dentro: " + dentro);
        }
    }
    if (trovati.size() > nominati) regole.push_back(altriFileDentro(trovati.size() - nominati));
    return regole;
}

}  // namespace

EsitoArrivo applicaEsameArchivio(EsitoArrivo e, const EsameArchivio& a) {
    e.inQuarantena.reset();
    e.lasciato.reset();
    const std::vector<Archivi::Trovato> trovati = dalPiuGrave(a.trovati);
    if (!trovati.empty()) {
        const Archivi::Trovato& primo = trovati.front();
        const RegolaTrovata& peggiore = primo.regole.front();
        // The worst member stands for the archive: the test file only when every member found is that file.
        e.titolo = gravitaDelTrovato(primo) == 0
                       ? titoloEicarNellArchivio
                       : titoloMalwareNellArchivio(peggiore.descrizione.empty() ? peggiore.nome : peggiore.descrizione);
        e.spiegazione = notaTrovatoNellArchivio(accorciaNelMezzo(primo.dentro, LimitiSentinella::massimoByteNomeDentro));
        e.regole = regoleDegliArchivi(trovati);
        e.livello = Livello::pericoloso;
        return e;
    }
    // A walk a limit or an entry that would not be read cut short did not
    // read every member: what it left is no proof of anything, and a file
    // built to pad past a limit is told like one that outlasted its check.
    const bool eraPulito = e.livello == Livello::pulito;
    if (a.parziale) e = nonGuardatoDalleRegole(std::move(e), Livello::sospetto, notaArchivioInParte);
    else if (a.errore && a.voci > 0) e = nonGuardatoDalleRegole(std::move(e), Livello::sospetto, notaArchivioInterrotto);
    else if (a.errore) e = nonGuardatoDalleRegole(std::move(e), Livello::info, notaArchivioNonGuardato);
    if (eraPulito && (a.parziale || (a.errore && a.voci > 0)))
        e.titolo = titoloArchivioInParte(fs::path(e.percorso).filename().string());
    if (a.cifrati >= 1) {
        e.livello = almeno(e.livello, Livello::info);
        e.spiegazione += notaCifratiNellArchivio(a.cifrati);
        e.spiegazione += notaArchivioCifrato;
    }
    return e;
}

std::optional<std::string> archivioDaAprire(const EsitoArrivo& e) {
    if (e.livello == Livello::pericoloso) return std::nullopt;
    // An arrived link to an archive is opened by its final real path (never
    // following a link from there), and the opening answers the link's verdict.
    const auto c = leggiCollegamento(e.percorso);
    if (c && c->dove != Collegamento::Dove::file) return std::nullopt;
    std::string daAprire = c ? c->reale : e.percorso;
    if (!haEstensioneArchivio(e.percorso) && !haEstensioneArchivio(daAprire)) return std::nullopt;
    struct stat s {};
    if (::lstat(daAprire.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return daAprire;
}

EsitoArrivo inEsame(EsitoArrivo e) {
    const bool eraPulito = e.livello == Livello::pulito;
    e = nonGuardatoDalleRegole(std::move(e), Livello::info, notaArchivioInEsame);
    if (eraPulito) e.titolo = titoloArchivioInEsame(fs::path(e.percorso).filename().string());
    return e;
}

std::vector<EsitoArrivo> esaminaArchiviArrivati(std::vector<EsitoArrivo> esiti, const MotoreAntivirus* motore,
                                                const SuEsito& suEsito) {
    struct DaGuardare {
        std::size_t indice;
        int descrittore = -1;
    };
    // A path given twice is opened twice: each opening answers its own verdict.
    std::vector<DaGuardare> archivi;
    for (std::size_t i = 0; i < esiti.size(); ++i) {
        const auto file = archivioDaAprire(esiti[i]);
        if (!file) continue;
        DaGuardare d{i};
        if (motore)
            for (const FileAperto& f : apriPrimaDellaSabbiera({*file})) d.descrittore = f.descrittore;
        archivi.push_back(d);
    }
    const bool aperti = std::any_of(archivi.begin(), archivi.end(), [](const DaGuardare& d) { return d.descrittore >= 0; });
    bool inSabbiera = false;
    if (aperti) {
        preparaArchivi();
        inSabbiera = entraNellaSabbiera();
    }
    const auto dai = [&](std::size_t i, EsitoArrivo e) {
        esiti[i] = std::move(e);
        if (suEsito) suEsito(i, esiti[i]);
    };
    for (const DaGuardare& d : archivi) {
        // Without rules its words already say it was not checked.
        if (!motore) {
            dai(d.indice, esiti[d.indice]);
            continue;
        }
        // Not opened, or no sandbox to read it in: its insides went unread, and its verdict must not read as if they had been.
        if (d.descrittore < 0 || !inSabbiera) {
            if (d.descrittore >= 0) chiudiDescrittore(d.descrittore);
            dai(d.indice, nonGuardatoDalleRegole(esiti[d.indice], Livello::info, notaArchivioNonGuardato));
            continue;
        }
        const EsameArchivio esame = esaminaArchivioDalDescrittore(d.descrittore, *motore);
        chiudiDescrittore(d.descrittore);
        dai(d.indice, applicaEsameArchivio(esiti[d.indice], esame));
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

// The installed rules went through the whole file: none of the words of a file they left unread.
bool letteDalleInstallate(const EsitoArrivo& e) {
    for (const std::string_view nota : {std::string_view(notaNonLetto), std::string_view(notaTroppoGrandePerLeRegole),
                                        std::string_view(notaRegoleNonCaricateInTempo), std::string_view(notaSenzaRegole)})
        if (e.spiegazione.find(nota.substr(1)) != std::string::npos) return false;
    return e.spiegazione.find(notaInstallateNonFinite(limitiAntivirus::attesaScansioneSecondi).substr(1)) == std::string::npos;
}

// `secondi` the time the download's rules had on the file; none when they had no time to start.
EsitoArrivo nonFinite(EsitoArrivo e, std::optional<int> secondi, const std::string& regola) {
    if (e.livello == Livello::pericoloso) return e;
    const bool intere = letteDalleInstallate(e);
    const std::string nota = secondi ? notaScaricateNonFinite(*secondi, intere, regola) : notaScaricateSenzaTempo(intere);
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
            dai(d.indice, nonFinite(esiti[d.indice], std::nullopt, {}));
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
            dai(d.indice, nonFinite(prima, secondiPerFile, {}));
        }
        chiudiDescrittore(d.descrittore);
    }
    p.esiti = std::move(esiti);
    return p;
}

int principale(const std::vector<std::string>& percorsi) {
    limitaMemoriaDiQuestoProcesso(LimitiSentinella::memoriaMassimaFiglioByte);
    Impostazioni::soloLetturaNelProcesso();
    // Each verdict goes out the moment it is reached: a slow file, an archive
    // or the download's rules hold back no verdict already there, and what is
    // written stands even if the child is stopped at its limit. Until the
    // archives' pass an archive's verdict is only a look at its outside: its
    // line says its insides are still to be read.
    std::mutex scrittura;
    std::vector<std::size_t> posti;   // each verdict's place among the paths given
    bool dentroLetti = false;
    const SuEsito scrivi = [&](std::size_t i, const EsitoArrivo& e) {
        std::lock_guard g(scrittura);
        // The verdicts come in argument order, one per path that was there.
        while (posti.size() <= i) {
            std::size_t j = posti.empty() ? 0 : posti.back() + 1;
            while (j < percorsi.size() && percorsi[j] != e.percorso) ++j;
            posti.push_back(j);
        }
        const bool daGuardareDentro = !dentroLetti && archivioDaAprire(e);
        scriviTutto(STDOUT_FILENO, daGuardareDentro ? FlussoArrivi::rigaInEsame(posti[i], inEsame(e))
                                                    : FlussoArrivi::rigaEsito(posti[i], e));
    };
    Controllati c = controllaArrivi(percorsi, {}, scrivi);
    std::vector<DaRileggere> daRileggere = c.scaricate ? apriPerLeScaricate(c.esiti) : std::vector<DaRileggere>{};
    {
        std::lock_guard g(scrittura);
        dentroLetti = true;
    }
    auto esiti = esaminaArchiviArrivati(std::move(c.esiti), c.motore.get(), scrivi);
    const auto scadenza = c.inizio + std::chrono::seconds(LimitiSentinella::limiteSecondiDelLotto(percorsi.size())) -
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
        for (const auto& r : p.righeRegistro) scriviTutto(STDOUT_FILENO, FlussoArrivi::rigaRegistro(r));
        for (const std::size_t i : p.fuoriTempo) scriviTutto(STDOUT_FILENO, FlussoArrivi::rigaFuoriTempo(i));
    } else {
        for (const DaRileggere& d : daRileggere) chiudiDescrittore(d.descrittore);
    }
    scriviTutto(STDOUT_FILENO, std::string(FlussoArrivi::rigaFine));
    return 0;
}

}  // namespace velto::ControlloArrivi
