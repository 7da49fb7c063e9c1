#pragma once
// What the frame-timing probes share around their measurements: the output
// folder made once at the start, the end of the process, the seconds they
// accept, and the Markdown report that grows by one row per run.
#include <optional>
#include <string>
#include <string_view>

namespace velto::Prove {

class ArgomentiProve;

// The folder with its missing parents; a failure is left for the writes to meet.
void creaCartellaSonda(const std::string& cartella);
// Ends the process once the output is flushed.
[[noreturn]] void esciDallaSonda(int stato);
// Seconds a probe accepts: finite and not negative, at most a day; nothing otherwise.
std::optional<double> secondiDiSonda(const std::string& testo);

// The dispatcher's start of a probe once the launch has returned: with the
// path that follows the switch, or with the path and the seconds after it
// (seconds that `secondiDiSonda` refuses leave the switch untaken). True when started.
bool avviaSonda(const ArgomentiProve& a, std::string_view interruttore, void (*sonda)(const std::string&));
bool avviaSonda(const ArgomentiProve& a, std::string_view interruttore, void (*sonda)(const std::string&, double));

// Appends the row to the table in the file: an existing readable UTF-8 file
// keeps its lines, anything else (missing, not UTF-8, unreadable) starts anew
// from the header. The write is atomic; a failure is dropped.
void aggiungiRigaTabella(const std::string& file, const std::string& intestazione, const std::string& riga);

}  // namespace velto::Prove
