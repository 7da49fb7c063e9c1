#pragma once
// The protections of this system that the security check reads: a mandatory
// access control in enforcing mode, an encrypted volume under the home, and a
// filter of incoming traffic. Each answers whether it is on, what answered,
// and whether it could be read at all: "off" only from what was read here;
// what this user cannot read, or a system that does not tell, is unread.
#include <filesystem>
#include <string>

namespace velto {

struct StatoProtezione {
    bool attiva = false;
    std::string nome;   // "AppArmor", "SELinux", "LUKS", "eCryptfs", "nftables", "ufw", "firewalld"; empty when nothing answered
    bool letta = true;  // false: nothing that tells was readable here, so neither on nor off is known
    bool operator==(const StatoProtezione&) const = default;
};

// AppArmor (listed among the security modules, switched on, and — where its
// profile list is readable — at least one profile enforcing) or SELinux enforcing.
StatoProtezione protezioneDiSistema();
// The volume that holds the home sits, somewhere down its device chain, on a
// dm-crypt target, or the home is an eCryptfs mount; a home on a volume whose
// chain cannot be read here (a network share, a pool) is unread.
StatoProtezione cifraturaDellaCasa();
// nftables with an input chain that drops by default, ufw switched on, or
// firewalld running; "off" only from a ruleset read whole, or from the
// switch of the firewall that is installed (ufw's, firewalld's), which say
// that it filters nothing. `nft list ruleset` is root's: as a user, with no
// switch that tells, the filter is unread.
StatoProtezione filtroInIngresso();

// The same readings under another root of /sys, /dev and /etc, with the home
// and the mount table given (tests); tools are found under the system root.
StatoProtezione protezioneDiSistema(const std::filesystem::path& radice);
StatoProtezione cifraturaDellaCasa(const std::filesystem::path& radice, const std::filesystem::path& casa);

// The deciding tests on the tools' whole output.
bool regoleNftFermanoIngresso(const std::string& uscita);
bool ufwAttivo(const std::string& uscita, const std::string& configurazione);
// ufw's own switch, readable by anyone, says it is off.
bool ufwSpento(const std::string& configurazione);

}  // namespace velto
