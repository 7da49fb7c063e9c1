#pragma once
// The settings page of the main window: the watchdog and starting at login,
// the daily rules update, the quiet relaunch, the system helper, the five
// alerts with a test each, the appearance and the sounds, and "Esci". It keeps
// no state: every row reads a shared controller or a setting, and the page
// rebuilds its rows whenever one of them changes.
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velto {

class ScorreConSfumatura;
class VolumePuntini;

class PaginaImpostazioni final : public QWidget {
    Q_OBJECT
public:
    explicit PaginaImpostazioni(QWidget* genitore = nullptr);
    ~PaginaImpostazioni() override;

private:
    void ricostruisci();
    // What the page shows besides the state of its switches.
    QString forma() const;
    // The switches, the words beside them and the volume take the state of the moment, in place.
    void aggiornaInPosto();
    QWidget* sezioneSentinella();
    QWidget* sezioneSistema();
    QWidget* sezioneAvvisi();
    QWidget* sezioneAspetto();
    QWidget* sezioneEsci();
    void aggiornaPercentuale();

    QVBoxLayout* colonna_;
    ScorreConSfumatura* scorre_ = nullptr;
    QLabel* percentuale_ = nullptr;
    int osservatore_ = 0;
    QString forma_;
};

// Registers the page for the sidebar's "Impostazioni".
void registraPaginaImpostazioni();

}  // namespace velto
