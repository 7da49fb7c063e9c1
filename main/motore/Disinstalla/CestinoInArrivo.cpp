/*
 * Keeps the queue of trashed apps and turns a burst of arrivals into one delayed announcement.
 * Each arrival takes a new number and schedules a callback carrying it; when the wait ends, only
 * the callback whose number is still the pending one speaks. Changes to the queue and to the
 * pending number go through sostituisciCampo together with the version and the notifier, so a new
 * change should take the same way. Taking the queue does not cancel the wait: the callback then
 * finds nothing to say.
 */
#include "motore/Disinstalla/CestinoInArrivo.h"

#include <algorithm>

#include "motore/Disinstalla/LimitiDisinstalla.h"
#include "motore/Disinstalla/TestiSchermi.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/FormatoByte.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

CestinoInArrivo::CestinoInArrivo(Dopo dopo, Annuncia annuncia, AvvisaCampo avvisa)
    : dopo_(std::move(dopo)), annuncia_(std::move(annuncia)), avvisa_(std::move(avvisa)),
      vivo_(std::make_shared<CestinoInArrivo*>(this)) {}

CestinoInArrivo::~CestinoInArrivo() = default;

void CestinoInArrivo::accogli(Disinstallazione d) {
    // The earlier entry with the same bid is taken out and the new one goes to the end, so a, b
    // and then a again leave b, a.
    auto senza = dalCestino_;
    std::erase_if(senza, [&](const Disinstallazione& x) { return x.app.bid == d.app.bid; });
    sostituisciCampo(dalCestino_, std::move(senza), versione_, avvisa_);
    auto con = dalCestino_;
    con.push_back(std::move(d));
    sostituisciCampo(dalCestino_, std::move(con), versione_, avvisa_);
    // A newer drop replaces the pending announcement: a burst gives one.
    const unsigned numero = ++ultimaPillola_;
    sostituisciCampo(pillolaInArrivo_, numero, versione_, avvisa_);
    std::weak_ptr<CestinoInArrivo*> vivo = vivo_;
    auto annuncio = [vivo, numero] {
        // The lock keeps the shared pointer alive, not the queue behind it, so the queue must be
        // destroyed on the thread that runs this callback.
        const auto c = vivo.lock();
        if (!c || (*c)->pillolaInArrivo_ != numero) return;
        // Cleared before the announcement, so annuncioInArrivo() is already false while annuncia_
        // runs.
        sostituisciCampo((*c)->pillolaInArrivo_, 0u, (*c)->versione_, (*c)->avvisa_);
        (*c)->annuncia();
    };
    if (dopo_) dopo_(std::chrono::milliseconds(limitiDisinstalla::attesaAnnuncioCestinoMs), std::move(annuncio));
}

void CestinoInArrivo::annuncia() {
    if (dalCestino_.empty()) return;   // the uninstaller was opened first
    const auto a = testiAnnuncioCestino(dalCestino_);
    if (annuncia_) annuncia_(a.titolo, a.testo, a.chiave);
}

std::vector<Disinstallazione> CestinoInArrivo::prendi() {
    auto presi = std::move(dalCestino_);
    // The pending number is left as it is: its callback still clears it, then annuncia() stops at
    // the empty queue.
    sostituisciCampo(dalCestino_, {}, versione_, avvisa_);
    return presi;
}

AnnuncioCestino testiAnnuncioCestino(const std::vector<Disinstallazione>& inAttesa) {
    AnnuncioCestino a;
    const std::size_t n = inAttesa.size();
    std::int64_t byte = 0;
    std::vector<std::string> bid, luoghiResti;
    for (const auto& d : inAttesa) {
        for (const auto& r : d.resti) {
            byte += r.byte;
            luoghiResti.push_back(luoghi().mostrato(r.percorso));
        }
        bid.push_back(d.app.bid);
    }
    const std::size_t k = luoghiResti.size();
    a.titolo = n == 1 ? nomeSenzaEquivoci(inAttesa.front().app.nome) + Disinstalla::avvisoENelCestino
                      : std::to_string(n) + Disinstalla::avvisoAppNelCestino;
    a.testo = std::string(n == 1 ? Disinstalla::avvisoHaLasciato : Disinstalla::avvisoHannoLasciato) +
              Disinstalla::contaResti(k) + ", " + testoByte(byte) + Disinstalla::restiDelLAvviso(luoghiResti) +
              secondoNumero(static_cast<std::int64_t>(k), Disinstalla::avvisoLoTogliAnche, Disinstalla::avvisoLiTogliAnche);
    // Sorted so that the key depends on which apps wait and not on their order of arrival: b then
    // a gives "a,b", as a then b does.
    std::sort(bid.begin(), bid.end());
    for (std::size_t i = 0; i < bid.size(); ++i) a.chiave += (i ? "," : "") + bid[i];
    return a;
}

}  // namespace velto
