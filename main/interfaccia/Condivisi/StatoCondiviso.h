#pragma once
// The part of the shared state that the shell reads to choose and lock pages,
// and the actions a page switch asks of the features. The check, the monitor,
// the antivirus and the feature panels write their state here and install their
// actions as they arrive; until then nothing runs, nothing is open, and the
// actions do nothing.
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

#include "motore/Finestra/RiassuntoSezione.h"
#include "motore/Finestra/StatoLavori.h"

namespace velto {

// What a page switch asks of the features, in the order the switch runs them.
struct AzioniPagine {
    std::function<void()> chiudiClaude;             // the Claude panel (kept open while it works)
    std::function<void()> annullaAzioneMonitor;     // the free-memory choice
    std::function<void()> svuotaDaChiudere;         // the close-apps list
    std::function<void()> chiudiSpazio;             // leave the space step
    std::function<void()> chiudiMappa;              // the disk map
    std::function<void()> chiudiAntivirus;          // leave the antivirus step
    std::function<void(VoceIndice)> chiudiPannello; // the feature panel of another page, when open
    std::function<void(std::optional<Sezione>)> tieniInizioArea;  // start pages to keep
    std::function<void(VoceIndice)> apriPerPagina;  // what the target page needs opened
};

class StatoCondiviso : public QObject {
    Q_OBJECT
public:
    static StatoCondiviso& condiviso();

    const StatoLavori& lavori() const { return lavori_; }
    // An unchanged snapshot notifies nobody.
    void impostaLavori(const StatoLavori& s);

    const AzioniPagine& azioni() const { return azioni_; }
    void impostaAzioni(AzioniPagine azioni) { azioni_ = std::move(azioni); }
    // The figures of the sidebar's summary; without the check and the monitor
    // every figure is unknown.
    void impostaDatiRiassunto(std::function<DatiRiassunto(Sezione)> f) { datiRiassunto_ = std::move(f); }
    // Whether the general page's title reads "Rendi velto" (the report waits
    // for a choice); never without the check.
    void impostaRendiVelto(std::function<bool()> f) { rendiVelto_ = std::move(f); }
    bool rendiVelto() const { return rendiVelto_ && rendiVelto_(); }

    DatiRiassunto riassuntoDi(Sezione s) const;

signals:
    void cambiato();
    // A live figure of the sidebar's summary changed (the monitor's readings).
    void figureCambiate();

private:
    StatoLavori lavori_;
    AzioniPagine azioni_;
    std::function<DatiRiassunto(Sezione)> datiRiassunto_;
    std::function<bool()> rendiVelto_;
};

}  // namespace velto
