#pragma once
// The uninstaller window: the title with its reading notice, the tabs "Togli
// app" and "Aggiornamenti", the screen of the step (the app list, the
// leftovers, the confirmation, the work, the outcome) and the bar of buttons.
// It keeps nothing of its own: every choice goes into the panel, and it
// redraws when the panel changes.
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Sistema/VersioneModello.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace velto {

class ElencoAppDisegnato;
class TastoPunti;

class ModaleDisinstalla final : public QWidget {
    Q_OBJECT
public:
    ModaleDisinstalla(DisinstallaOsservato& pannello, bool inPagina, QWidget* genitore = nullptr);

    // The content of the "Aggiornamenti" tab, made by the app-updates feature
    // with this window's `inPagina`. Until one is set the window shows its
    // remove tab alone, without the tab chooser.
    using FabbricaAggiornamenti = std::function<QWidget*(bool inPagina)>;
    static void impostaSchedaAggiornamenti(FabbricaAggiornamenti fabbrica);
    static bool conAggiornamenti();

    // The forward button's reference width: it keeps it whatever its label.
    static int larghezzaAvanti();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // Which of the panel's parts moved on since the last look.
    struct Mosse {
        bool aperto = false, schermo = false, sceltaApp = false, sceltaResti = false;
    };
    Mosse leggiVersioni();
    void quandoCambia();
    void ricostruisciDopo();
    void ricostruisci();
    QWidget* intestazione();
    QWidget* schede();
    QWidget* barraTasti();
    void aggiornaApp();
    QString titoloAvanti() const;

    // The screens, one file each.
    QWidget* schermoApp();
    QWidget* barraCerca();
    QWidget* menuOrdine();
    QWidget* schermoResti();
    QWidget* bloccoApp(const Disinstallazione& d);
    QWidget* contenutoApp(const Disinstallazione& d);
    QWidget* gruppoResti(const Disinstallazione& d, const Disinstalla::GruppoResti& g);
    QWidget* rigaResto(const Resto& r, bool daControllare);
    QWidget* titoloSezione(const QString& titolo, const QString& spiegazione);
    QWidget* etichettaResto(const QString& titolo, bool personale, const QString& nota, const QString& sottotitolo,
                            std::int64_t byte, std::optional<bool> freccia, const std::string& chiave = {});
    // The ticked rows of the open blocks and the closed blocks' ticked bytes, by
    // row: their figures rounded together, so the rows add up to the total above.
    void arrotondaScelti(std::int64_t totale);
    // Marks `riga` under the total: `scelti` of its bytes are ticked, its figure
    // the rounded one when all of them are.
    void segnaSotto(QWidget* riga, const std::string& chiave, std::int64_t byte, std::int64_t scelti);
    QWidget* schermoConferma();
    QWidget* rigaConferma(const Disinstallazione& d, const std::string& cifra);
    QWidget* schermoLavoro();
    QWidget* schermoFatto();
    QWidget* tastoGestioneApp();
    QWidget* scorrevole(QWidget* elenco, int altezzaDaSolo, bool centrato);

    std::map<std::string, std::string> cifreScelte_;
    DisinstallaOsservato& o_;
    PannelloDisinstalla& p_;
    bool inPagina_;
    QWidget* contenuto_ = nullptr;
    QVBoxLayout* radice_;
    // The app step's live pieces, updated in place so that typing and ticking keep focus and scroll.
    ElencoAppDisegnato* elenco_ = nullptr;
    TastoPunti* avanti_ = nullptr;
    QLineEdit* cerca_ = nullptr;
    QScrollArea* scorre_ = nullptr;
    int scorrimento_ = 0;
    bool ricostruzioneInAttesa_ = false;
    // The panel's versions this window last heard of, by what a change of them asks.
    VersioneVista aperto_;
    VersioniLette schermo_;
    VersioneVista sceltaApp_;
    VersioneVista sceltaResti_;
};

}  // namespace velto
