#pragma once
// The two right-hand contents of the antivirus page that show a scan: the
// steps while it runs, and the result with the findings, the quarantine
// question and the system checks in their five groups. Built from plain data;
// the choice of findings and the unfolding go through the actions given.
#include <QWidget>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "piattaforma/Orologio.h"

namespace velto {

class ConTempo;
class PallinoAntivirus;
class PuntiniAvanzamento;
class TestoTinto;

struct DatiAvanzamento {
    PassoScansione passo = PassoScansione::regole;
    std::int64_t fatti = 0, totale = 0;
    std::string attuale;
    Orologio::Istante inizio{};
    ContoRegole regole;
    bool rete = true;   // "sentinella.rete"
    bool operator==(const DatiAvanzamento&) const = default;
};

// The progress section: seven step lines with their dots, and during the file
// step the dotted bar with the file being read. Updated in place.
class AvanzamentoScansione final : public QWidget {
    Q_OBJECT
public:
    explicit AvanzamentoScansione(QWidget* genitore = nullptr);
    void imposta(const DatiAvanzamento& d);
    ConTempo* tempo() const { return tempo_; }
    QString testoPasso(int i) const;
    bool barraVisibile() const;

private:
    DatiAvanzamento d_;
    ConTempo* tempo_ = nullptr;
    std::array<PallinoAntivirus*, passiScansione> pallini_{};
    std::array<TestoTinto*, passiScansione> testi_{};
    PuntiniAvanzamento* barra_ = nullptr;
    TestoTinto* adesso_ = nullptr;
    QWidget* sottoBarra_ = nullptr;
};

struct DatiRisultato {
    EsitoAntivirus esito;
    bool conferma = false;                 // phase `conferma`: choices locked, the question shown
    std::set<std::string> scelti;
    std::set<std::string> aperti;
    std::vector<TrovatoAntivirus> trovatiScelti;
    std::function<bool(const std::string&)> tuaApp;   // inside one of the owner's own tools
};

struct AzioniRisultato {
    std::function<void(const std::string& percorso)> alternaScelta;
    std::function<void(const std::string& chiave)> alternaAperto;
    std::function<void(const std::string& percorso)> mostraNelFinder;
};

// The result's four blocks: summary, findings, confirmation, system checks.
QWidget* risultatoScansione(const DatiRisultato& d, const AzioniRisultato& a);

// The unfold chevron in its 28-point frame.
QWidget* frecciaApertura(bool aperta);

}  // namespace velto
