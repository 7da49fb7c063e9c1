/*
 * Checks how a readable maker's name is worked out from a code signature, and how the signature
 * itself is read from an app bundle. The table feeds signer texts and bundle ids straight to
 * ricavaCasa, with no files involved. The second test writes small bundles with made-up signatures
 * into a temporary folder and reads them back from disk.
 */
#include "motore/Sistema/Firmatario.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

TEST(RicavaCasa, tabellaDeiCasi) {
    struct Caso {
        const char* firmatario;
        const char* bid;
        const char* casa;
    };
    // A usable signer loses its prefix, the team in brackets and its company suffixes, one after
    // another: "Foo Co., Ltd." ends as "Foo". Otherwise the second non-empty part of the bundle id
    // is capitalised, so "..a..b" gives "B". An id with fewer than two such parts comes back
    // untouched, dots included.
    const Caso casi[] = {
        {"Developer ID Application: Example Software Inc. (ABCDE12345)", "com.example.x", "Example Software"},
        {"Developer ID Application: Foo Co., Ltd. (AB12)", "com.foo.x", "Foo"},
        {"Developer ID Application:   Bottega S.r.l. (Z9Z9Z9Z9Z9)", "it.bottega.app", "Bottega"},
        {"Developer ID Application: Inc (AB12)", "com.x.y", "Inc"},   // a lone suffix word stays
        {"Developer ID Application: (ABCDE12345)", "org.example.tool", "Example"},
        {"Developer ID Application Example (AB)", "org.example.tool", "Example"},   // no colon
        {"developer ID Application: Example (AB)", "org.example.tool", "Example"},  // case-sensitive
        {"Apple Mac OS Application Signing", "com.vendor.app", "Vendor"},
        {"", "org.example.tool", "Example"},
        {"", "singolo", "singolo"},
        {"", ".singolo.", ".singolo."},
        {"", "", ""},
        {"", "..a..b", "B"},
    };
    for (const auto& c : casi) EXPECT_EQ(ricavaCasa(c.firmatario, c.bid), c.casa) << c.firmatario << " | " << c.bid;
}

TEST(LeggiTeamEFirmatario, firmatoAdHocESenzaFirma) {
    CartellaTemporanea t;
    FirmaDiProva dev;
    dev.team = "ABCDE12345";
    dev.cms = cmsDiProva("Developer ID Application: Esempio Srl (ABCDE12345)", "ABCDE12345", "Esempio Srl");
    scriviPacchettoApp((t / "Dev.app").string(), {}, machOSottile(cpuX86_64, dev));
    FirmaDiProva adHoc;
    adHoc.flag = 0x2;
    scriviPacchettoApp((t / "Casa.app").string(), {}, machOSottile(cpuX86_64, adHoc));
    scriviPacchettoApp((t / "Nuda.app").string(), {}, machOSottile(cpuX86_64, std::nullopt));

    // Team and signer are filled in only for the first bundle. An ad hoc signature, no signature
    // and a missing bundle all give the same empty value, so a caller cannot tell them apart.
    EXPECT_EQ(leggiTeamEFirmatario((t / "Dev.app").string()),
              (TeamEFirmatario{"ABCDE12345", "Developer ID Application: Esempio Srl (ABCDE12345)"}));
    EXPECT_EQ(leggiTeamEFirmatario((t / "Casa.app").string()), TeamEFirmatario{});
    EXPECT_EQ(leggiTeamEFirmatario((t / "Nuda.app").string()), TeamEFirmatario{});
    EXPECT_EQ(leggiTeamEFirmatario((t / "Manca.app").string()), TeamEFirmatario{});
}

}  // namespace
}  // namespace velto::prova
