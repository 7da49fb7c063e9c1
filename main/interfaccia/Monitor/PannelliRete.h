#pragma once
// The speed test and the connected devices in dots: the standalone panels of
// the general check's rest page (`PannelloPuntiniInternet`,
// `PannelloPuntiniCollegati`) and the contents the menu-bar panel's internet
// and devices cards share with them. Each reads the monitor it is given and
// changes it only through the speed-test button and the eject buttons.
#include <QWidget>

class QGridLayout;

class QVBoxLayout;

namespace velto {

class Monitor;
class Etichetta;
class CifraRete;
class FileRete;
class Didascalia;
class TastoAzione;

// How the internet content is laid out: the standalone panel's or the card's.
struct OpzioniInternet {
    int spaziatura = 10;         // between the rows
    int spazioCifre = 14;        // between the two figures
    int punti = 32;              // dots per row of the chart
    // Room for a failed test's reason with how to install the missing tool;
    // a reading or a date still takes one line.
    int righeDidascalia = 3;
    double larghezzaTasto = 120;
    bool tastoAccanto = false;   // caption and button side by side (the card)
    static OpzioniInternet pannello() { return {}; }
    // The card's caption sits beside its button while it takes two lines
    // there; a longer one (a failed test's reason: the missing tool and how
    // to install it) goes above the button, across the card.
    static OpzioniInternet carta() { return {8, 12, 24, 6, 110, true}; }
};

class ContenutoInternet : public QWidget {
    Q_OBJECT
public:
    ContenutoInternet(Monitor& m, OpzioniInternet opzioni, QWidget* genitore = nullptr);
    // How lit the chart is, 0…1: 0 until the host has come into view.
    void impostaAcceso(double quota);
    double giu() const { return giu_; }
    double su() const { return su_; }
    TastoAzione* tasto() const { return tasto_; }
    FileRete* file() const { return file_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // `anima`: a change of the figures moves in a short spring.
    void aggiorna(bool anima = true);
    // Beside the button or above it, as the caption's length asks (the card only).
    void disponiDidascalia();

    Monitor& m_;
    OpzioniInternet o_;
    double acceso_ = 1;
    double giu_ = 0, su_ = 0;
    Etichetta* titolo_;
    CifraRete* cifraGiu_;
    CifraRete* cifraSu_;
    FileRete* file_;
    Didascalia* didascalia_;
    TastoAzione* tasto_;
    QGridLayout* sotto_ = nullptr;
    bool sopra_ = false;
};

class PannelloPuntiniInternet final : public ContenutoInternet {
    Q_OBJECT
public:
    explicit PannelloPuntiniInternet(Monitor& m, QWidget* genitore = nullptr);
};

// The device rows: the card lists the disks (with their eject buttons) and its
// message, then USB and Bluetooth, in one column, "Niente collegato" when
// empty; the panel lists USB and Bluetooth in columns of at least 170 points.
struct OpzioniCollegati {
    bool carta = false;
    static OpzioniCollegati pannello() { return {}; }
    static OpzioniCollegati dellaCarta() { return {true}; }
};

class ElencoCollegati final : public QWidget {
    Q_OBJECT
public:
    ElencoCollegati(Monitor& m, OpzioniCollegati opzioni, QWidget* genitore = nullptr);
    int righe() const { return righe_; }
    QSize sizeHint() const override;

private:
    void aggiorna();
    void svuota();

    Monitor& m_;
    OpzioniCollegati o_;
    QLayout* disposizione_;
    int righe_ = 0;
};

class PannelloPuntiniCollegati final : public QWidget {
    Q_OBJECT
public:
    explicit PannelloPuntiniCollegati(Monitor& m, QWidget* genitore = nullptr);
    ElencoCollegati* elenco() const { return elenco_; }

private:
    ElencoCollegati* elenco_;
};

}  // namespace velto
