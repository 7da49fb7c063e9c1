#pragma once
// The walk the tool panels share: the page opens on the choice, a step to
// confirm, the work on a thread of its own for at least a minimum time, then
// the outcome. Each panel keeps its own reading, choice and outcome; this
// holds the step, whether the page is open or reading, and the version its
// pages rebuild from.
#include <QObject>
#include <chrono>
#include <functional>
#include <utility>

#include "interfaccia/PagineAPassi/LavoraAlmeno.h"
#include "motore/Sistema/EsecutorePrincipale.h"
#include "motore/Sistema/VersioneModello.h"
#include "motore/Suoni/LettoreSuoni.h"

namespace velto {

class PannelloAPassi : public QObject {
    Q_OBJECT
public:
    enum class Passo { scelta, conferma, lavoro, fatta };

    bool aperto() const { return aperto_; }
    bool leggendo() const { return leggendo_; }
    Passo passo() const { return passo_; }
    // Moves on at every change the pages are told of.
    const VersioneModello& versione() const { return versione_; }

    // From the confirmation back to the choice.
    void indietro();
    // Closes the page, except while the work runs: the work's outcome has to be seen.
    void chiudi();

signals:
    // Only the panel tells of a change, so that its version always moves with it.
    void cambiato(QPrivateSignal);

protected:
    explicit PannelloAPassi(QObject* genitore);
    ~PannelloAPassi() override;

    void segnala();
    template <class T>
    void imposta(T& campo, T valore) {
        if (campo == valore) return;
        campo = std::move(valore);
        segnala();
    }
    void impostaPasso(Passo p) { imposta(passo_, p); }

    // Opens on the choice with the tool's sound; `azzera` forgets the last
    // outcome (and the choice, where the panel does not keep it).
    void comincia(const std::function<void()>& azzera, const Suono& suono);
    // What the panel does besides closing, before it closes.
    virtual void allaChiusura() {}

    // Reads on a thread of its own, one reading at a time: `metti` takes the
    // result on the main thread, then the page stops showing the reading and
    // `poi` runs. A long reading with `suonoSeLunga` ends with the done sound.
    template <class T>
    void leggiCon(std::function<T()> leggi, std::function<void(T)> metti, bool suonoSeLunga,
                  std::function<void()> poi = {}) {
        if (leggendo_) return;
        imposta(leggendo_, true);
        const auto inizio = std::chrono::steady_clock::now();
        lavora<T>(0, std::move(leggi), [this, metti = std::move(metti), suonoSeLunga, poi = std::move(poi), inizio](T v) {
            metti(std::move(v));
            imposta(leggendo_, false);
            if (suonoSeLunga && secondiDa(inizio) > letturaSonoraSecondi) suonaDopo(Suono::di(Suono::Tipo::strumentoFatto));
            if (poi) poi();
        });
    }

    // The confirmed work: it shows for at least `minimoSecondi`; `conserva`
    // keeps its outcome before the page steps to it, then `poi` runs (a
    // fresh reading, as a rule). Nothing happens outside the confirmation.
    template <class E>
    void eseguiConfermato(double minimoSecondi, std::function<E()> lavoro, std::function<void(E)> conserva,
                          std::function<void()> poi) {
        if (passo_ != Passo::conferma) return;
        imposta(passo_, Passo::lavoro);
        suonaDopo(Suono::di(Suono::Tipo::strumentoPulisce));
        lavora<E>(minimoSecondi, std::move(lavoro),
                  [this, conserva = std::move(conserva), poi = std::move(poi)](E e) {
                      conserva(std::move(e));
                      imposta(passo_, Passo::fatta);
                      segnala();
                      suonaDopo(Suono::di(Suono::Tipo::strumentoPulito));
                      poi();
                  });
    }

    // A job of the panel's own, whose value comes back on the main thread.
    template <class T>
    void lavora(double minimoSecondi, std::function<T()> lavoro, std::function<void(T)> poi) {
        lavoraAlmeno<T>(this, lavori_, minimoSecondi, std::move(lavoro), std::move(poi));
    }
    // A panel's jobs read what it handed them: it waits for them before its own fields go.
    void aspettaLavori() { lavori_.aspettaTutti(); }

private:
    // A reading quicker than this ends without its sound.
    static constexpr double letturaSonoraSecondi = 1.0;
    static double secondiDa(std::chrono::steady_clock::time_point inizio);
    // Sounds play from the main thread's queue, after the change is drawn.
    static void suonaDopo(const Suono& s);

    LavoriInCorso lavori_;
    VersioneModello versione_;
    bool aperto_ = false;
    bool leggendo_ = false;
    Passo passo_ = Passo::scelta;
};

}  // namespace velto
