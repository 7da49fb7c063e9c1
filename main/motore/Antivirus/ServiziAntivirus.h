#pragma once
// Everything the antivirus model needs from the rest of the program; every
// member may be empty, and the model then does without it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/LancioScansione.h"
#include "motore/Antivirus/ModoAntivirus.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Suoni/Suono.h"

namespace velto {

class Impostazioni;

// The state of the general check's security section, as far as the antivirus reads it.
struct StatoSicurezza {
    bool inCorso = false;
    double avanzamento = 0;
};

struct ServiziAntivirus {
    // Runs a closure later on the model's thread; callable from any thread.
    std::function<void(std::function<void()>)> sulPrincipale;
    // Runs slow work off the model's thread (a thread of its own by default).
    std::function<void(std::function<void()>)> sfondo;
    // The scan child (blocking; called through `sfondo`).
    std::function<std::optional<EsitoAntivirus>(ModoAntivirus, bool svelta, ScansioneFiglia::Figlio&,
                                                std::function<void(const ScansioneFiglia::Avanzamento&)>)>
        esegui;
    // The quarantine store (blocking; called through `sfondo`). The moves of
    // one run go in one call, which asks the person at most once and tells
    // each finding's outcome, by its index, as soon as it is known.
    std::function<void(const std::vector<TrovatoAntivirus>&, const EsitoDiUnoSpostato&)> sposta;
    // On success `detto` receives the end's words (root's read-back for its items).
    std::function<std::optional<MotivoQuarantena>(const ElementoQuarantena&, std::string& detto)> rimetti;
    std::function<std::vector<ElementoQuarantena>()> elencoQuarantena;
    // Told the quarantine's list each time it is read, whichever page moved
    // or put back what it holds: the watchdog's arrivals follow it.
    std::function<void(const std::vector<ElementoQuarantena>&)> quarantenaLetta;
    // The user's settings ("antivirus.ultimo", "sentinella.rete").
    std::function<Impostazioni&()> impostazioni;
    // One "antivirus" line in "Registro.md".
    std::function<bool(const std::string&)> registro;
    std::function<bool(const std::string&)> strumentoDelProprietario;
    // The general check.
    std::function<std::optional<StatoSicurezza>()> statoSicurezza;
    std::function<void()> apriAntivirus, chiudiAntivirus, aggiornaRigheAntivirus;
    // The arrivals the watchdog still wants the user to look at.
    std::function<int()> daGuardare;
    std::function<std::optional<std::string>()> nomeUtente;
    std::function<void(Suono)> suona;
    // The rules: the platform rules bundle, the output of "xprotect status"
    // (blocking; empty when the tool is missing).
    std::function<std::optional<std::string>()> pacchettoRegole;
    std::function<std::string()> statoXProtect;
    // The rules Velto installed, counted in their files; the updater's state.
    std::function<std::optional<std::int64_t>()> numeroRegole;
    // The figures of this run's compile of the rule files as they are now
    // (which of them it left out above all); nothing when none has told yet.
    std::function<std::optional<CompilazioneRegole>()> compilazioneRegole;
    // A downloaded rule file is there, compiled or not.
    std::function<bool()> scaricateEsistono;
    // Compiles the rules in a child and keeps the download's set (blocking).
    // The product's start sets it: the child is the product's own executable.
    std::function<void()> preparaRegole;
    std::function<RegoleAggiornate::Stato()> statoAggiornamento;

    // The product's: the real child, store, settings, log and rules.
    static ServiziAntivirus predefiniti();
};

}  // namespace velto
