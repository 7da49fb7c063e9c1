#pragma once
// What a start has to tell the person once, on the alert pill: a settings file
// that could not be read and was set aside (the choices back to their first
// value), a folder of Velto's that was not the person's own and was set aside
// (where it went, how to have it back), and a cleaning that a sudden end cut
// short (where its log is). Each
// comes from what this start itself found (the store's first read, the
// diaries it moved into the log), so the following start has nothing to repeat.
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <vector>

#include "motore/Avvisi/RitmoAvvisi.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/CartelleDiVelto.h"

class QTimer;

namespace velto {

class Impostazioni;

class AvvisiDiAvvio final : public QObject {
    Q_OBJECT
public:
    // `nessuna`: the notice's button only closes it (the Registro is in the folder refused).
    enum class Azione { apriImpostazioni, apriRegistro, nessuna };
    struct Avviso {
        AvvisoVisibile avviso;
        Azione azione;
        bool operator==(const Avviso&) const = default;
    };

    // The notices of this start, in the order they are shown. A folder set
    // aside is written in the Registro as well, once, as its notice is made.
    static std::vector<Avviso> diQuestoAvvio(const Impostazioni& impostazioni,
                                             const std::vector<PuliziaInterrotta>& interrotte,
                                             const std::vector<CartellaMessaDaParte>& messe = cartelleMesseDaParte());

    // `agisci` runs a notice's button.
    AvvisiDiAvvio(std::vector<Avviso> avvisi, std::function<void(Azione)> agisci, QObject* genitore = nullptr);

    // Shows the notices one after another: the first after `attesaMs` (the
    // window has come up by then), each next one once the pill before it has gone.
    void mostra(int attesaMs);
    std::size_t inAttesa() const { return coda_.size(); }

private:
    void prossimo();

    std::deque<Avviso> coda_;
    std::function<void(Azione)> agisci_;
    QTimer* guarda_ = nullptr;
};

}  // namespace velto
