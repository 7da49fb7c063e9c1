#include "motore/Disinstalla/Esecuzione.h"

#include <algorithm>
#include <map>
#include <filesystem>
#include <set>
#include <system_error>

#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Disinstalla/CestinateDaVelto.h"
#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Pulizia/Cestino.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/GestoreServizi.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/Testo.h"
#include "piattaforma/TestoErrore.h"

namespace velto::Disinstalla {

namespace {

namespace fs = std::filesystem;

constexpr double attesaRestoSecondi = 300;
constexpr double attesaServizioSecondi = 120;

ContestoDisinstalla conPredefiniti(ContestoDisinstalla c) {
    if (!c.spazioLibero) c.spazioLibero = spazioLiberoDati;
    if (!c.daInstallazione) c.daInstallazione = radiceDallAiutante;
    if (!c.assicuraAiutante) c.assicuraAiutante = ChiamaAiutante::assicuraAiutanteConMotivo;
    const ByteEMessaggio nonApprovato{0, aiutanteNonApprovato};
    if (!c.togliResto)
        c.togliResto = [=](const std::string& p) { return ChiamaAiutante::togliResto(p, nonApprovato, attesaRestoSecondi); };
    if (!c.cestinaResto)
        c.cestinaResto = [=](const std::string& p) { return ChiamaAiutante::cestinaResto(p, nonApprovato, attesaRestoSecondi); };
    if (!c.fermaServizio)
        c.fermaServizio = [=](const std::string& l) {
            return ChiamaAiutante::fermaServizio(l, nonApprovato.errore, attesaServizioSecondi);
        };
    if (!c.dimenticaPacchetto)
        c.dimenticaPacchetto = [=](const std::string& p) {
            return ChiamaAiutante::dimenticaPacchetto(p, nonApprovato.errore, attesaServizioSecondi);
        };
    if (!c.amministratore)
        c.amministratore = [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
            return eseguiComeAmministratoreConEsito(v, a, u);
        };
    if (!c.comando) c.comando = eseguiComandoConEsito;
    if (!c.fermaUnitaUtente) c.fermaUnitaUtente = [](const std::string& u) { cambiaUnitaUtente(u, false); };
    if (!c.togliDalDock) c.togliDalDock = [](const std::vector<std::string>& id) { return Disinstalla::togliDalDock(id); };
    if (!c.registra) c.registra = [](const std::string& t, const std::vector<std::string>& r) { scriviNelRegistro(t, r); };
    return c;
}

bool esiste(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Why something on `p` failed: a folder of the way that is a link now is the
// cause, whatever error the refused walk met there (a missing target, a
// folder of someone else's, "not a folder").
std::string motivoSullaVia(const std::string& p, const std::string& altrimenti) {
    return collegamentoSullaVia(p) ? passaPerUnCollegamento : altrimenti;
}

// Removes with the cleaning's own walk: relative to open folders, never
// through a link and never onto another mount, so a folder of the way swapped
// for a link after the plan cannot lead the removal into another tree.
// Nothing when the path is gone (already before, as a removal that found
// nothing to do), else why it stayed. What went is added to `tolti`, also
// of a tree that stayed in part.
std::optional<std::string> togliSenzaCollegamenti(const std::string& p, std::int64_t& tolti) {
    // Checked first: through the link the name may seem gone, or be another tree's.
    if (collegamentoSullaVia(p)) return passaPerUnCollegamento;
    if (!esiste(p) || rimuoviAlbero(p, tolti) || !esiste(p)) return std::nullopt;
    return motivoSullaVia(p, nonToltoDelTutto);
}

std::string perUtente(const std::error_code& ec) {
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return permessoNegato;
    if (ec == std::errc::no_such_file_or_directory) return nonCePiu;
    if (ec == std::errc::read_only_file_system) return discoDiSolaLettura;
    if (ec == std::errc::device_or_resource_busy) return eInUso;
    return testoErroreSistema(ec);
}

// The one item the administrator script is to act on, judged after it ran.
struct InAttesa {
    std::string riga;                          // app + ": " + path, or app + ": ricevuta "/": pacchetto " + name
    std::string percorso;                      // for a package, its desktop entry
    std::optional<std::string> pacchettoDebian;
    std::int64_t byteNelCestino = 0;           // the person's data: counts once its source is gone
    // What a package's removal frees when its manager is done: the root
    // program does not count what apt removes, the app's measured size stands.
    std::int64_t byteDelPacchetto = 0;
    bool nelCestino = false;                   // moved, not removed: it frees nothing yet
};

class Esecuzione {
public:
    Esecuzione(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app,
               const ContestoDisinstalla& c)
        : elementi_(elementi), app_(app), c_(c), casa_(luoghi().casa.string()) {}

    Esito esegui() {
        e_.prima = c_.spazioLibero();
        daInstallazione_ = c_.daInstallazione();
        aiutantePronto_ = daInstallazione_ && servonoPermessi() && c_.assicuraAiutante(nessunoChiede_);
        fermaServizi();
        togliResti();
        for (const auto& a : app_) togliApp(a);
        dimenticaRicevute();
        eseguiCopione();
        togliDalDock();
        e_.dopo = c_.spazioLibero();
        scriviRegistro();
        return std::move(e_);
    }

private:
    const std::vector<ElementoProva>& elementi_;
    const std::vector<AppDaTogliere>& app_;
    const ContestoDisinstalla& c_;
    const std::string casa_;
    bool daInstallazione_ = false;
    bool aiutantePronto_ = false;
    bool nessunoChiede_ = false;   // the helper is off because nobody could ask for its password
    std::vector<std::string> argomenti_;
    std::vector<InAttesa> inAttesa_;
    Esito e_;

    bool servonoPermessi() const {
        const bool resti = std::any_of(elementi_.begin(), elementi_.end(), [](const ElementoProva& el) {
            return (el.resto.root && sottoRadici(el.resto.percorso)) || el.resto.pacchetto ||
                   (el.resto.sistema && el.resto.servizioDaFermare());
        });
        return resti || std::any_of(app_.begin(), app_.end(), [](const AppDaTogliere& a) {
                   return a.diSistema && a.tipo() == TipoApp::pacchetto && sottoRadici(a.percorso);
               });
    }

    // Why a part that only the helper does was left.
    std::string serveAiutante() const { return ": " + motivoSenzaAiutante(nessunoChiede_); }

    std::string corto(const std::string& p) const {
        if (!casa_.empty() && (p == casa_ || p.starts_with(casa_ + "/"))) return nomeSenzaEquivoci("~" + p.substr(casa_.size()));
        return nomeSenzaEquivoci(p);
    }

    // Root's own check of a leftover's place, made here first: what root
    // would refuse is left with its reason, and no password is asked for it.
    static bool sottoRadici(const std::string& p) {
        return std::any_of(ListeAiutante::radiciResti.begin(), ListeAiutante::radiciResti.end(), [&](std::string_view r) {
            const std::string radice = luoghi().diSistema(r.substr(0, r.size() - 1)).string() + "/";
            return p.starts_with(radice) && p.size() > radice.size();
        });
    }

    // A service of the person's own manager is stopped as the person, a
    // system one by the helper, which asks the manager again once it is
    // off: a unit root still reads running, or root's reason, is told. Without
    // the helper a system service stays running: it goes with its unit file.
    void fermaServizio(const std::string& app, const std::string& label, bool sistema) {
        const std::string unita = label.ends_with(".service") ? label : label + ".service";
        if (!nomeUnitaServizio(unita)) return;   // never a name systemctl could read as an option
        if (!sistema) return c_.fermaUnitaUtente(unita);
        if (!aiutantePronto_) return;
        if (const auto motivo = c_.fermaServizio(label))
            e_.saltate.push_back(nomeSenzaEquivoci(app) + servizioDiSistema + nomeSenzaEquivoci(unita) + ": " + *motivo);
    }

    void fermaServizi() {
        for (const auto& el : elementi_)
            if (el.resto.servizioDaFermare()) fermaServizio(el.app, *el.resto.label, el.resto.sistema);
    }

    void togliResti() {
        for (const auto& el : elementi_) {
            if (el.resto.pacchetto) continue;
            const Resto& r = el.resto;
            // The app's name as every view shows it: it only goes into the lines of the outcome.
            const std::string app = nomeSenzaEquivoci(el.app);
            if (!r.root) togliComeUtente(app, r);
            else if (!sottoRadici(r.percorso)) e_.saltate.push_back(app + ": " + corto(r.percorso) + ": " + restoDiSistema);
            else if (daInstallazione_) togliConAiutante(app, r);
            else affidaAlCopione(app, r.percorso, r.personale, r.byte);
        }
    }

    void togliComeUtente(const std::string& app, const Resto& r) {
        if (r.personale) {
            std::string arrivo;
            const std::int64_t peso = pesoPerIlCestino(r.percorso);
            if (const auto errore = spostaNelCestino(r.percorso, arrivo)) {
                const bool contenitore = r.percorso.find("/Library/Containers/") != std::string::npos ||
                                         r.percorso.find("/Library/Group Containers/") != std::string::npos;
                e_.saltate.push_back(app + " · " + corto(r.percorso) + ": " +
                                     motivoSullaVia(r.percorso, contenitore ? consiglioContenitori : *errore));
                return;
            }
            e_.fatte.push_back(app + " · " + r.categoria + nelCestinoDuePunti + corto(r.percorso) + " (" + testoByte(peso) + ")");
            e_.nelCestino += peso;
            e_.cestinati.push_back(arrivo);
            return;
        }
        std::int64_t tolti = 0;
        const auto motivo = togliSenzaCollegamenti(r.percorso, tolti);
        e_.tolti += tolti;
        if (motivo) {
            e_.saltate.push_back(app + " · " + corto(r.percorso) + ": " + *motivo);
            return;
        }
        e_.fatte.push_back(app + " · " + r.categoria + ": " + corto(r.percorso) + " (" + testoByte(tolti) + ")");
    }

    void togliConAiutante(const std::string& app, const Resto& r) {
        if (!aiutantePronto_) {
            e_.saltate.push_back(app + ": " + corto(r.percorso) + serveAiutante());
            return;
        }
        const auto risposta = r.personale ? c_.cestinaResto(r.percorso) : c_.togliResto(r.percorso);
        if (risposta.errore) {
            e_.saltate.push_back(app + ": " + corto(r.percorso) + ": " + *risposta.errore);
            return;
        }
        if (r.personale) {
            // A move frees nothing: the helper counts no bytes for it, the plan's size stands.
            const std::int64_t byte = risposta.byte > 0 ? risposta.byte : r.byte;
            e_.fatte.push_back(app + " · " + r.categoria + nelCestinoDuePunti + corto(r.percorso) + " (" + testoByte(byte) +
                               conLAiutanteChiusa);
            e_.nelCestino += byte;
        } else {
            e_.fatte.push_back(app + ": " + corto(r.percorso) + " (" + testoByte(risposta.byte) + conLAiutanteChiusa);
            e_.tolti += std::max<std::int64_t>(0, risposta.byte);
        }
    }

    // The path travels to the root program as one argument. Its folder must be
    // its own real path now; one that passes through a link is left.
    void affidaAlCopione(const std::string& app, const std::string& percorso, bool personale, std::int64_t byte) {
        const fs::path p(percorso);
        const std::string riga = app + ": " + corto(percorso);
        std::error_code ec;
        const fs::path cartella = p.parent_path();
        const fs::path reale = fs::canonical(cartella, ec);
        if (ec || reale != cartella || !p.has_filename()) {
            e_.saltate.push_back(app + ": " + corto(percorso) + ": " +
                                 (ec ? motivoSullaVia(percorso, perUtente(ec)) : passaPerUnCollegamento));
            return;
        }
        // Root walks to it again by descriptor and admits it by the helper's own lists.
        argomenti_.insert(argomenti_.end(), {personale ? "cestina" : "togli", percorsoPerLaRadice(percorso)});
        inAttesa_.push_back({riga, percorso, std::nullopt, personale ? byte : 0, 0, personale});
    }

    void togliApp(const AppDaTogliere& a) {
        const bool bundle = a.tipo() == TipoApp::pacchetto;
        chiudiProcessi(!bundle && a.desktop && a.desktop->eseguibile ? *a.desktop->eseguibile : a.percorso, c_.chiudiFinestre);
        switch (a.tipo()) {
            case TipoApp::flatpakUtente:
            case TipoApp::flatpakSistema: return togliFlatpak(a);
            case TipoApp::debian: return togliDebian(a);
            case TipoApp::appImage:
            case TipoApp::programmaInCasa: return cestinaProgramma(a);
            case TipoApp::pacchetto: break;
        }
        if (a.diSistema) {
            if (!sottoRadici(a.percorso))
                return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + ": " + corto(a.percorso) + ": " + restoDiSistema);
            if (!daInstallazione_) return affidaAlCopione(nomeSenzaEquivoci(a.nome), a.percorso, false, 0);
            if (!aiutantePronto_) return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + ": " + corto(a.percorso) + serveAiutante());
            const auto risposta = c_.togliResto(a.percorso);
            if (risposta.errore) return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + ": " + corto(a.percorso) + ": " + *risposta.errore);
            e_.tolti += std::max<std::int64_t>(0, risposta.byte);
            return e_.fatte.push_back(nomeSenzaEquivoci(a.nome) + ": " + corto(a.percorso) + " (" +
                                      testoByte(risposta.byte) + conLAiutanteChiusa);
        }
        std::int64_t tolti = 0;
        const auto motivo = togliSenzaCollegamenti(a.percorso, tolti);
        e_.tolti += tolti;
        if (motivo) return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " + *motivo);
        e_.fatte.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " + corto(a.percorso) + " (" + testoByte(tolti) + ")");
    }

    void togliFlatpak(const AppDaTogliere& a) {
        if (!idFlatpak(a.bid)) return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + nomeFlatpakNonValido);
        const bool utente = a.tipo() == TipoApp::flatpakUtente;
        const auto esito = c_.comando(luoghi().diSistema(strumentiDiSistema::flatpak).string(),
                                      {"uninstall", "--noninteractive", utente ? "--user" : "--system", "--", a.bid});
        if (esito.stato == 0) {
            // flatpak counts nothing it removes: the app's measured size is what went.
            e_.tolti += std::max<std::int64_t>(0, a.byte);
            return e_.fatte.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " + a.bid + " (" + testoByte(a.byte) + ")");
        }
        e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " + (esito.stato == -1 ? flatpakNonCe : ultimaRiga(esito.uscita, flatpakNonLHaTolta)));
    }

    // The tool's last words, as every view shows outside text: they may quote
    // a name, and its bytes must not read as markup, a break or a turn.
    static std::string ultimaRiga(const std::string& testo, const std::string& altrimenti) {
        std::string ultima;
        std::size_t inizio = 0;
        while (inizio < testo.size()) {
            const auto fine = std::min(testo.find('\n', inizio), testo.size());
            const std::string riga = testo.substr(inizio, fine - inizio);
            if (riga.find_first_not_of(" \t\r") != std::string::npos) ultima = riga;
            inizio = fine + 1;
        }
        return ultima.empty() ? altrimenti : nomeSenzaEquivoci(ultima);
    }

    // apt removes it only when its own simulation takes nothing but the
    // package: anything that depends on it would go too, and that is not what
    // the person chose.
    void togliDebian(const AppDaTogliere& a) {
        const std::string pacchetto = a.desktop && a.desktop->debian ? *a.desktop->debian : "";
        if (!nomePacchettoDebian(pacchetto)) return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + pacchettoNonValido);
        const auto simulata = c_.comando(luoghi().diSistema(strumentiDiSistema::aptGet).string(), {"-s", "-q", "remove", pacchetto});
        if (simulata.stato != 0)
            return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " +
                                        (simulata.stato == -1 ? aptNonCe : ultimaRiga(simulata.uscita, aptNonPuoToglierla)));
        const std::string base = pacchetto.substr(0, pacchetto.find(':'));
        std::vector<std::string> altri;
        for (const auto& p : rimozioniSimulate(simulata.uscita))
            if (p != pacchetto && p != base) altri.push_back(p);
        if (!altri.empty()) {
            std::string elenco;
            for (const auto& p : altri) elenco += (elenco.empty() ? "" : ", ") + p;
            return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + aptToglierebbeAnche + elenco);
        }
        argomenti_.insert(argomenti_.end(), {"apt", pacchetto});
        inAttesa_.push_back({nomeSenzaEquivoci(a.nome) + ": pacchetto " + pacchetto, a.percorso, pacchetto, 0,
                             std::max<std::int64_t>(0, a.byte), false});
    }

    // A program the person put there leaves with its desktop entry, to the Trash.
    void cestinaProgramma(const AppDaTogliere& a) {
        const std::int64_t peso = pesoPerIlCestino(a.percorso);
        std::string arrivo;
        if (const auto errore = spostaNelCestino(a.percorso, arrivo))
            return e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + " · l'app: " + motivoSullaVia(a.percorso, *errore));
        // What it left is what the person chose to keep: the Trash's watch must
        // not offer it back, now or after a restart.
        ricordaCestinataDaVelto(arrivo);
        e_.fatte.push_back(nomeSenzaEquivoci(a.nome) + appNelCestinoDuePunti + corto(a.percorso) + " (" + testoByte(peso) + ")");
        e_.nelCestino += peso;
        if (a.desktop && !a.desktop->fileDesktop.empty() && esiste(a.desktop->fileDesktop))
            if (const auto errore = spostaNelCestino(a.desktop->fileDesktop))
                e_.saltate.push_back(nomeSenzaEquivoci(a.nome) + " · " + corto(a.desktop->fileDesktop) + ": " +
                                     motivoSullaVia(a.desktop->fileDesktop, *errore));
    }

    void dimenticaRicevute() {
        for (const auto& el : elementi_) {
            if (!el.resto.pacchetto) continue;
            const std::string riga = nomeSenzaEquivoci(el.app) + ": ricevuta " + *el.resto.pacchetto;
            // Only the helper can forget an installer's receipt.
            if (!aiutantePronto_) {
                e_.saltate.push_back(riga + serveAiutante());
                continue;
            }
            const auto errore = c_.dimenticaPacchetto(*el.resto.pacchetto);
            if (errore) e_.saltate.push_back(riga + ": " + *errore);
            else e_.fatte.push_back(riga + conLAiutante);
        }
    }

    bool pacchettoInstallato(const std::string& pacchetto) const {
        const auto esito = c_.comando(luoghi().diSistema(strumentiDiSistema::dpkgQuery).string(),
                                      {"-W", "-f=${db:Status-Status}", "--", pacchetto});
        return esito.stato == 0 && esito.uscita.find("installed") == 0;
    }

    void eseguiCopione() {
        if (argomenti_.empty()) return;
        std::string uscita;
        const EsitoAmministratore come = c_.amministratore(std::string(ProgrammaRadice::disinstalla), argomenti_, &uscita);
        std::map<std::int64_t, std::string> rifiuti;
        std::map<std::int64_t, std::int64_t> contati;   // what root removed, by its own count
        for (const auto& r : leggiRigheRadice(uscita)) {
            if (!r.fatto) rifiuti[r.indice] = r.testo;
            else contati[r.indice] = r.byte;
        }
        // Why nothing ran, when nothing did: a dismissed dialog, or nobody to ask.
        const std::string negato = come == EsitoAmministratore::passwordNonData ? std::string(testoPasswordAnnullata)
                                   : motivoSenzaPassword(come).empty()       ? std::string()
                                                                             : ": " + motivoSenzaPassword(come);
        for (std::size_t i = 0; i < inAttesa_.size(); ++i) {
            const auto& a = inAttesa_[i];
            const bool rimasto = esiste(a.percorso) || (a.pacchettoDebian && pacchettoInstallato(*a.pacchettoDebian));
            const auto rifiuto = rifiuti.find(static_cast<std::int64_t>(i));
            if (!rimasto) {
                e_.fatte.push_back(a.riga + conLaPassword);
                e_.nelCestino += a.byteNelCestino;
                if (!a.nelCestino) {
                    const auto contato = contati.find(static_cast<std::int64_t>(i));
                    const std::int64_t byte = contato != contati.end() ? contato->second : 0;
                    e_.tolti += std::max(byte, a.byteDelPacchetto);
                }
            } else if (negato.empty() && rifiuto != rifiuti.end()) {
                e_.saltate.push_back(a.riga + ": " + rifiuto->second);
            } else {
                e_.saltate.push_back(a.riga + negato);
            }
        }
    }

    void togliDalDock() {
        std::vector<std::string> id;
        for (const auto& a : app_) {
            if (!esiste(a.percorso) && a.desktop && !a.desktop->idDesktop.empty()) id.push_back(a.desktop->idDesktop + ".desktop");
        }
        if (id.empty()) return;
        const int tolte = c_.togliDalDock(id);
        if (tolte == 1) e_.fatte.push_back(std::string(prefissoPreferiti) + "tolta 1 icona");
        else if (tolte > 1) e_.fatte.push_back(prefissoPreferiti + ("tolte " + std::to_string(tolte)) + " icone");
    }

    // Every line of the outcome opens with the app's name and " · " or ": ".
    bool toltoQualcosaDi(const std::string& nome) const {
        const std::string n = nomeSenzaEquivoci(nome);
        return std::any_of(e_.fatte.begin(), e_.fatte.end(), [&](const std::string& f) {
            return f.starts_with(n + " · ") || f.starts_with(n + ": ");
        });
    }

    // Nothing left its place: no figure of what was freed, no word of where it went.
    void scriviRegistroDiNiente(const std::vector<std::string>& nomi) const {
        std::string titolo = registroNienteDisinstallato;
        for (std::size_t i = 0; i < nomi.size(); ++i) titolo += (i ? ", " : "") + nomeSenzaEquivoci(nomi[i]);
        std::vector<std::string> righe{registroNienteTolto};
        for (const auto& s : e_.saltate) righe.push_back("SALTATA: " + s);
        c_.registra(titolo, righe);
    }

    void scriviRegistro() const {
        std::vector<std::string> nomi;
        auto aggiungi = [&](const std::string& n) {
            if (std::find(nomi.begin(), nomi.end(), n) == nomi.end()) nomi.push_back(n);
        };
        for (const auto& a : app_) aggiungi(a.nome);
        for (const auto& el : elementi_) aggiungi(el.app);
        if (e_.fatte.empty()) return scriviRegistroDiNiente(nomi);
        // The title names only the apps of which something left; the others are in the skipped lines.
        std::vector<std::string> toccate = nomi;
        std::erase_if(toccate, [&](const std::string& n) { return !toltoQualcosaDi(n); });
        if (!toccate.empty()) nomi = std::move(toccate);
        std::string titolo = "Disinstallate: ";
        for (std::size_t i = 0; i < nomi.size(); ++i) titolo += (i ? ", " : "") + nomeSenzaEquivoci(nomi[i]);
        std::vector<std::string> righe{rigaLiberatiEDisco(e_.tolti, e_.prima, e_.dopo) + "." +
                                       (e_.nelCestino > 0 ? registroIlRestoPerSempre : registroCancellatoPerSempre)};
        if (e_.nelCestino > 0)
            righe.push_back(registroNelCestino + testoByte(e_.nelCestino) + siRecuperanoDaLi);
        righe.insert(righe.end(), e_.fatte.begin(), e_.fatte.end());
        for (const auto& s : e_.saltate) righe.push_back("SALTATA: " + s);
        c_.registra(titolo, righe);
    }
};

}  // namespace

Esito esegui(const std::vector<ElementoProva>& elementi, const std::vector<AppDaTogliere>& app,
             const ContestoDisinstalla& contesto) {
    const ContestoDisinstalla c = conPredefiniti(contesto);
    return Esecuzione(elementi, app, c).esegui();
}

}  // namespace velto::Disinstalla
