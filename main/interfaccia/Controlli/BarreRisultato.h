#pragma once
// The rounded strips pinned under a results page: on the left a label over a
// value that says what is chosen or what happened, on the right the section's
// action. All their state lives in the shared check.
#include <QWidget>

#include <optional>

#include "interfaccia/Puntini/ContoInPagina.h"

namespace velto {

class Controlli;
class Etichetta;
class TastoPunti;
class TestoTinto;

class BarraResoconto : public QWidget {
    Q_OBJECT
public:
    explicit BarraResoconto(QWidget* genitore = nullptr);
    void impostaVoce(const QString& etichetta, const QString& valore, bool verde);
    // While the bar's work runs with no button to press (a move), the keyboard
    // waits on its words, which say how the work goes; the room for the ring is kept at rest too.
    void attesaSullaVoce(bool inAttesa);
    QString etichetta() const;
    QString valore() const;

protected:
    void paintEvent(QPaintEvent*) override;
    // Where a bar puts its buttons.
    QWidget* destra() const { return destra_; }
    // What the value's words count of the page's list, when they state a count.
    void contaVoce(const std::optional<ContoDelTitolo>& conto);
    // The value's words ask the bar's confirmation now: its buttons are read with them.
    void chiedeConLaVoce(bool chiede);

private:
    Etichetta* etichetta_ = nullptr;
    TestoTinto* valore_ = nullptr;
    QWidget* destra_ = nullptr;
};

// The space bar: what is chosen of the last analysis.
class BarraSpazio : public BarraResoconto {
    Q_OBJECT
public:
    explicit BarraSpazio(Controlli& c, QWidget* genitore = nullptr);
    TastoPunti* togli() const { return togli_; }
    TastoPunti* conferma() const { return conferma_; }
    TastoPunti* annulla() const { return annulla_; }
    TastoPunti* fatto() const { return fatto_; }

private:
    void aggiorna();
    Controlli& c_;
    TastoPunti* togli_ = nullptr;
    TastoPunti* annulla_ = nullptr;
    TastoPunti* conferma_ = nullptr;
    TastoPunti* fatto_ = nullptr;
};

// The security bar: the antivirus findings chosen for quarantine.
class BarraSicurezza : public BarraResoconto {
    Q_OBJECT
public:
    explicit BarraSicurezza(Controlli& c, QWidget* genitore = nullptr);
    bool quarantenaAbilitata() const;
    TastoPunti* quarantena() const { return quarantena_; }
    TastoPunti* annulla() const { return annulla_; }
    TastoPunti* conferma() const { return conferma_; }

private:
    void aggiorna();
    Controlli& c_;
    TastoPunti* quarantena_ = nullptr;
    TastoPunti* annulla_ = nullptr;
    TastoPunti* conferma_ = nullptr;
};

// The performance bar: the apps that could be put to rest.
class BarraPrestazioni : public BarraResoconto {
    Q_OBJECT
public:
    explicit BarraPrestazioni(Controlli& c, QWidget* genitore = nullptr);

private:
    void aggiorna();
    Controlli& c_;
};

}  // namespace velto
