#include "piattaforma/FirmaCodice.h"

#include <gtest/gtest.h>

#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

FirmaDiProva firmaAdHoc() {
    FirmaDiProva f;
    f.identificatore = "a.out-55554944";
    f.flag = 0x20002;   // ad hoc, made by the linker
    return f;
}

FirmaDiProva firmaDeveloperId() {
    FirmaDiProva f;
    f.identificatore = "com.esempio.editor";
    f.team = "ABCDE12345";
    f.flag = 0x10000;   // runtime
    f.cms = cmsDiProva("Developer ID Application: Esempio Software Inc. (ABCDE12345)", "ABCDE12345",
                       "Esempio Software Inc.");
    return f;
}

TEST(FirmaCodice, distingueFirmaAdHocDaNessunaFirma) {
    const auto adHoc = leggiFirmaDaByte(machOSottile(cpuArm64, firmaAdHoc()));
    ASSERT_TRUE(adHoc);
    EXPECT_TRUE(adHoc->firmato);
    EXPECT_TRUE(adHoc->adHoc);
    EXPECT_EQ(adHoc->identificatore, "a.out-55554944");
    EXPECT_FALSE(adHoc->team);
    EXPECT_TRUE(adHoc->certificati.empty());
    EXPECT_FALSE(adHoc->notarizzata);

    const auto senza = leggiFirmaDaByte(machOSottile(cpuX86_64, std::nullopt));
    ASSERT_TRUE(senza);
    EXPECT_FALSE(senza->firmato);
    EXPECT_FALSE(senza->adHoc);
    EXPECT_FALSE(senza->firmaIllegibile);
}

TEST(FirmaCodice, leggeTeamEFirmatarioDelCertificatoCheFirma) {
    const auto f = leggiFirmaDaByte(machOSottile(cpuX86_64, firmaDeveloperId()));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->firmato);
    EXPECT_FALSE(f->adHoc);
    EXPECT_EQ(f->team, "ABCDE12345");
    ASSERT_EQ(f->certificati.size(), 2u);   // the blob carries the authority first
    EXPECT_EQ(f->certificati[0].riassunto, "Developer ID Application: Esempio Software Inc. (ABCDE12345)");
    EXPECT_EQ(f->certificati[0].unitaOrganizzativa, "ABCDE12345");
    EXPECT_EQ(f->certificati[0].organizzazione, "Esempio Software Inc.");
    EXPECT_EQ(f->certificati[1].riassunto, "Autorità di prova");
    EXPECT_FALSE(f->fidata);
}

TEST(FirmaCodice, universaleLeggeIlPezzoIntel) {
    FirmaDiProva arm = firmaAdHoc();
    arm.identificatore = "pezzo-arm";
    FirmaDiProva intel = firmaDeveloperId();
    for (bool a64 : {false, true}) {
        const auto f = leggiFirmaDaByte(
            machOUniversale({{cpuArm64, machOSottile(cpuArm64, arm)}, {cpuX86_64, machOSottile(cpuX86_64, intel)}}, a64));
        ASSERT_TRUE(f) << a64;
        EXPECT_EQ(f->identificatore, "com.esempio.editor");
        EXPECT_EQ(f->team, "ABCDE12345");
    }
    const auto soloArm = leggiFirmaDaByte(machOUniversale({{cpuArm64, machOSottile(cpuArm64, arm)}}));
    ASSERT_TRUE(soloArm);
    EXPECT_EQ(soloArm->identificatore, "pezzo-arm");
}

TEST(FirmaCodice, intestazioniRotteNonSonoCodice) {
    const std::string buono = machOUniversale({{cpuX86_64, machOSottile(cpuX86_64, firmaAdHoc())}});
    auto conArchitetture = [&](std::uint32_t n) {
        std::string b = buono;
        b[4] = static_cast<char>(n >> 24);
        b[5] = static_cast<char>(n >> 16);
        b[6] = static_cast<char>(n >> 8);
        b[7] = static_cast<char>(n);
        return b;
    };
    EXPECT_FALSE(leggiFirmaDaByte(conArchitetture(0)));
    EXPECT_FALSE(leggiFirmaDaByte(conArchitetture(20)));
    EXPECT_FALSE(leggiFirmaDaByte(conArchitetture(0x34)));   // a Java class file's version
    EXPECT_FALSE(leggiFirmaDaByte(buono.substr(0, 20)));      // table cut short
    EXPECT_FALSE(leggiFirmaDaByte(buono.substr(0, 4096 + 100)));   // slice past the end
    EXPECT_FALSE(leggiFirmaDaByte(""));
    EXPECT_FALSE(leggiFirmaDaByte("#!/bin/sh\necho ciao\n"));
    EXPECT_FALSE(leggiFirmaDaByte(machOSottile(cpuX86_64, firmaAdHoc()).substr(0, 40)));
}

TEST(FirmaCodice, firmaDiSpazzaturaOCmsSenzaCertificati) {
    std::string b = machOSottile(cpuX86_64, firmaDeveloperId());
    for (std::size_t i = 4096; i < 4096 + 64; ++i) b[i] = static_cast<char>(0xA5 ^ i);
    const auto spazzatura = leggiFirmaDaByte(b);
    ASSERT_TRUE(spazzatura);
    EXPECT_FALSE(spazzatura->firmato);
    EXPECT_TRUE(spazzatura->firmaIllegibile);
    EXPECT_TRUE(spazzatura->certificati.empty());

    FirmaDiProva f = firmaDeveloperId();
    f.cms = cmsDiProva("x", "y", "z", true);
    const auto senzaCertificati = leggiFirmaDaByte(machOSottile(cpuX86_64, f));
    ASSERT_TRUE(senzaCertificati);
    EXPECT_TRUE(senzaCertificati->firmato);
    EXPECT_EQ(senzaCertificati->team, "ABCDE12345");
    EXPECT_TRUE(senzaCertificati->certificati.empty());

    f.cms = std::string("\x30\x82\xff\xff garbage", 13);
    const auto cmsRotto = leggiFirmaDaByte(machOSottile(cpuX86_64, f));
    ASSERT_TRUE(cmsRotto);
    EXPECT_TRUE(cmsRotto->certificati.empty());
    EXPECT_TRUE(certificatiDaCms("").empty());
}

TEST(FirmaCodice, leggeIlPacchettoDalSuoEseguibile) {
    CartellaTemporanea t;
    const auto app = t / "Editor.app";
    scriviPacchettoApp(app.string(), {{"CFBundleExecutable", "editor-bin"}},
                       machOUniversale({{cpuX86_64, machOSottile(cpuX86_64, firmaDeveloperId())}}));
    const auto f = leggiFirmaCodice(app);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->team, "ABCDE12345");

    EXPECT_FALSE(leggiFirmaCodice(t / "Manca.app"));
    scriviPacchettoApp((t / "Vuota.app").string(), {}, "");
    EXPECT_FALSE(leggiFirmaCodice(t / "Vuota.app"));
    scriviFile(t / "script", "#!/bin/sh\n");
    EXPECT_FALSE(leggiFirmaCodice(t / "script"));
}

TEST(FirmaCodice, architettureUniversaliLetteSoloSeIntere) {
    std::string b = machOUniversale({{cpuArm64, std::string(10, 'a')}, {cpuX86_64, std::string(20, 'b')}});
    const auto tutte = architettureUniversali(b.substr(0, 264));
    ASSERT_TRUE(tutte);
    ASSERT_EQ(tutte->size(), 2u);
    EXPECT_EQ((*tutte)[1].tipoCpu, cpuX86_64);
    EXPECT_EQ((*tutte)[1].byte, 20u);
    const auto mezza = architettureUniversali(b.substr(0, 8 + 20 + 10));
    ASSERT_TRUE(mezza);
    EXPECT_EQ(mezza->size(), 1u);
    EXPECT_FALSE(architettureUniversali(b.substr(0, 7)));
}

}  // namespace
}  // namespace velto::prova
