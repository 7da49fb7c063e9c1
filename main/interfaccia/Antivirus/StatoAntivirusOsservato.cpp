/*
 * Wires the shared antivirus model to the rest of the interface. The first call of condiviso()
 * completes the model's services with the sentinel, the general check and a queued hop to the
 * application's thread, then wraps the model so that its changes come out as the signal
 * `cambiato`. installaStatoAntivirus() joins the other side: the check gets a source over the same
 * model, and the shell's shared state gets the phase at each signal.
 */
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"

#include <QCoreApplication>

#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "motore/Controlli/FonteStatoAntivirus.h"
#include "motore/Controlli/MotoreControlli.h"

namespace velto {

// Queued even when the caller is already on that thread: `f` runs in a later turn of the event
// loop, so its effects are not there yet on return.
void sulFiloDellApp(std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); }

StatoAntivirusOsservato& StatoAntivirusOsservato::condiviso() {
    static auto* uno = [] {
        StatoAntivirus& m = StatoAntivirus::condiviso();
        // A copy, amended and set back whole: services not assigned below keep the value they had.
        auto servizi = m.servizi();
        // The model's answers come back on this thread, the application's.
        servizi.sulPrincipale = sulFiloDellApp;
        servizi.daGuardare = [] {
            return static_cast<int>(SentinellaOsservata::condivisa().motore().daGuardare().size());
        };
        servizi.quarantenaLetta = [](const std::vector<ElementoQuarantena>& schede) {
            SentinellaOsservata::condivisa().motore().allineaAllaQuarantena(schede);
        };
        servizi.statoSicurezza = []() -> std::optional<StatoSicurezza> {
            const auto& stati = MotoreControlli::condiviso().giro().stati();
            const auto it = stati.find(Sezione::sicurezza);
            // No entry for the section gives nullopt, which differs from an entry that is not
            // running.
            if (it == stati.end()) return std::nullopt;
            return StatoSicurezza{it->second.caso == StatoControllo::Caso::inCorso, it->second.avanzamento};
        };
        servizi.apriAntivirus = [] { MotoreControlli::condiviso().giro().apriAntivirus(); };
        servizi.chiudiAntivirus = [] { MotoreControlli::condiviso().giro().chiudiAntivirus(); };
        servizi.aggiornaRigheAntivirus = [] { MotoreControlli::condiviso().giro().aggiornaRigheAntivirus(); };
        m.impostaServizi(std::move(servizi));
        return new StatoAntivirusOsservato(m);   // lives as long as the process
    }();
    return *uno;
}

StatoAntivirusOsservato::StatoAntivirusOsservato(StatoAntivirus& motore, QObject* genitore)
    : QObject(genitore), motore_(motore) {
    // The model tells its observers on its own thread, which is this object's.
    gettone_ = motore_.osserva([this] { emit cambiato(); });
}

// The observer's closure holds `this`, so it must leave the model before this object goes; the
// model, held by reference, has to outlive it.
StatoAntivirusOsservato::~StatoAntivirusOsservato() { motore_.smettiDiOsservare(gettone_); }

void apriAntivirusDaAvviso(MotoreControlli& controlli, StatoAntivirus& antivirus) {
    controlli.giro().apriAntivirus();
    antivirus.apriDaAvviso();
}

// Reaches the model through the wrapper, so its services are in place even if this is the first
// use.
void apriAntivirusDaAvviso() { apriAntivirusDaAvviso(MotoreControlli::condiviso(), StatoAntivirusOsservato::condiviso().motore()); }

void installaStatoAntivirus() {
    StatoAntivirusOsservato& o = StatoAntivirusOsservato::condiviso();
    MotoreControlli& controlli = MotoreControlli::condiviso();
    auto servizi = controlli.servizi();
    servizi.antivirus = std::make_shared<FonteStatoAntivirus>(o.motore());
    controlli.impostaServizi(std::move(servizi));
    const auto riporta = [&o] {
        StatoCondiviso& g = StatoCondiviso::condiviso();
        // Read, change one field, write back: the other jobs' states stay as they are.
        StatoLavori l = g.lavori();
        l.antivirus = o.motore().fase();
        g.impostaLavori(l);
    };
    QObject::connect(&o, &StatoAntivirusOsservato::cambiato, &o, riporta);
    // The signal tells only later changes; this call hands over the phase of now.
    riporta();
}

}  // namespace velto
