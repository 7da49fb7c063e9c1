#pragma once
// The texts of the timed check scenario's log lines, and the choice of the
// findings it moves into quarantine: plain functions over the values the
// scenario reads, so they are tested without running a check.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Suoni/Suono.h"

namespace velto::Prove {

class ArgomentiProve;

// "true" or "false".
std::string testoSiNo(bool v);
// The shortest text that reads back as the same number, with ".0" on whole ones: 0.5, 1.0, 0.35.
std::string testoFrazione(double v);
// The case name; a running section carries its own: "giro(sicurezza)", "resoconto".
std::string testoFase(const Fase& f);
// The case name of a sound: "minaccia", "controlloFinito"…
std::string nomeSuono(const Suono& s);
// The texts joined with the separator between them.
std::string unisciTesti(const std::vector<std::string>& testi, const std::string& tra);
// The first two words of a step text (blanks in a row count as one), joined by one blank.
std::string chiavePasso(const std::string& testo);

// The seconds of "--ferma-dopo": nothing when the text is not a finite
// number; a negative number means no pause.
std::optional<double> secondiFerma(const std::optional<std::string>& testo);

// The paths that lie under the folder that follows the switch at `indice`
// (the folder joined with "/": a plain, case-sensitive prefix), in their order.
std::vector<std::string> trovatiNellaCartella(const std::vector<std::string>& percorsi, const ArgomentiProve& argomenti,
                                              std::size_t indice);
std::vector<std::string> percorsiTrovati(const std::vector<TrovatoAntivirus>& trovati);
std::vector<std::string> originaliSpostati(const std::vector<ElementoQuarantena>& elementi);

// "  Spazio: testo = valore" for every row of every section, in the sections' order.
std::vector<std::string> righeRisultati(const std::map<Sezione, std::vector<RigaRisultato>>& risultati);
// "  antivirus: profonda, 12 file in 3 s, 1 trovati: /a/x"
std::string rigaAntivirus(const EsitoAntivirus& esito);

}  // namespace velto::Prove
