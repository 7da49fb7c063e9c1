/*
 * Holds the state behind the Claude chats window and runs its slow work through the base class's
 * job helpers. A reading enters through caricaStato, which also works out the ticks; the choices
 * then feed nienteDaFare, the gate to the confirmation, and alleggerisci starts only from that
 * step. A run and a restore both end by asking for a new reading, so the lists follow what was
 * really done.
 */
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"

#include "motore/AlleggerisciClaude/Impacchetta.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "motore/Pulizia/Registro.h"

namespace velto {
namespace {

// The panel measures the chats' processor use over this window.
constexpr double finestraLetturaSecondi = 1.5;
// A working step stays on screen at least this long.
constexpr double lavoroMinimoSecondi = 1.5;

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

PannelloClaude::PannelloClaude(Servizi servizi, QObject* genitore)
    : PannelloAPassi(genitore), servizi_(std::move(servizi)) {}

// A job still running reads what the panel handed it: it ends first.
PannelloClaude::~PannelloClaude() { aspettaLavori(); }

PannelloClaude& PannelloClaude::condiviso() {
    // Allocated once and never deleted, so no destructor runs for it at program exit and
    // references to it stay valid until then.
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
    comincia([this] { esito_.reset(); }, Suono::strumentoLavora(Strumento::alleggerisci));
    leggi(true);
}

void PannelloClaude::leggi(bool suono) {
    leggiCon<StatoClaude>(servizi_.leggi, [this](StatoClaude s) { caricaStato(std::move(s)); }, suono);
}

// Ticks are matched by pid and start together. If pid 40 started at 5 was offered last time and
// unticked, it stays unticked; if pid 40 now has start 9, it is another process and comes chosen.
// A chat missing from the last offer, for instance because it was busy, also counts as new. The
// members are replaced only after the loop, which still needs the previous ones.
void PannelloClaude::caricaStato(StatoClaude stato) {
    std::set<int> scelte;
    std::set<std::pair<int, std::uint64_t>> offerte;
    for (const ChatAccesa& c : stato.chatFerme()) {
        if (!offerte_.count({c.pid, c.avvio}) || scelte_.count(c.pid)) scelte.insert(c.pid);
        offerte.emplace(c.pid, c.avvio);
    }
    stato_ = std::move(stato);
    scelte_ = std::move(scelte);
    offerte_ = std::move(offerte);
    segnala();
}

void PannelloClaude::alleggerisci() {
    if (passo() != Passo::conferma || !stato_) return;
    auto storico = storico_ ? stato_->storico : std::vector<std::string>{};
    auto pacchi = impacchetta_ ? stato_->daImpacchettare : std::vector<std::string>{};
    auto lavoro = servizi_.alleggerisci;
    // The job owns copies of the three lists, taken now, so a reading stored while it runs cannot
    // change what was confirmed.
    eseguiConfermato<AlleggerisciClaude::Esito>(
        servizi_.minimoSecondi,
        [lavoro, chiudere = chatDaChiudere(), storico = std::move(storico), pacchi = std::move(pacchi)] {
            return lavoro(chiudere, storico, pacchi);
        },
        [this](AlleggerisciClaude::Esito e) {
            esito_ = std::move(e);
            segnala();
        },
        [this] { leggi(false); });
}

void PannelloClaude::ripristina(const std::string& archivio, std::function<void(bool)> poi) {
    auto rimetti = servizi_.ripristina;
    lavora<bool>(0, [rimetti, archivio] { return rimetti(archivio); },
                       [this, archivio, poi = std::move(poi)](bool fatto) {
                           if (fatto)
                               scriviNelRegistro(std::string(AlleggerisciClaude::titoloRegistro),
                                                 {"Ripristinata la chat " + nomeArchivio(archivio)});
                           leggi(false);
                           if (poi) poi(fatto);
                       });
}

// A pid that is not in the reading, or whose chat is not idle, is ignored, so a busy chat cannot
// enter the choice.
void PannelloClaude::invertiScelta(int pid) {
    if (!stato_) return;
    for (const ChatAccesa& c : stato_->chat) {
        if (c.pid != pid) continue;
        if (!chatFerma(c)) return;
        auto s = scelte_;
        // The erase call returns 0 when the pid was not chosen, and only then is it inserted.
        if (!s.erase(pid)) s.insert(pid);
        imposta(scelte_, std::move(s));
        return;
    }
}

void PannelloClaude::invertiStorico() { imposta(storico_, !storico_); }

void PannelloClaude::invertiImpacchetta() { imposta(impacchetta_, !impacchetta_); }

void PannelloClaude::chiediConferma() {
    if (!nienteDaFare()) impostaPasso(Passo::conferma);
}

}  // namespace velto
