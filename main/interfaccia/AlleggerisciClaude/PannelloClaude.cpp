#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"

#include <chrono>

#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {
namespace {

// The panel measures the chats' processor use over this window.
constexpr double finestraLetturaSecondi = 1.5;
// A reading quicker than this ends without its sound.
constexpr double letturaSonoraSecondi = 1.0;
// A working step stays on screen at least this long.
constexpr double lavoroMinimoSecondi = 1.5;

void suonaSulPrincipale(Suono s) {
    eseguiSulPrincipale([s] { suona(s); });
}

std::string nomeArchivio(const std::string& percorso) {
    const auto barra = percorso.rfind('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

}  // namespace

PannelloClaude::Servizi PannelloClaude::diSistema() {
    return {[] { return AlleggerisciClaude::leggiStato(finestraLetturaSecondi); },
            [](const std::vector<ChatAccesa>& c, const std::vector<std::string>& s, const std::vector<std::string>& i) {
                return AlleggerisciClaude::alleggerisci(c, s, i);
            },
            [](const std::string& a) { return AlleggerisciClaude::ripristina(a); }, lavoroMinimoSecondi};
}

PannelloClaude::PannelloClaude(Servizi servizi, QObject* genitore) : QObject(genitore), servizi_(std::move(servizi)) {}

// A job still running reads what the panel handed it: it ends first.
PannelloClaude::~PannelloClaude() { lavori_.aspettaTutti(); }

PannelloClaude& PannelloClaude::condiviso() {
    static auto* p = new PannelloClaude;
    return *p;
}

std::vector<ChatAccesa> PannelloClaude::chatDaChiudere() const {
    std::vector<ChatAccesa> r;
    if (!stato_) return r;
    for (const ChatAccesa& c : stato_->chatFerme())
        if (scelte_.count(c.pid)) r.push_back(c);
    return r;
}

bool PannelloClaude::nienteDaFare() const {
    const bool storico = storico_ && stato_ && !stato_->storico.empty();
    const bool pacchi = impacchetta_ && stato_ && !stato_->daImpacchettare.empty();
    return chatDaChiudere().empty() && !storico && !pacchi;
}

void PannelloClaude::apri() {
    imposta(aperto_, true);
    imposta(passo_, Passo::scelta);
    esito_.reset();
    emit cambiato();
    suonaSulPrincipale(Suono::strumentoLavora(Strumento::alleggerisci));
    leggi(true);
}

void PannelloClaude::leggi(bool suono) {
    if (leggendo_) return;
    imposta(leggendo_, true);
    const auto inizio = std::chrono::steady_clock::now();
    lavoraAlmeno<StatoClaude>(this, lavori_, 0, servizi_.leggi, [this, suono, inizio](StatoClaude s) {
        caricaStato(std::move(s));
        imposta(leggendo_, false);
        const double durata = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (suono && durata > letturaSonoraSecondi) suonaSulPrincipale(Suono::di(Suono::Tipo::strumentoFatto));
    });
}

void PannelloClaude::caricaStato(StatoClaude stato) {
    std::set<int> ferme;
    for (const ChatAccesa& c : stato.chatFerme()) ferme.insert(c.pid);
    stato_ = std::move(stato);
    scelte_ = std::move(ferme);
    emit cambiato();
}

void PannelloClaude::chiudi() {
    if (passo_ == Passo::lavoro) return;
    imposta(aperto_, false);
}

void PannelloClaude::indietro() {
    if (passo_ == Passo::conferma) imposta(passo_, Passo::scelta);
}

void PannelloClaude::alleggerisci() {
    if (passo_ != Passo::conferma || !stato_) return;
    imposta(passo_, Passo::lavoro);
    suonaSulPrincipale(Suono::di(Suono::Tipo::strumentoPulisce));
    auto chiudere = chatDaChiudere();
    auto storico = storico_ ? stato_->storico : std::vector<std::string>{};
    auto pacchi = impacchetta_ ? stato_->daImpacchettare : std::vector<std::string>{};
    auto lavoro = servizi_.alleggerisci;
    lavoraAlmeno<AlleggerisciClaude::Esito>(
        this, lavori_, servizi_.minimoSecondi,
        [lavoro, chiudere = std::move(chiudere), storico = std::move(storico), pacchi = std::move(pacchi)] {
            return lavoro(chiudere, storico, pacchi);
        },
        [this](AlleggerisciClaude::Esito e) {
            esito_ = std::move(e);
            emit cambiato();
            imposta(passo_, Passo::fatta);
            suonaSulPrincipale(Suono::di(Suono::Tipo::strumentoPulito));
            leggi(false);
        });
}

void PannelloClaude::ripristina(const std::string& archivio, std::function<void(bool)> poi) {
    auto rimetti = servizi_.ripristina;
    lavoraAlmeno<bool>(this, lavori_, 0, [rimetti, archivio] { return rimetti(archivio); },
                       [this, archivio, poi = std::move(poi)](bool fatto) {
                           if (fatto)
                               scriviNelRegistro(std::string(AlleggerisciClaude::titoloRegistro),
                                                 {"Ripristinata la chat " + nomeArchivio(archivio)});
                           leggi(false);
                           if (poi) poi(fatto);
                       });
}

void PannelloClaude::invertiScelta(int pid) {
    if (!stato_) return;
    for (const ChatAccesa& c : stato_->chat) {
        if (c.pid != pid) continue;
        if (!chatFerma(c)) return;
        auto s = scelte_;
        if (!s.erase(pid)) s.insert(pid);
        imposta(scelte_, std::move(s));
        return;
    }
}

void PannelloClaude::invertiStorico() { imposta(storico_, !storico_); }

void PannelloClaude::invertiImpacchetta() { imposta(impacchetta_, !impacchetta_); }

void PannelloClaude::chiediConferma() {
    if (!nienteDaFare() && passo_ != Passo::conferma) imposta(passo_, Passo::conferma);
}

}  // namespace velto
