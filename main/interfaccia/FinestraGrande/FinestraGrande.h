#pragma once
// The controller of the one main window: opens it or brings it forward, tells
// the monitor whether it is seen, drops its content after three minutes out of
// sight and rebuilds it when seen again, shows the window buttons only while
// the pointer is near them, and tears everything down when the window closes.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "interfaccia/FinestraVetro/FinestraSagomata.h"

class QAction;

namespace velto {


class FinestraGrande : public QObject {
    Q_OBJECT
public:
    explicit FinestraGrande(QObject* genitore = nullptr);
    ~FinestraGrande() override;

    void apri();
    void rimettiContenuto();
    FinestraSagomata* finestra() const { return finestra_; }
    bool visibili() const { return visibili_; }
    bool alleggerimentoInAttesa() const { return alleggerisci_.isActive(); }

    // Steps that tests and the timers drive.
    void aggiornaVisibilita();
    void nascondiPulsanti();

    // Starts the rules update of the antivirus (empty until the antivirus joins).
    static void impostaAggiornaRegole(std::function<void()> aggiorna);
    // The main menu's commands, given to every new window so their keys work there.
    static void impostaAzioniMenu(std::vector<QAction*> azioni);
    // The milliseconds a hidden window keeps its content (tests shorten it).
    void impostaAttesaAlleggerisci(int ms) { attesaAlleggerisciMs_ = ms; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void chiusa();
    void seguiMouse(QEvent* evento);
    void alleggerisciOra();
    void restituisciDopo();
    bool finestraVisibile() const;
    QWidget* costruisciContenuto(bool conBenvenuto);
    void salvaCornice();
    void rimettiCornice(QWidget* f);

    QPointer<FinestraSagomata> finestra_;
    int attesaAlleggerisciMs_;
    bool visibili_ = true;
    QTimer alleggerisci_;
    QTimer salvaDopo_;
};

// The daily rules check that an opening starts.
void aggiornaRegoleSeServe();

}  // namespace velto
