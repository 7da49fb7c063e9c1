#pragma once
// The keyboard and screen-reader audit's rule for an alert as it appears: the
// pill's window is an alert, the card in it a notification named by the
// alert's own words (its title and its text, whole, as the card shows them)
// and the only element of the pill that carries them, the alert is told once
// as the window shows.
#include <QPointer>

#include <string>
#include <vector>

#include "FermateTab.h"
#include "motore/Avvisi/RitmoAvvisi.h"

namespace velto {
class CorniceAvviso;
}

namespace velto::prova {

// Hears the pills told to a screen reader while it lives.
class AscoltoAvvisi {
public:
    AscoltoAvvisi();
    ~AscoltoAvvisi();
    AscoltoAvvisi(const AscoltoAvvisi&) = delete;
    AscoltoAvvisi& operator=(const AscoltoAvvisi&) = delete;
    const std::vector<QPointer<CorniceAvviso>>& annunciati() const { return annunciati_; }
    void dimentica() { annunciati_.clear(); }

private:
    std::vector<QPointer<CorniceAvviso>> annunciati_;
};

std::vector<DifettoTab> difettiDellAvvisoApparso(CorniceAvviso& finestra, const AvvisoVisibile& a,
                                                 const AscoltoAvvisi& ascolto);

}  // namespace velto::prova
