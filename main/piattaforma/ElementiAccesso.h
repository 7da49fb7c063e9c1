#pragma once
// The apps that open by themselves when the user logs in: the XDG autostart
// entries of the user (~/.config/autostart) and of every user
// (/etc/xdg/autostart), the user's hiding an entry of the same name. An entry
// is switched off the way the desktop does it, by a user entry of the same
// name with Hidden=true, and switched on again by taking that mark away. An
// entry that says X-GNOME-Autostart-enabled=false (GNOME's settings write it)
// is off as well, and is switched on by saying true in the user's entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct VoceAccesso {
    std::string id;          // the entry's file name ("app.desktop")
    std::string nome;        // Name=, else the file name without ".desktop"
    std::string programma;   // the program it starts; empty when it names none
    std::string comando = {};   // Exec= as written: the whole command line; empty when there is none
    bool operator==(const VoceAccesso&) const = default;
};

struct LetturaAccesso {
    std::vector<VoceAccesso> voci;           // by file name
    // Switched off by the user's Hidden=true entry, or by an entry's own
    // X-GNOME-Autostart-enabled=false, and able to come back: what it would
    // start once switched on.
    std::vector<VoceAccesso> spente;
    // On and meant for other desktops (OnlyShowIn/NotShowIn against
    // XDG_CURRENT_DESKTOP): the session here never starts them.
    std::vector<VoceAccesso> altroDesktop;
    std::optional<std::string> errore;       // the user's folder exists but cannot be read
};

// The entries that start at login: not hidden, not switched off with
// X-GNOME-Autostart-enabled=false.
LetturaAccesso leggiVociAccesso();

// Nothing when the mark was written; otherwise why not. A user entry that is
// rewritten keeps its mode; one the user cannot write is left as it is.
std::optional<std::string> spegniVoceAccesso(const std::string& id);
// Takes the mark away: removes a user entry that only marks a system one,
// else drops the Hidden line from the user's own entry; an entry off by
// X-GNOME-Autostart-enabled=false is said true instead (all users' one in a
// copy of the user's). Nothing when done.
std::optional<std::string> riaccendiVoceAccesso(const std::string& id);

// The text of a desktop entry with its [Desktop Entry] group's Hidden lines
// removed and, when `nascosta`, "Hidden=true" as the group's first key.
std::string conNascosta(std::string_view testo, bool nascosta);

// True when an entry's text starts nothing at login: Hidden=true or
// X-GNOME-Autostart-enabled=false.
bool voceSpenta(const std::string& testo);

// True when an entry's text lets it start in a session of `desktop` (the
// colon-separated names of XDG_CURRENT_DESKTOP): none of them in NotShowIn,
// and one of them in OnlyShowIn when it has one. No desktop named matches no
// OnlyShowIn, as the session managers read it.
bool parteSulDesktop(const std::string& testo, std::string_view desktop);

}  // namespace velto
