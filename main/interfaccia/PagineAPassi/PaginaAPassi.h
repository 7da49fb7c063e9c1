#pragma once
// The skeleton the tool pages share: a heading, the body of the current step,
// the bar of buttons at the bottom, built afresh in one column whenever the
// model's version moves on or the app turns light or dark. A page fills in
// the three parts; the skeleton owns when and where they go.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "motore/Finestra/VoceIndice.h"
#include "motore/Sistema/VersioneModello.h"

class QVBoxLayout;

namespace velto {

class PannelloAPassi;

class PaginaAPassi : public QWidget {
    Q_OBJECT
protected:
    // `nome` names the page for screen readers and tests; `spazioSopraTasti`
    // stands between the body and the bar.
    PaginaAPassi(const QString& nome, bool inPagina, int spazioSopraTasti, QWidget* genitore);

    // Follows `modello`: each `segnale` rebuilds the page if `versione` moved on.
    template <class Modello, class Segnale>
    void segui(const Modello* modello, Segnale segnale, const VersioneModello& versione) {
        versione_ = &versione;
        connect(modello, segnale, this, [this] { ricostruisciSeCambiata(); });
    }
    // Follows a tool panel; with `voce`, the panel's closing also tells the
    // main window to go back to its first page.
    void seguiPannello(PannelloAPassi& pannello, std::optional<VoceIndice> voce = std::nullopt);
    // Runs `apri` whenever the page shows.
    void apreAlComparire(std::function<void()> apri);

    // Builds the page now, whatever the version.
    void ricostruisci();
    QWidget* contenuto() const { return contenuto_; }

    virtual QWidget* intestazione() = 0;
    // Adds the current step's body; true when it takes the page's spare height.
    virtual bool corpo(QVBoxLayout& colonna) = 0;
    // The bottom bar, or none.
    virtual QWidget* tasti() = 0;
    virtual void primaDiRicostruire() {}
    virtual void dopoRicostruzione() {}
    // A change the page shows in place (a tick it has just turned): true when
    // done, and the page is not built anew, so a screen reader keeps the tick
    // it follows and hears its new state.
    virtual bool seguiSulPosto() { return false; }
    // A new light or dark look of the app; the page is rebuilt in its colours.
    virtual void alCambioDiAspetto() { ricostruisci(); }

    // The heading most pages have: the title, then what is being read, if anything.
    QWidget* testata(const QString& titolo, const QString& inLettura) const;

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

    // Inside the main window, rather than in a card of its own: its lists take
    // the page's height instead of stopping at a card's.
    const bool inPagina_;

private:
    void ricostruisciSeCambiata();

    const int spazioSopraTasti_;
    QVBoxLayout* radice_;
    QWidget* contenuto_ = nullptr;
    const VersioneModello* versione_ = nullptr;
    VersioneVista vista_;
    std::function<void()> alComparire_;
};

}  // namespace velto
