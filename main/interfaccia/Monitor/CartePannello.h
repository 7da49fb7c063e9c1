#pragma once
// The cards of the menu-bar panel: processor and memory side by side, the
// disk with its quick clean (`DiscoPuntini` is its body), then the internet
// and connected-devices cards. Each reads the monitor it is given, starts the
// monitor's jobs from its buttons and shows a green wave while its job runs.
// `impostaAcceso` lights the dots (0…1), so the panel fills them together.
#include <QWidget>

#include <optional>

#include "piattaforma/Orologio.h"

namespace velto {

class Monitor;
class ConTempo;
class CampoPuntini;
class CampoElastico;
class CoreInFila;
class Cifra;
class Didascalia;
class ParoleConAnello;
class TastoAzione;
class TastoPunti;
class ContenutoInternet;
class ElencoCollegati;

// The monotonic moment of a job's start given on the wall clock.
Orologio::Monotono inizioMonotono(Orologio::Istante inizio);

struct OpzioniDisco {
    int colonne = 38;
    double diametro = 7.0;
    double spazio = 3.4;
    std::optional<double> massimo = 260;
};

class DiscoPuntini final : public QWidget {
    Q_OBJECT
public:
    DiscoPuntini(Monitor& m, OpzioniDisco opzioni = {}, QWidget* genitore = nullptr);
    void impostaAcceso(double quota);
    CampoPuntini* campo() const { return campo_; }
    ConTempo* tempo() const { return tempo_; }
    Didascalia* riga() const { return riga_; }
    // The line as a stop: while it tells how a quick clean ended, the keyboard
    // that waited on the clean comes here first, «Pulisci» one Tab away.
    ParoleConAnello* fine() const { return fine_; }
    TastoAzione* pulisci() const { return pulisci_; }
    TastoPunti* elimina() const { return elimina_; }
    TastoPunti* annulla() const { return annulla_; }

private:
    void aggiorna();

    Monitor& m_;
    OpzioniDisco o_;
    double acceso_ = 1;
    int occupatiMostrati_ = -1;
    ConTempo* tempo_;
    CampoPuntini* campo_;
    QWidget* offerta_;
    Didascalia* testoOfferta_;
    TastoPunti* annulla_;
    TastoPunti* elimina_;
    QWidget* sotto_;
    Didascalia* riga_;
    ParoleConAnello* fine_;
    TastoAzione* pulisci_;
    bool pulivaPrima_ = false;   // the quick clean ran at the last update
};

// The processor's card or the memory's, side by side in the panel: the title
// and the figure, the dots, a caption and the button of the card's job. The
// processor shows its cores in a row, the memory an elastic field of used and
// cached points.
class CartaRisorsa final : public QWidget {
    Q_OBJECT
public:
    enum class Forma { processore, memoria };

    CartaRisorsa(Monitor& m, Forma forma, QWidget* genitore = nullptr);
    void impostaAcceso(double quota);
    Forma forma() const { return forma_; }
    Cifra* cifra() const { return cifra_; }
    // The processor's cores; none on the memory card.
    CoreInFila* core() const { return core_; }
    // The memory's field; none on the processor card.
    CampoElastico* campo() const { return campo_; }
    Didascalia* didascalia() const { return didascalia_; }
    TastoAzione* tasto() const { return tasto_; }

private:
    void aggiorna();
    // The figure and the dots of each shape.
    void mostraProcessore(bool lavora);
    void mostraMemoria(bool lavora);

    Monitor& m_;
    const Forma forma_;
    double acceso_ = 1;
    Cifra* cifra_;
    ConTempo* tempo_;
    CoreInFila* core_ = nullptr;
    CampoElastico* campo_ = nullptr;
    Didascalia* didascalia_;
    ParoleConAnello* fine_;   // the job's answer, a stop while it tells how the job ended
    TastoAzione* tasto_;
    bool lavoravaPrima_ = false;
};

// The disk card's content: "Disco" with the free space, then `DiscoPuntini`.
class ContenutoDisco final : public QWidget {
    Q_OBJECT
public:
    explicit ContenutoDisco(Monitor& m, QWidget* genitore = nullptr);
    DiscoPuntini* disco() const { return disco_; }
    Cifra* cifra() const { return cifra_; }

private:
    void aggiorna();

    Monitor& m_;
    Cifra* cifra_;
    DiscoPuntini* disco_;
};

// The connected-devices card: its own frame, as tall as the internet card
// beside it (never below 80 points); in a still picture the list is cut
// with a fade instead of scrolling.
class CartaCollegati final : public QWidget {
    Q_OBJECT
public:
    explicit CartaCollegati(Monitor& m, QWidget* genitore = nullptr);
    void impostaAltezzaRete(int altezza);
    ElencoCollegati* elenco() const { return elenco_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ElencoCollegati* elenco_;
};

}  // namespace velto
