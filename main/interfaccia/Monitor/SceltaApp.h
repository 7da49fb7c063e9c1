#pragma once
// The choice of one app to close by hand: the apps that hold the most memory,
// each with a bar of dots, a confirmation for the one chosen and the line of
// the last closing. Over the menu-bar panel on its own card, or as a page of
// the main window (`inPagina`: no card, no close button, at most 620 wide).
#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace velto {

class Monitor;
class CampoPuntini;
class Didascalia;
class TestoTinto;
class TastoPunti;
struct AppDaChiudere;

class RigaSceltaApp final : public QAbstractButton {
    Q_OBJECT
public:
    RigaSceltaApp(const AppDaChiudere& app, bool scelta, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    CampoPuntini* campo() const { return campo_; }
    bool scelta() const { return scelta_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString nome_, memoria_;
    bool bloccata_, scelta_;
    CampoPuntini* campo_;
};

class SceltaApp final : public QWidget {
    Q_OBJECT
public:
    SceltaApp(Monitor& m, bool inPagina, double raggio, QWidget* genitore = nullptr);
    const std::vector<RigaSceltaApp*>& righe() const { return righe_; }
    QString testoInBasso() const;   // the confirmation or the result line; empty when none
    TastoPunti* conferma() const { return conferma_; }
    TastoPunti* annulla() const { return annulla_; }
    QAbstractButton* chiudi() const { return chiudi_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void aggiornaRighe();
    void aggiornaFondo();

    Monitor& m_;
    bool inPagina_;
    double raggio_;
    Didascalia* nessuna_;
    QWidget* elenco_;
    std::vector<RigaSceltaApp*> righe_;
    QWidget* fondo_;
    Didascalia* testoFondo_;
    TastoPunti* annulla_ = nullptr;
    TastoPunti* conferma_ = nullptr;
    QAbstractButton* chiudi_ = nullptr;
};

}  // namespace velto
