#pragma once
// The rows of the performance section built from its readings: memory,
// battery consumers, the health reading, background services, and the texts
// for power and uptime that the sidebar and the status panel reuse. Pure
// functions: each fresh row gets a new identity.
#include <cstdint>
#include <string>
#include <vector>

#include "motore/Controlli/Batteria.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Controlli/Salute.h"
#include "motore/Controlli/Strumenti.h"
#include "motore/Monitor/VoceApp.h"
#include "motore/Servizi/ServizioBG.h"
#include "piattaforma/MemoriaSistema.h"

namespace velto {

// "Memoria", "Memoria usata", then "Cache dei file" and "Swap (memoria sul
// disco)" when they are large enough.
std::vector<RigaRisultato> righeMemoria(const MemoriaSistema& m);

// "meno di 0,01 W", "0,50 W", "10,0 W", "12 W" in the user's locale.
std::string testoWatt(double watt);

// The app drawing most power, our own tools and the chat apps; `core` is
// the number of active processor cores.
std::vector<RigaRisultato> righeConsumi(const std::vector<VoceApp>& app, const std::vector<Strumenti::Misura>& strumenti,
                                        const std::vector<Strumenti::Misura>& chat, int core);

std::vector<RigaRisultato> righeSalute(const Salute::Lettura& l);

std::vector<RigaRisultato> righeServiziInBackground(const std::vector<ServizioBG>& servizi);

// "pressione normale" at level 1, "pressione alta" at any other.
RigaRisultato rigaPressione(int pressione);
// The temperature row: slowed by heat from the serious state, else the
// degrees rounded, or "normale" from a nominal state without degrees; with
// neither a state nor degrees read it says that nothing could be read.
RigaRisultato rigaTemperatura(int termico, std::optional<double> gradi);
// Whole degrees, halves away from zero, saturating far outside any real reading.
std::string testoGradi(double gradi);

// Whether an app may be named as the busiest or the hungriest: never a
// Claude app and never Velto itself (by path, else by key, any case).
bool appCandidata(const VoceApp& app);
// The monitor's apps that may be named, in the monitor's order.
std::vector<VoceApp> appCandidate(const std::vector<VoceApp>& app);
// "Lavora di più: " the busiest of them, from half a percent up.
std::optional<RigaRisultato> rigaAppPiuAttiva(const std::vector<VoceApp>& candidate);
// "App bloccate" / "App che non rispondono".
RigaRisultato rigaAppBloccate(int quante);
// "Ultimo riavvio" or, from a week on, "Conviene riavviarlo".
RigaRisultato rigaAccesoDa(double secondi);
// "Batteria (N cicli)" with the health in percent.
RigaRisultato rigaBatteria(const SaluteBatteria& b);

}  // namespace velto
