#pragma once
// The protections of this system that the security check reads: a mandatory
// access control in enforcing mode, an encrypted volume under the home, and a
// filter of incoming traffic. Each answers whether it is on and what answered;
// anything unreadable or missing answers "off", never an error.
#include <filesystem>
#include <string>

namespace velto {

struct StatoProtezione {
    bool attiva = false;
    std::string nome;   // "AppArmor", "SELinux", "LUKS", "nftables", "ufw", "firewalld"; empty when nothing answered
};

// AppArmor (listed among the security modules, switched on, and — where its
// profile list is readable — at least one profile enforcing) or SELinux enforcing.
StatoProtezione protezioneDiSistema();
// The volume that holds the home sits, somewhere down its device chain, on a dm-crypt target.
StatoProtezione cifraturaDellaCasa();
// nftables with an input chain that drops by default, ufw active, or firewalld running.
StatoProtezione filtroInIngresso();

// The same readings under another root of /sys, /dev and /etc, with the home
// and the mount table given (tests); tools are found under the system root.
StatoProtezione protezioneDiSistema(const std::filesystem::path& radice);
StatoProtezione cifraturaDellaCasa(const std::filesystem::path& radice, const std::filesystem::path& casa);

// The deciding tests on the tools' whole output.
bool regoleNftFermanoIngresso(const std::string& uscita);
bool ufwAttivo(const std::string& uscita, const std::string& configurazione);

}  // namespace velto
