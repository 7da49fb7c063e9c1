// The signature verdicts the Mac checks show: from the kind of certificate, the
// ad-hoc flag and whether the code still matches its signature.
#include <gtest/gtest.h>

#include "motore/Antivirus/FirmaMac.h"
#include "piattaforma/FirmaCodice.h"
#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

using Tipo = FirmaMac::Tipo;

// An empty riassunto gives a signature without certificates, as an ad-hoc one has. Everything else
// starts as signed and with an identifier, and the cases then spoil one property at a time.
FirmaCodice firmata(const std::string& riassunto, std::optional<std::string> team = std::nullopt) {
    FirmaCodice f;
    f.firmato = true;
    f.identificatore = "com.esempio.prova";
    f.team = std::move(team);
    if (!riassunto.empty()) f.certificati.push_back({riassunto, riassunto, "", ""});
    return f;
}

TEST(FirmaMac, VerdettiDelCertificato) {
    struct Caso {
        FirmaCodice firma;
        bool proprietario;
        FirmaMac atteso;
    };
    // The ad-hoc flag is judged before integrity: with both the flag and changed code, the verdict
    // is adhoc and not nonValida.
    FirmaCodice adHocRotta = firmata("");
    adHocRotta.flag = flagFirmaAdHoc;
    adHocRotta.codiceIntegro = false;
    FirmaCodice rotta = firmata("Developer ID Application: Esempio (ABCDE12345)");
    rotta.codiceIntegro = false;
    // A signature that cannot be read gets the same verdict and text as one whose code was
    // changed.
    FirmaCodice illeggibile = firmata("Developer ID Application: Esempio (ABCDE12345)");
    illeggibile.firmaIllegibile = true;
    // Whether the other system's maker vouched for it can only be known there: it changes nothing here.
    FirmaCodice notarizzata = firmata("Developer ID Application: \tEsempio Software Inc. (ABCDE12345)");
    // The maker's name is cut out of the certificate: the "Developer ID Application:" prefix, the
    // tab and the team in brackets go, and "Esempio Software Inc." remains.
    notarizzata.notarizzata = true;
    // A certificate is not enough: without an identifier the program counts as unsigned.
    FirmaCodice senzaId = firmata("Apple Development: x");
    senzaId.identificatore.clear();
    const std::string rottaTesto = "firma rotta: il programma è stato cambiato dopo la firma";
    // The second column says whether this is the owner's machine. The same certificate and team
    // give devid with false and tua with true, but true alone is not enough: the "Mac Developer:
    // altri" certificate stays a plain development signature.
    const std::vector<Caso> casi{
        {adHocRotta, false, {Tipo::adhoc, "firma fatta in casa (ad-hoc)"}},
        {rotta, false, {Tipo::nonValida, rottaTesto}},
        {illeggibile, false, {Tipo::nonValida, rottaTesto}},
        {notarizzata, false, {Tipo::devid, "Esempio Software Inc."}},
        {firmata("Developer ID Application: Zelk Studio (ZELK7V3LTO)", "ZELK7V3LTO"), false,
         {Tipo::devid, "Zelk Studio"}},   // not the owner's Mac: never yours
        {firmata("Developer ID Application: Zelk Studio (ZELK7V3LTO)", "ZELK7V3LTO"), true,
         {Tipo::tua, "firmata da te"}},
        {firmata("Apple Mac OS Application Signing"), false, {Tipo::appstore, "App Store"}},
        {firmata("Apple Development: zelkstudio@example.com (X1)"), true, {Tipo::tua, "firma di sviluppo tua"}},
        {firmata("Mac Developer: altri (X1)"), true, {Tipo::sviluppo, "firma di sviluppo"}},
        {firmata("Software Signing"), false, {Tipo::apple, "Apple"}},
        {firmata("Acme Code CA"), false, {Tipo::altro, "firmata da «Acme Code CA», non dallo sviluppatore"}},
        {firmata(""), false, {Tipo::altro, "firma sconosciuta"}},
        {senzaId, false, {Tipo::nessuna, "fuori dai pacchetti"}},
        {FirmaCodice{}, false, {Tipo::nessuna, "fuori dai pacchetti"}},
    };
    for (const auto& caso : casi) {
        const auto r = giudicaFirma(&caso.firma, caso.proprietario);
        EXPECT_EQ(r, caso.atteso) << caso.atteso.chi;
    }
    // A null pointer is accepted and means that there is no signature.
    EXPECT_EQ(giudicaFirma(nullptr, false).tipo, Tipo::nessuna);
}

TEST(FirmaMac, ProgrammiSulDisco) {
    CartellaTemporanea t;
    EXPECT_EQ(leggiFirma((t / "sparito").string()), (FirmaMac{Tipo::manca, "il programma non c'è più"}));
    // Seven bytes of ELF header start and a hundred zeros: a file that exists but is no Mach-O, so
    // the verdict is nessuna and not manca.
    scriviFile(t / "elf", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(100, '\0'));
    EXPECT_EQ(leggiFirma((t / "elf").string()).tipo, Tipo::nessuna);
    scriviFile(t / "senza", machOSottile(cpuX86_64, std::nullopt));
    EXPECT_EQ(leggiFirma((t / "senza").string()).tipo, Tipo::nessuna);
    FirmaDiProva adHoc;
    adHoc.flag = 0x2;
    adHoc.conPagine = true;
    scriviFile(t / "adhoc", machOSottile(cpuArm64, adHoc));
    EXPECT_EQ(leggiFirma((t / "adhoc").string()).tipo, Tipo::adhoc);
    FirmaDiProva sviluppatore;
    sviluppatore.team = "ABCDE12345";
    sviluppatore.cms = cmsDiProva("Developer ID Application: Esempio (ABCDE12345)", "ABCDE12345", "Esempio");
    sviluppatore.conPagine = true;
    std::string b = machOSottile(cpuX86_64, sviluppatore);
    scriviFile(t / "integro", b);
    EXPECT_EQ(leggiFirma((t / "integro").string()), (FirmaMac{Tipo::devid, "Esempio"}));
    // Flips one bit and leaves the length and the signature's structure as they were. The
    // certificate still names the developer, yet the verdict must become nonValida.
    b[3000] ^= 1;
    scriviFile(t / "cambiato", b);
    EXPECT_EQ(leggiFirma((t / "cambiato").string()).tipo, Tipo::nonValida);
}

// The distribution's programs carry no embedded signature: a package's file
// is signed by Debian while its bytes match the digest taken at install.
TEST(FirmaMac, ProgrammiDellaDistribuzione) {
    LuoghiDiProva luoghi;
    const auto r = luoghi.radice();
    // These 107 bytes are what the digest below was taken from; changing them means computing it
    // again, or "intero" would read as changed.
    const std::string elf = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(100, '\0');
    scriviFile(r / "usr/bin/intero", elf);
    scriviFile(r / "usr/bin/cambiato", elf);
    scriviFile(r / "usr/bin/senzaDigest", elf);
    scriviFile(r / "usr/local/bin/mio", elf);
    // The list writes paths with a leading slash and the md5sums file without one, so the two must
    // be matched to each other. Both are relative to the test's root, not to the real system.
    scriviFile(r / "var/lib/dpkg/info/prova.list", "/usr/bin/intero\n/usr/bin/cambiato\n/usr/bin/senzaDigest\n");
    const std::string md5 = "d44d75f81d867d8f74125add36497c1d";   // of `elf`
    // "cambiato" gets a digest that does not fit its bytes, while "senzaDigest" gets no line at
    // all: a missing digest is no mismatch, and the file still counts as Debian's.
    scriviFile(r / "var/lib/dpkg/info/prova.md5sums",
               md5 + "  usr/bin/intero\n00000000000000000000000000000000  usr/bin/cambiato\n");
    const FirmaMac debian{Tipo::apple, "Debian"};
    EXPECT_EQ(leggiFirma((r / "usr/bin/intero").string()), debian);
    EXPECT_EQ(leggiFirma((r / "usr/bin/senzaDigest").string()), debian);
    // A changed package file is told by what was compared, its package's digest, not by a signature.
    EXPECT_EQ(leggiFirma((r / "usr/bin/cambiato").string()),
              (FirmaMac{Tipo::nonValida, "cambiato dopo che il suo pacchetto l'ha installato"}));
    // No package's list names this file, so it is outside the packages even though its bytes equal
    // those of "intero".
    EXPECT_EQ(leggiFirma((r / "usr/local/bin/mio").string()), (FirmaMac{Tipo::nessuna, "fuori dai pacchetti"}));
    // What lies in a Flatpak installation, the system's or the home's, came from Flatpak.
    const std::filesystem::path casa = luoghi.casa();
    for (const std::filesystem::path& p : {r / "var/lib/flatpak/app/org.esempio.Foto/current/files/bin/foto",
                              casa / ".local/share/flatpak/app/org.esempio.Note/current/files/bin/note"}) {
        scriviFile(p, elf);
        EXPECT_EQ(leggiFirma(p.string()), (FirmaMac{Tipo::appstore, "Flatpak"})) << p;
    }
    // The folder's name merely begins with "flatpak". The place has to match by whole folder
    // names, not as a prefix of the text.
    scriviFile(casa / ".local/share/flatpakfinto/bin/x", elf);
    EXPECT_EQ(leggiFirma((casa / ".local/share/flatpakfinto/bin/x").string()).tipo, Tipo::nessuna);
}

}  // namespace
}  // namespace velto::prova
