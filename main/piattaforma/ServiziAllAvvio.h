#pragma once
// What starts by itself, and which program it runs: launchd property lists at
// the places macOS keeps them, XDG autostart entries and systemd units (user
// and system), each read into one record. The services page, the arrival
// watchdog and the antivirus's start-up checks all read them from here.
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/PlistIllegibile.h"

namespace velto {

// For whom an entry starts its program.
enum class CerchiaAvvio { utente, tuttiGliUtenti, sistema };

struct VoceAvvio {
    std::string label;                   // launchd's Label; the file name without its extension otherwise
    std::string programma;               // the program started; empty when the entry names none
    std::vector<std::string> argomenti;  // the program first, as launchd's ProgramArguments
    bool alCaricamento = false;          // starts at login or boot without being asked
    std::string file;                    // the entry's file: folder + "/" + name
    CerchiaAvvio cerchia = CerchiaAvvio::utente;
    std::optional<PlistIllegibile> illegibile;   // why a launchd list there was not read
    bool operator==(const VoceAvvio&) const = default;
};

// One launchd property list. A file that cannot be read, or whose root is not
// a dictionary, still gives a record: the label from the file name, no program.
VoceAvvio voceDaPlist(const std::string& file, CerchiaAvvio cerchia);
// The same within a pass's budget, which it spends.
VoceAvvio voceDaPlist(const std::string& file, CerchiaAvvio cerchia, BilancioLettura& bilancio);
// One XDG autostart entry's text; nothing for an entry that is deleted (Hidden=true).
std::optional<VoceAvvio> voceDaDesktop(const std::string& testo, const std::string& file, CerchiaAvvio cerchia);
// One systemd service unit's text (its first ExecStart=); `abilitata` says whether a
// .wants or .requires link starts it.
VoceAvvio voceDaUnita(const std::string& testo, const std::string& file, CerchiaAvvio cerchia, bool abilitata);

// Every entry, circle by circle (the user's, all users', the system's) and in
// each circle place by place:
//   user:      ~/Library/LaunchAgents, ~/.config/autostart, ~/.config/systemd/user
//   all users: /Library/LaunchAgents, /etc/xdg/autostart, /etc/systemd/user, /usr/lib/systemd/user
//   system:    /Library/LaunchDaemons, /etc/systemd/system, /usr/lib/systemd/system, /lib/systemd/system
// Within a place by file name. An autostart entry or unit of the same name in an
// earlier place hides the later one (the user's over the system's, /etc over the
// packages'); masked units and units of the packages' folders that nothing
// enables are left out (unless `ancheNonAbilitate`: the services page also
// shows the units that were switched off). Missing or unreadable places give nothing.
// The launchd lists are read within one budget for the whole pass: once it is
// spent, a list that would need more is given with `illegibile` = `passata`.
std::vector<VoceAvvio> leggiVociAvvio(bool ancheNonAbilitate = false,
                                      MisuraPlist bilancio = {nodiMassimiPassata, byteEspansiMassimiPassata});

}  // namespace velto
