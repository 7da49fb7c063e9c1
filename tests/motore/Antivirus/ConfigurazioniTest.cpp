// The configuration check: the hosts file's verdicts (the stock files of both
// systems are clean), and the rows read from tools and the SSH key file.
#include <gtest/gtest.h>

#include <algorithm>

#include "motore/Antivirus/Configurazioni.h"
#include "motore/Formato/Lingua.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

using Livello = ControlloMac::Livello;

const std::string hostsMac =
    "##\n# Host Database\n##\n127.0.0.1\tlocalhost\n255.255.255.255\tbroadcasthost\n::1             localhost\n";
const std::string hostsDebian =
    "127.0.0.1\tlocalhost\n127.0.1.1\tmacchina.lan\tmacchina\n\n"
    "# The following lines are desirable for IPv6 capable hosts\n"
    "::1     localhost ip6-localhost ip6-loopback\nff02::1 ip6-allnodes\nff02::2 ip6-allrouters\n";

TEST(Configurazioni, FileHosts) {
    const std::set<std::string> nomi{"macchina"};
    std::string blocchi;
    for (int i = 0; i < 1500; ++i) blocchi += "0.0.0.0 sito" + std::to_string(i) + ".example\n";
    std::string deviati;
    for (int i = 0; i < 25; ++i) deviati += "10.0.0." + std::to_string(i) + "\ta" + std::to_string(i) + " b c\n";
    struct Caso {
        std::string testo;
        Livello livello;
        std::string valore;
    };
    impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    const std::vector<Caso> casi{
        {hostsMac, Livello::ok, "pulito"},
        {hostsDebian, Livello::ok, "pulito"},
        {"", Livello::ok, "pulito"},
        {hostsMac + "0.0.0.0 adobe.com # blocco\n", Livello::info, "1 sito bloccato"},
        {hostsMac + "0.0.0.0 adobe.com\n127.0.0.1 ads.example\n", Livello::info, "2 siti bloccati"},
        {hostsDebian + blocchi, Livello::info, "1.500 siti bloccati"},
        {hostsMac + "#1.2.3.4 commentato.com\n", Livello::ok, "pulito"},
        {hostsMac + blocchi + "6.6.6.6 banca.it www.banca.it altro.it\n", Livello::problema, "1 sito deviato"},
        {"127.0.1.1 altro-nome\n", Livello::problema, "1 sito deviato"},
        {deviati, Livello::problema, "25 siti deviati"},
    };
    for (const auto& c : casi) {
        const auto riga = rigaFileHosts(c.testo, nomi);
        EXPECT_EQ(riga.livello, c.livello) << c.valore;
        EXPECT_EQ(riga.valore, c.valore);
    }
    impostaLingua(std::nullopt);
    // A name that the machine's own line carries is its alias, never a site; on
    // any other address the machine's name makes no site its own.
    EXPECT_EQ(rigaFileHosts("127.0.1.1 macchina.lan macchina officina\n", nomi).valore, "pulito");
    EXPECT_EQ(rigaFileHosts("6.6.6.6 macchina banca.it\n", nomi).valore, "1 sito deviato");
    EXPECT_EQ(rigaFileHosts(hostsMac + "6.6.6.6 banca.it\twww.banca.it altro.it\n", nomi).dettagli,
              std::vector<std::string>{"banca.it www.banca.it → 6.6.6.6"});
    EXPECT_EQ(rigaFileHosts(deviati, nomi).dettagli.size(), 20u);
}

// The machine's own names are not blocked sites: the loopback names of the
// stock files, the names a container writes for itself ("runsc", "vm": no
// dot, so no site), and an address written as a name.
TEST(Configurazioni, NomiDellaMacchinaNonSonoSiti) {
    const std::set<std::string> nomi{"vm"};
    const std::vector<std::string> puliti{
        "127.0.0.1 localhost\n127.0.0.1 runsc\n127.0.0.1 vm\n",
        "127.0.0.1   localhost localhost.localdomain localhost4 localhost4.localdomain4\n"
        "::1         localhost localhost.localdomain localhost6 localhost6.localdomain6\n",
        "0.0.0.0 0.0.0.0\n",
    };
    for (const auto& t : puliti) EXPECT_EQ(rigaFileHosts(t, nomi).valore, "pulito") << t;
    EXPECT_EQ(rigaFileHosts("0.0.0.0 0.0.0.0\n0.0.0.0 ads.example\n127.0.0.1 runsc\n", nomi).valore, "1 sito bloccato");
}

// The machine's names come from the fixture's root (/proc/sys/kernel/hostname
// and /etc/hostname under it, each also in its short form), never from the
// computer the test runs on.
TEST(Configurazioni, NomiDellaMacchinaDallaRadice) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    const auto valoreHosts = [] { return controllaConfigurazioni().at(0); };
    scriviFile(r / "etc/hosts", "127.0.0.1 localhost\n192.168.1.20 officina.casa.lan officina\n192.168.1.21 vm\n");
    auto riga = valoreHosts();
    ASSERT_EQ(riga.titolo, "File hosts");
    // No name of its own in the fixture: both lines send names elsewhere, the real machine's "vm" too.
    EXPECT_EQ(riga.valore, "2 siti deviati");
    scriviFile(r / "proc/sys/kernel/hostname", "vm\n");
    scriviFile(r / "etc/hostname", "# nome\nofficina.casa.lan\n");
    riga = valoreHosts();
    EXPECT_EQ(riga.valore, "pulito");
    EXPECT_EQ(riga.livello, Livello::ok);
}

TEST(Configurazioni, ProfiliEChiavi) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    scriviFile(r / "etc/hosts", hostsMac);
    scriviStrumentoFinto(r / "usr/sbin/system_profiler", "printf '\\n  Profilo: Rete\\n\\n  Firma: x\\n'");
    scriviFile(luoghi.casa() / ".ssh/authorized_keys",
               "# chiavi\nssh-ed25519 AAAA anna@portatile\n\nssh-rsa BBBB bruno@ufficio\n");
    const auto righe = controllaConfigurazioni();
    const auto riga = [&](const char* titolo) {
        const auto it = std::find_if(righe.begin(), righe.end(), [&](const ControlloMac& c) { return c.titolo == titolo; });
        return it == righe.end() ? ControlloMac{} : *it;
    };
    EXPECT_EQ(righe.front().valore, "pulito");
    EXPECT_EQ(riga("Profili di configurazione").valore, "presenti");
    EXPECT_EQ(riga("Profili di configurazione").dettagli, (std::vector<std::string>{"Profilo: Rete", "  Firma: x"}));
    EXPECT_EQ(riga("Chiavi per entrare da fuori (SSH)").valore, "2");
    EXPECT_EQ(riga("Chiavi per entrare da fuori (SSH)").dettagli,
              (std::vector<std::string>{"anna@portatile", "bruno@ufficio"}));
}

// The rows of a desktop with none of the other system's tools and nothing
// planted: what cannot exist here has no row (profiles, cron where it is not
// installed), and each row that stands read what it says.
TEST(Configurazioni, SenzaStrumentiNessunaRigaDiceBeneDiCioCheNonHaLetto) {
    LuoghiDiProva luoghi;
    const auto righe = controllaConfigurazioni();   // no hosts file either
    std::vector<std::string> titoli;
    for (const auto& r : righe) titoli.push_back(r.titolo);
    EXPECT_EQ(titoli, (std::vector<std::string>{"Certificati di fiducia aggiunti", "Proxy",
                                                "Chiavi per entrare da fuori (SSH)"}));
}

}  // namespace
}  // namespace velto::prova
