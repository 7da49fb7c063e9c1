#include "motore/Analisi/StatoMappa.h"

#include <algorithm>
#include <thread>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "motore/Analisi/LimitiAnalisi.h"
#include "motore/Analisi/Parallelo.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/QuestoProcesso.h"

namespace velto {

std::vector<NodoMappa> costruisciRadiceMappa(const AnalisiSpazio& analisi) {
    const Luoghi& l = luoghi();
    const std::string casa = l.casa.string();
    const std::map<std::string, std::string> luoghiNoti{
        {nomeLibreria, casa + "/Library"},
        {"Applicazioni", l.diSistema("/Applications").string()},
        {nomeFilePersonali, casa},
        {"Homebrew", l.diSistema("/opt/homebrew").string()},
        {nomeFileDiSistema, l.diSistema("/usr").string()},
        // The Trash opens on what was thrown away, as the file manager shows
        // it, never on its own bookkeeping folders ("files", "info").
        {"Cestino", (l.cestino() / "files").string()},
    };
    std::vector<Misura> grandi;
    std::copy_if(analisi.misure.begin(), analisi.misure.end(), std::back_inserter(grandi),
                 [](const Misura& m) { return m.byte >= limiti::sogliaNodoMappaByte; });
    std::stable_sort(grandi.begin(), grandi.end(), [](const auto& a, const auto& b) { return a.byte > b.byte; });
    std::vector<NodoMappa> nodi;
    std::int64_t nominati = 0;
    for (const Misura& m : grandi) {
        const auto it = luoghiNoti.find(m.nome);
        nodi.push_back({m.nome, it == luoghiNoti.end() ? "" : it->second, m.byte, it != luoghiNoti.end()});
        nominati = sommaSatura(nominati, m.byte);
    }
    // The rows add up to the used space: what none of them holds (the system's
    // other folders, other users' files, the rows too small to show) is a row
    // of its own, which opens at the top of the disk.
    const std::int64_t resto = analisi.misure.empty() ? 0 : analisi.usato - nominati;
    if (resto > 0) {
        nodi.push_back({nomeAltroSulDisco, l.diSistema("/").string(), resto, true});
        std::stable_sort(nodi.begin(), nodi.end(), [](const auto& a, const auto& b) { return a.byte > b.byte; });
    }
    return nodi;
}

namespace {

// The child's measure in this process, within the child's bounds.
std::vector<NodoMappa> misuraNodiMappaQui(const std::string& percorso) {
    unaArenaPerNucleo();
    return misuraNodiMappa(percorso);
}

}  // namespace

std::vector<NodoMappa> mappaInFiglio(const std::string& percorso, const ComandoFiglio& comando) {
    if (comando.eseguibile.empty()) return misuraNodiMappaQui(percorso);
    RichiestaProcesso r;
    r.eseguibile = comando.eseguibile;
    r.argomenti = {"--mappa-figlio", percorso};
    r.erroreInUscita = false;
    r.ambiente = comando.ambiente;
    r.limite = limiti_mappa::limiteFiglio;
    const EsitoProcesso e = eseguiProcesso(r);
    if (!e.avviato) return misuraNodiMappaQui(percorso);
    // A crash, garbage or a cut answer: the level is empty, nothing else.
    return decodificaNodiMappa(e.uscita).value_or(std::vector<NodoMappa>{});
}

StatoMappa& StatoMappa::condiviso() {
    static auto* s = new StatoMappa;   // lives for the whole process
    return *s;
}

StatoMappa::StatoMappa(Servizi servizi) : servizi_(std::move(servizi)) {}

StatoMappa::Servizi StatoMappa::predefiniti() {
    Servizi s;
    s.misura = [](std::string percorso, std::function<void(std::vector<NodoMappa>)> fine) {
        // With no thread to spare, the measurement runs here rather than not at all.
        auto misura = [percorso = std::move(percorso), fine = std::move(fine)] { fine(mappaInFiglio(percorso)); };
        if (!avviaFiloStaccato(misura)) misura();
    };
    return s;
}

int StatoMappa::osserva(std::function<void()> o) { return osservatori_.aggiungi(std::move(o)); }

void StatoMappa::smettiDiOsservare(int g) { osservatori_.togli(g); }

void StatoMappa::avvisa(VersioneModello& versione) {
    versione.avanza();
    osservatori_.avvisa();
}

void StatoMappa::impostaAperta(bool aperta) {
    if (aperta_ == aperta) return;
    aperta_ = aperta;
    avvisa(versioneAperta_);
}

void StatoMappa::ricominciaDa(const std::optional<AnalisiSpazio>& analisi) {
    // A measurement of the old map must not land in the new one.
    if (misura_) {
        ++giro_;
        misura_.reset();
    }
    memoria_.clear();
    livelli_.clear();
    if (analisi) livelli_.push_back({"Disco", costruisciRadiceMappa(*analisi)});
    avvisa(versioneLivelli_);
}

void StatoMappa::apri(const NodoMappa& nodo) {
    if (!nodo.cartella || nodo.percorso.empty()) return;
    // Opening another folder while one is measured leaves that measurement:
    // its answer still fills the memory, but no longer the levels.
    if (misura_) {
        ++giro_;
        misura_.reset();
    }
    if (const auto it = memoria_.find(nodo.percorso); it != memoria_.end()) {
        livelli_.push_back({nodo.nome, it->second});
        avvisa(versioneLivelli_);
        return;
    }
    misura_ = nodo.nome;
    lavoraSuonato_ = false;
    const int giro = ++giro_;
    avvisa(versioneLivelli_);
    pianificatore().dopo(limiti_mappa::attesaSuono, [this, giro] {
        eseguiSulPrincipale([this, giro] {
            if (giro != giro_ || !misura_) return;   // the measurement already ended
            lavoraSuonato_ = true;
            if (servizi_.suonaLavora) servizi_.suonaLavora();
        });
    });
    auto fine = [this, giro, nodo](std::vector<NodoMappa> nodi) {
        eseguiSulPrincipale([this, giro, nodo, nodi = std::move(nodi)]() mutable {
            memoria_[nodo.percorso] = nodi;
            if (giro != giro_) return;   // left meanwhile
            ++giro_;                     // cancels the sound wait
            livelli_.push_back({nodo.nome, std::move(nodi)});
            misura_.reset();
            if (lavoraSuonato_ && servizi_.suonaFatto) servizi_.suonaFatto();
            avvisa(versioneLivelli_);
        });
    };
    if (servizi_.misura) servizi_.misura(nodo.percorso, std::move(fine));
    else fine({});
}

void StatoMappa::torna(std::size_t livello) {
    if (livello >= livelli_.size()) return;
    // Going back leaves a running measurement, so a stuck folder never holds the map.
    if (misura_) {
        ++giro_;
        misura_.reset();
    }
    livelli_.resize(livello + 1);
    avvisa(versioneLivelli_);
}

}  // namespace velto
