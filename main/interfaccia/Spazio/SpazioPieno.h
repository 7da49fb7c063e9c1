#pragma once
// The Space page: the items of the last analysis to choose from, the
// confirmation, the work one item at a time and the result, each phase read
// from the shared check. The page keeps only which groups and which item
// details are open; the choices and the phase live in the check.
#include <QPointer>
#include <QWidget>
#include <set>
#include <string>
#include <thread>

#include "motore/Finestra/StatoLavori.h"

class QScrollArea;

namespace velto {

class Controlli;

class SpazioPieno : public QWidget {
    Q_OBJECT
public:
    explicit SpazioPieno(Controlli& c, QWidget* genitore = nullptr);
    // Waits for a reading of the running apps still under way: a reader left
    // running could outlive the objects it reads at the program's exit.
    ~SpazioPieno() override;

    Controlli& controlli() { return c_; }
    const std::set<std::string>& aperti() const { return aperti_; }
    const std::set<std::string>& dettagli() const { return dettagli_; }
    // The lowercased names of the running apps, read off the interface thread.
    const std::set<std::string>& appAperte() const { return appAperte_; }
    void inverti(std::set<std::string>& insieme, const std::string& chiave);
    std::set<std::string>& apertiModificabili() { return aperti_; }
    std::set<std::string>& dettagliModificabili() { return dettagli_; }
    Rifinitura faseMostrata() const { return fase_; }
    // Builds the view again now (the page does it on its own after each change).
    void ridisegna();

signals:
    // A reading of the running apps has come back and the page has taken it
    // in, rebuilt only if it changed what an item's row says.
    void appAperteLette();

private:
    void chiediRidisegno();
    void leggiAppAperte();
    void prendiAppAperte(std::set<std::string> nomi);

    Controlli& c_;
    std::set<std::string> aperti_;
    std::set<std::string> dettagli_;
    std::set<std::string> appAperte_;
    QScrollArea* area_ = nullptr;
    Rifinitura fase_ = Rifinitura::scelta;
    bool inAttesa_ = false;
    std::thread lettore_;
};

// The views of the phases, each built afresh from the check at every redraw.
QWidget* vistaScelta(SpazioPieno& pagina);
QWidget* vistaConferma(SpazioPieno& pagina);
QWidget* vistaLavoro(SpazioPieno& pagina);
QWidget* vistaEsito(SpazioPieno& pagina);

struct VoceSpazio;
// Whether `v`'s row says its app is open and is closed first: `appAperte` are
// the lowercased names of the running apps.
bool nominaAppAperta(const VoceSpazio& v, const std::set<std::string>& appAperte);

}  // namespace velto
