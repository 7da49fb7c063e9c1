#pragma once
// The harness's dispatcher: one table of its switches, each with the
// arguments it takes and the function it starts, read in the table's order
// whatever the order on the command line. The first row that starts something
// ends the search, unless the row says it goes on to the next. A switch the
// table does not know is an error that lists the known ones (status 2), never
// a quiet normal start. The product's start-up filter keeps every one of these
// switches away from the shipped program.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

// When a row is read: before any child mode of the process entry (the modes
// that draw and exit before the app is built), or in the launch body.
enum class MomentoProva { primaDeiFigli, avvio };
// After its function ran: the search ends (when the function started
// something), or it goes on to the next row whatever happened.
enum class SeguitoProva { finisce, prosegue };

struct RigaProve {
    std::string_view interruttore;
    // As a usage line shows them: <placeholders>, [optional parts] and the
    // switches that count only after this one (they are known, never rows).
    std::string_view argomenti;
    bool (*esegui)(const ArgomentiProve&);
    MomentoProva momento = MomentoProva::avvio;
    SeguitoProva seguito = SeguitoProva::finisce;
    // What starts the row instead of the switch being there (nothing: the switch).
    bool (*attiva)(const ArgomentiProve&) = nullptr;
};

std::span<const RigaProve> tabellaProve();

// Every switch the harness accepts: its rows' switches, the switches their
// arguments name, and the product's child modes with their options.
std::vector<std::string> interruttoriConosciuti();
// The arguments that look like switches ("--…") and are not known, in order.
std::vector<std::string> interruttoriIgnoti(const ArgomentiProve& argomenti);
// The error for the first unknown switch, with the known ones, one per line.
std::string erroreInterruttore(std::string_view ignoto);

// The launch body's call: true when a mode started (or a synchronous one ran
// and ended the process), so the launch stops; false when no switch matched.
bool eseguiProve();
bool eseguiProve(const ArgomentiProve& argomenti);

// The process entry's call, before any child mode: an unknown switch ends the
// process with status 2; the rows read before the child modes run here.
void primaDeiFigli();

}  // namespace velto::Prove
