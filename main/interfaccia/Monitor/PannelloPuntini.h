#pragma once
// The content of the floating panel under the status item: a column of
// rounded cards (header, processor and memory, disk, internet and devices,
// footer) drawn in dots from the monitor, with the app picker over it while
// the free-memory choice is open. As tall as its column up to the most it may
// take, then the column scrolls; the dots of every card fill together once it
// appears (at once with the desktop's animations off).
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace velto {

class Monitor;
class MarchioVivo;
class TestoTinto;
class SceltaApp;
class CartaRisorsa;
class ContenutoDisco;
class ContenutoInternet;
class CartaCollegati;

class PannelloPuntini final : public QWidget {
    Q_OBJECT
public:
    // An infinite `altezzaMassima` never scrolls: the panel keeps its column's height.
    PannelloPuntini(Monitor& m, double altezzaMassima, std::function<void()> apriVelto, QWidget* genitore = nullptr);

    double acceso() const { return acceso_; }
    QScrollArea* scorre() const { return scorre_; }
    QWidget* colonna() const { return colonna_; }
    SceltaApp* scelta() const { return scelta_; }
    MarchioVivo* marchio() const { return marchio_; }
    TestoTinto* rigaAccesoDa() const { return accesoDa_; }
    QWidget* testata() const { return testata_; }
    CartaRisorsa* processore() const { return processore_; }
    CartaRisorsa* memoria() const { return memoria_; }
    ContenutoDisco* disco() const { return disco_; }
    ContenutoInternet* internet() const { return internet_; }
    QWidget* cartaInternet() const { return cartaInternet_; }
    CartaCollegati* collegati() const { return collegati_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    QWidget* faiTestata();
    void aggiornaTestata();
    void aggiornaScelta();
    void impostaAcceso(double quota);
    void misura();

    Monitor& m_;
    double altezzaMassima_;
    bool apparso_ = false;
    double acceso_ = 0;
    QWidget* colonna_;
    QScrollArea* scorre_ = nullptr;
    QWidget* testata_ = nullptr;
    MarchioVivo* marchio_ = nullptr;
    TestoTinto* descrizione_ = nullptr;
    TestoTinto* accesoDa_ = nullptr;
    CartaRisorsa* processore_;
    CartaRisorsa* memoria_;
    ContenutoDisco* disco_;
    ContenutoInternet* internet_;
    QWidget* cartaInternet_;
    CartaCollegati* collegati_;
    SceltaApp* scelta_ = nullptr;
    QVariantAnimation* entrata_ = nullptr;
};

}  // namespace velto
