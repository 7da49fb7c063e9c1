#include "Prove/AiutiProve.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Prove/ArgomentiProve.h"
#include "app/AgganciProve.h"
#include "interfaccia/Controlli/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraGrande/PaginaRichiesta.h"
#include "piattaforma/FileAtomico.h"

#ifndef VELTO_IDENTITA_PROVE
#define VELTO_IDENTITA_PROVE "it.velto.prove"
#endif

namespace velto::Prove {

bool scriviRighe(const std::vector<std::string>& righe, const std::string& percorso, ACapoFinale finale) {
    std::string testo;
    for (std::size_t i = 0; i < righe.size(); ++i) testo += (i ? "\n" : "") + righe[i];
    if (finale == ACapoFinale::si) testo += "\n";
    return scriviFileAtomico(percorso, testo);
}

bool scriviRighe(const std::vector<std::string>& righe, const std::string& cartella, const std::string& nome) {
    return scriviRighe(righe, cartella + "/" + nome, ACapoFinale::si);
}

void scriviEsitoEdEsci(const std::vector<std::string>& righe, const std::string& percorso) {
    scriviRighe(righe, percorso);
    std::fflush(nullptr);
    std::_Exit(0);
}

double scalaDelTempo() {
    static const double scala = [] {
        const auto* agganci = agganciProve();
        if (!agganci) return 1.0;
        for (const auto& voce : agganci->ambienteVelto) {
            if (!voce.starts_with("VELTO_PROVE_SCALA=")) continue;
            const auto n = numeroDiProva(voce.substr(voce.find('=') + 1));
            if (n && *n > 0) return *n;
        }
        return 1.0;
    }();
    return scala;
}

void pausa(double secondi, std::function<void()> poi) {
    const double ms = std::max(0.0, secondi * scalaDelTempo() * 1000);
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long long>(ms)), qApp, std::move(poi));
}

namespace {

bool controlloInCorso() {
    const auto& m = Controlli::condiviso().motore();
    return m.attiva() || m.tutto() || m.ricontrollo();
}

void guardaIlControllo(std::chrono::steady_clock::time_point scadenza, std::function<void()> poi) {
    if (!controlloInCorso()) return pausa(2.0, std::move(poi));
    if (std::chrono::steady_clock::now() >= scadenza) {
        std::printf("ATTESA: il controllo non è finito in %.0f s, vado avanti\n", attesaMassimaControlloSecondi);
        std::fflush(stdout);
        return pausa(2.0, std::move(poi));
    }
    pausa(0.3, [scadenza, poi = std::move(poi)]() mutable { guardaIlControllo(scadenza, std::move(poi)); });
}

// Closing the rehearsal window quits the app.
class ChiudiEsce final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void aspettaFineControllo(std::function<void()> poi) {
    // The bound is real time: a check that never ends cannot hold a run forever,
    // whatever the scale of the pauses.
    const auto scadenza = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(attesaMassimaControlloSecondi * 1000));
    pausa(0.5, [scadenza, poi = std::move(poi)]() mutable { guardaIlControllo(scadenza, std::move(poi)); });
}

void mostraPaginaEAspetta(VoceIndice voce, std::function<void()> poi) {
    PaginaRichiesta::condivisa().impostaVoce(voce);
    pausa(1.8, std::move(poi));
}

void apriFinestraGrandeNuova() {
    static std::unique_ptr<FinestraGrande> tenuta;
    tenuta = std::make_unique<FinestraGrande>();
    tenuta->apri();
    if (QWidget* finestra = tenuta->finestra()) finestra->installEventFilter(new ChiudiEsce(finestra));
}

const char* identitaDellaProva() { return VELTO_IDENTITA_PROVE; }

bool inProva(const ArgomentiProve& argomenti) {
    if (std::string(identitaDellaProva()) == identitaDiRiprova && !argomenti.haParola("--riavvio-prova")) return true;
    return argomenti.haParola("--prova-finale");
}

}  // namespace velto::Prove
