/*
 * Checks what is read from the code signature of Mach-O files, first on files built in memory and
 * then on programs made by the LLVM and Go tools. leggiFirmaDaByte works on bytes and
 * leggiFirmaCodice on a path, be it a file or an app bundle. An empty result means the input is
 * not Mach-O code; a result with firmato false means code that has no signature, or one that
 * cannot be read, which firmaIllegibile tells apart. The page hashes are compared only when the
 * second argument asks for it, and codiceIntegro stays empty otherwise.
 */
#include "piattaforma/FirmaCodice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"
#include "supporto/MachODiProva.h"

namespace velto::prova {
namespace {

// No team and no CMS blob: an ad-hoc signature names nobody, and the tests expect both to come
// back empty.
FirmaDiProva firmaAdHoc() {
    FirmaDiProva f;
    f.identificatore = "a.out-55554944";
    f.flag = 0x20002;   // ad hoc, made by the linker
    return f;
}

// The team stands in two places, the signature's own field and the certificate's organizational
// unit. Tests can take the certificates away and see that the first one still answers.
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

    // Code without a signature still gives a result, and it is not reported as unreadable either.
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
    // Fatal on failure, as the lines below index the list. The signer must come first whatever the
    // order in the blob, so the reader has to sort the chain.
    ASSERT_EQ(f->certificati.size(), 2u);   // the blob carries the authority first
    EXPECT_EQ(f->certificati[0].riassunto, "Developer ID Application: Esempio Software Inc. (ABCDE12345)");
    EXPECT_EQ(f->certificati[0].unitaOrganizzativa, "ABCDE12345");
    EXPECT_EQ(f->certificati[0].organizzazione, "Esempio Software Inc.");
    EXPECT_EQ(f->certificati[1].riassunto, "Autorità di prova");
    // The names read like a Developer ID, but names alone do not set fidata.
    EXPECT_FALSE(f->fidata);
}

TEST(FirmaCodice, universaleLeggeIlPezzoIntel) {
    FirmaDiProva arm = firmaAdHoc();
    arm.identificatore = "pezzo-arm";
    FirmaDiProva intel = firmaDeveloperId();
    // Both layouts of the universal table, with 32-bit and with 64-bit offsets. The arm slice is
    // put first, so taking simply the first one would give "pezzo-arm".
    for (bool a64 : {false, true}) {
        const auto f = leggiFirmaDaByte(
            machOUniversale({{cpuArm64, machOSottile(cpuArm64, arm)}, {cpuX86_64, machOSottile(cpuX86_64, intel)}}, a64));
        ASSERT_TRUE(f) << a64;
        EXPECT_EQ(f->identificatore, "com.esempio.editor");
        EXPECT_EQ(f->team, "ABCDE12345");
    }
    // Without an Intel slice the one that is there is read.
    const auto soloArm = leggiFirmaDaByte(machOUniversale({{cpuArm64, machOSottile(cpuArm64, arm)}}));
    ASSERT_TRUE(soloArm);
    EXPECT_EQ(soloArm->identificatore, "pezzo-arm");
}

TEST(FirmaCodice, intestazioniRotteNonSonoCodice) {
    const std::string buono = machOUniversale({{cpuX86_64, machOSottile(cpuX86_64, firmaAdHoc())}});
    // Writes n into bytes 4 to 7, most significant first, where a universal file keeps its number
    // of slices, right after the magic number. Everything else stays valid, so only the count can
    // cause a refusal.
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
    // Java class files begin with the same four bytes as universal ones and have their version
    // where the count would be: 0x34 is 52. Too high a count is what tells them apart.
    EXPECT_FALSE(leggiFirmaDaByte(conArchitetture(0x34)));   // a Java class file's version
    // The header takes 8 bytes and a table entry 20, so one slice needs 28; at 20 the entry is
    // incomplete.
    EXPECT_FALSE(leggiFirmaDaByte(buono.substr(0, 20)));      // table cut short
    EXPECT_FALSE(leggiFirmaDaByte(buono.substr(0, 4096 + 100)));   // slice past the end
    EXPECT_FALSE(leggiFirmaDaByte(""));
    EXPECT_FALSE(leggiFirmaDaByte("#!/bin/sh\necho ciao\n"));
    // A 64-bit Mach-O header is 32 bytes long, so a cut at 40 falls in the load commands.
    EXPECT_FALSE(leggiFirmaDaByte(machOSottile(cpuX86_64, firmaAdHoc()).substr(0, 40)));
}

TEST(FirmaCodice, firmaDiSpazzaturaOCmsSenzaCertificati) {
    std::string b = machOSottile(cpuX86_64, firmaDeveloperId());
    // Overwrites the start of the signature, which begins at 4096 in these files. The headers
    // before it stay whole: the file is still code and still points to a signature, but what it
    // points to makes no sense.
    for (std::size_t i = 4096; i < 4096 + 64; ++i) b[i] = static_cast<char>(0xA5 ^ i);
    const auto spazzatura = leggiFirmaDaByte(b);
    ASSERT_TRUE(spazzatura);
    EXPECT_FALSE(spazzatura->firmato);
    EXPECT_TRUE(spazzatura->firmaIllegibile);
    EXPECT_TRUE(spazzatura->certificati.empty());

    FirmaDiProva f = firmaDeveloperId();
    // The last argument leaves the certificates out of the blob. The signature still counts and
    // the team is still known, since it does not come from them.
    f.cms = cmsDiProva("x", "y", "z", true);
    const auto senzaCertificati = leggiFirmaDaByte(machOSottile(cpuX86_64, f));
    ASSERT_TRUE(senzaCertificati);
    EXPECT_TRUE(senzaCertificati->firmato);
    EXPECT_EQ(senzaCertificati->team, "ABCDE12345");
    EXPECT_TRUE(senzaCertificati->certificati.empty());

    // In DER this opens a sequence that claims 65,535 bytes, with only nine behind it. The
    // certificates come out empty, and the file is still read.
    f.cms = std::string("\x30\x82\xff\xff garbage", 13);
    const auto cmsRotto = leggiFirmaDaByte(machOSottile(cpuX86_64, f));
    ASSERT_TRUE(cmsRotto);
    EXPECT_TRUE(cmsRotto->certificati.empty());
    EXPECT_TRUE(certificatiDaCms("").empty());
}

TEST(FirmaCodice, leggeIlPacchettoDalSuoEseguibile) {
    CartellaTemporanea t;
    const auto app = t / "Editor.app";
    // The executable's name differs from the bundle's, so it can only be found through
    // CFBundleExecutable.
    scriviPacchettoApp(app.string(), {{"CFBundleExecutable", "editor-bin"}},
                       machOUniversale({{cpuX86_64, machOSottile(cpuX86_64, firmaDeveloperId())}}));
    const auto f = leggiFirmaCodice(app);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->team, "ABCDE12345");

    // No result for a bundle that does not exist, for one that names no executable, and for a
    // plain file that is a script.
    EXPECT_FALSE(leggiFirmaCodice(t / "Manca.app"));
    scriviPacchettoApp((t / "Vuota.app").string(), {}, "");
    EXPECT_FALSE(leggiFirmaCodice(t / "Vuota.app"));
    scriviFile(t / "script", "#!/bin/sh\n");
    EXPECT_FALSE(leggiFirmaCodice(t / "script"));
}

TEST(FirmaCodice, architettureUniversaliLetteSoloSeIntere) {
    std::string b = machOUniversale({{cpuArm64, std::string(10, 'a')}, {cpuX86_64, std::string(20, 'b')}});
    // Two entries end at byte 8 + 2 * 20 = 48, so the first 264 bytes hold the whole table.
    const auto tutte = architettureUniversali(b.substr(0, 264));
    ASSERT_TRUE(tutte);
    ASSERT_EQ(tutte->size(), 2u);
    EXPECT_EQ((*tutte)[1].tipoCpu, cpuX86_64);
    EXPECT_EQ((*tutte)[1].byte, 20u);
    // 38 bytes hold the header, the first entry up to byte 28 and half of the second: only the
    // complete one is returned. With 7 bytes not even the header is whole, and the result is empty
    // instead of an empty list.
    const auto mezza = architettureUniversali(b.substr(0, 8 + 20 + 10));
    ASSERT_TRUE(mezza);
    EXPECT_EQ(mezza->size(), 1u);
    EXPECT_FALSE(architettureUniversali(b.substr(0, 7)));
}

TEST(FirmaCodice, pagineDelCodiceConfrontateConIHash) {
    FirmaDiProva f = firmaDeveloperId();
    f.conPagine = true;
    const std::string b = machOSottile(cpuX86_64, f);
    EXPECT_EQ(leggiFirmaDaByte(b, true)->codiceIntegro, true);
    // This is an empty optional, not a false one: "not checked" and "does not match" must stay
    // distinct, so the failures below compare with false explicitly.
    EXPECT_FALSE(leggiFirmaDaByte(b)->codiceIntegro);   // not asked
    std::string cambiato = b;
    // One bit at byte 3000, ahead of the signature at 4096: the signature itself still reads well
    // and only a page hash can notice.
    cambiato[3000] ^= 1;
    EXPECT_EQ(leggiFirmaDaByte(cambiato, true)->codiceIntegro, false);
    // In a universal file the pages are counted from the start of the slice, not of the file.
    EXPECT_EQ(leggiFirmaDaByte(machOUniversale({{cpuX86_64, cambiato}}), true)->codiceIntegro, false);
    EXPECT_EQ(leggiFirmaDaByte(machOUniversale({{cpuArm64, b}, {cpuX86_64, b}}), true)->codiceIntegro, true);
    // Asked for, but without a signature there are no hashes to compare with.
    EXPECT_FALSE(leggiFirmaDaByte(machOSottile(cpuX86_64, std::nullopt), true)->codiceIntegro);

    CartellaTemporanea t;
    scriviFile(t / "programma", cambiato);
    EXPECT_EQ(leggiFirmaCodice(t / "programma", true)->codiceIntegro, false);
}

// A tool of the LLVM suite: on the PATH, else in the newest versioned LLVM
// folder that has it (Debian keeps ld64.lld only there).
std::string strumentoLlvm(const std::string& nome) {
    std::vector<std::filesystem::path> cartelle;
    // PATH may be unset, and then only the versioned folders are searched. Each turn takes the
    // text up to the next colon; when there is none it takes the rest and empties resto, which
    // ends the loop.
    if (const char* path = std::getenv("PATH"))
        for (std::string_view resto(path); !resto.empty();) {
            const auto due = resto.find(':');
            cartelle.emplace_back(resto.substr(0, due));
            resto = due == std::string_view::npos ? std::string_view() : resto.substr(due + 1);
        }
    std::vector<std::filesystem::path> versioni;
    // With an error code a /usr/lib that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& v : std::filesystem::directory_iterator("/usr/lib", ec))
        if (v.path().filename().string().starts_with("llvm-")) versioni.push_back(v.path() / "bin");
    std::sort(versioni.rbegin(), versioni.rend());
    cartelle.insert(cartelle.end(), versioni.begin(), versioni.end());
    // The first folder where the tool can be executed wins, and those of the PATH come first. An
    // empty string tells the caller that no folder has it.
    for (const auto& c : cartelle)
        if (::access((c / nome).c_str(), X_OK) == 0) return (c / nome).string();
    return {};
}

// A peer nobody here wrote: the LLVM linker signs arm64 executables ad hoc
// (and leaves x86_64 ones unsigned); lipo joins them. Skipped without those tools.
TEST(FirmaCodice, binariVeriDelLinkerLlvm) {
    const std::string clangTrovato = strumentoLlvm("clang");
    const std::string linkerTrovato = strumentoLlvm("ld64.lld");
    const std::string lipoTrovato = strumentoLlvm("llvm-lipo");
    // The pairs hold pointers to the strings above, so the name of the missing tool can be shown
    // without copying the paths.
    for (const auto& [nome, trovato] : {std::pair{"clang", &clangTrovato}, std::pair{"ld64.lld", &linkerTrovato},
                                        std::pair{"llvm-lipo", &lipoTrovato}})
        if (trovato->empty()) GTEST_SKIP() << nome << " manca";
    const char* clang = clangTrovato.c_str();
    const char* linker = linkerTrovato.c_str();
    const char* lipo = lipoTrovato.c_str();
    CartellaTemporanea t;
    scriviFile(t / "m.c", "int main(void){return 0;}\n");
    auto esegui = [](const char* programma, std::vector<std::string> argomenti) {
        RichiestaProcesso r;
        r.eseguibile = programma;
        r.argomenti = std::move(argomenti);
        return eseguiProcesso(r).stato;
    };
    // One object and one executable per architecture, each output named after it. The assertions
    // are fatal because every step reads the file the previous one wrote.
    for (const char* arch : {"arm64", "x86_64"}) {
        const std::string oggetto = (t / (std::string(arch) + ".o")).string();
        ASSERT_EQ(esegui(clang, {"-target", std::string(arch) + "-apple-macos11", "-c", (t / "m.c").string(), "-o", oggetto}), 0);
        ASSERT_EQ(esegui(linker, {"-arch", arch, "-platform_version", "macos", "11.0", "11.0", "-e", "_main", "-o",
                                  (t / arch).string(), oggetto}),
                  0);
    }
    ASSERT_EQ(esegui(lipo, {"-create", (t / "arm64").string(), (t / "x86_64").string(), "-output", (t / "tutti").string()}), 0);

    const auto arm = leggiFirmaCodice(t / "arm64", true);
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->firmato);
    EXPECT_TRUE(arm->adHoc);
    // The linker takes the identifier from the name of its output file, which is "arm64" here.
    EXPECT_EQ(arm->identificatore, "arm64");
    EXPECT_EQ(arm->codiceIntegro, true);
    const auto intel = leggiFirmaCodice(t / "x86_64", true);
    ASSERT_TRUE(intel);
    EXPECT_FALSE(intel->firmato);
    // The universal file is read at its Intel slice, unsigned here.
    const auto tutti = leggiFirmaCodice(t / "tutti");
    ASSERT_TRUE(tutti);
    EXPECT_FALSE(tutti->firmato);
    const auto pezzi = architettureUniversali(leggiFile(t / "tutti").substr(0, 264));
    ASSERT_TRUE(pezzi);
    EXPECT_EQ(pezzi->size(), 2u);
}

// Damaged files of every shape (bytes changed, cut anywhere) never make the
// reader read outside what it was given.
TEST(FirmaCodice, byteGuastiNonRomponoIlLettore) {
    FirmaDiProva conPagine = firmaDeveloperId();
    conPagine.conPagine = true;
    const std::string buono = machOUniversale(
        {{cpuArm64, machOSottile(cpuArm64, firmaAdHoc())}, {cpuX86_64, machOSottile(cpuX86_64, conPagine)}}, true);
    // A fixed seed: std::mt19937 gives the same numbers everywhere, so a round that fails can be
    // repeated.
    std::mt19937 caso(20261216);
    for (int giro = 0; giro < 3000; ++giro) {
        std::string b = buono;
        // From one to eight bytes change in a round. About a third of them fall in the first 64
        // bytes, the others from 4096 on.
        const int quanti = 1 + static_cast<int>(caso() % 8);
        for (int k = 0; k < quanti; ++k) {
            // Mostly inside the headers and the signature, where the numbers are.
            const std::size_t zona = caso() % 3 == 0 ? caso() % 64 : 4096 + caso() % (b.size() - 4096);
            b[zona % b.size()] = static_cast<char>(caso());
        }
        // About one round in four is also cut, to any length from zero to one byte short of the
        // whole.
        if (caso() % 4 == 0) b.resize(caso() % b.size());
        // The page hashes are checked in the even rounds only, so both paths meet damaged input.
        const auto f = leggiFirmaDaByte(b, giro % 2 == 0);
        // A damaged file may still read as signed, so no outcome is required. What must hold is
        // that the identifier is no longer than the bytes it was taken from.
        if (f && f->firmato) {
            EXPECT_LE(f->identificatore.size(), b.size());
        }
    }
}

// A program the Go toolchain builds for macOS on arm64 carries the ad-hoc
// signature its linker makes: a peer that nobody here wrote. A changed copy
// no longer matches its page hashes; the Linux build of the same program is
// no Mach-O at all.
TEST(FirmaCodice, ProgrammaFattoDaGo) {
    CartellaTemporanea t;
    scriviFile(t / "main.go", "package main\nfunc main() { println(\"ciao\") }\n");
    // Gives an empty string when the build succeeds and the tool's output when it does not, so a
    // failed assertion prints the reason.
    const auto costruisci = [&](const std::string& sistema, const std::string& architettura, const std::string& uscita) {
        RichiestaProcesso r;
        r.eseguibile = "/usr/bin/go";
        r.argomenti = {"build", "-o", (t / uscita).string(), "main.go"};
        r.cartella = t.percorso();
        // Home and caches lie in the temporary folder, so the build leaves nothing outside it.
        // Modules are off because there is no go.mod, and without cgo no C compiler for the other
        // system is needed.
        r.ambiente = std::vector<std::string>{"HOME=" + t.percorso().string(), "GOCACHE=" + (t / "cache").string(),
                                              "GOPATH=" + (t / "gopath").string(), "PATH=/usr/bin:/bin",
                                              "GOOS=" + sistema, "GOARCH=" + architettura, "CGO_ENABLED=0",
                                              "GO111MODULE=off"};
        // The cache starts empty, so the first build for each system also compiles the packages
        // the program depends on.
        r.limite = std::chrono::minutes(3);
        const auto esito = eseguiProcesso(r);
        return esito.stato == 0 ? std::string() : esito.uscita;
    };
    ASSERT_EQ(costruisci("darwin", "arm64", "mac"), "");
    ASSERT_EQ(costruisci("linux", "amd64", "linux"), "");

    const auto firma = leggiFirmaCodice(t / "mac", true);
    ASSERT_TRUE(firma);
    EXPECT_TRUE(firma->firmato);
    EXPECT_TRUE(firma->adHoc);
    EXPECT_TRUE(firma->certificati.empty());
    EXPECT_EQ(firma->codiceIntegro, true);

    std::string byte = leggiFile(t / "mac");
    // XOR with 0xFF flips every bit, so the byte differs whatever it was. The changed copy goes to
    // a file of its own and "mac" stays as it was built.
    byte[0x4000 + 64] = static_cast<char>(byte[0x4000 + 64] ^ 0xFF);   // inside the code, past the headers
    scriviFile(t / "cambiato", byte);
    const auto cambiata = leggiFirmaCodice(t / "cambiato", true);
    ASSERT_TRUE(cambiata);
    EXPECT_EQ(cambiata->codiceIntegro, false);

    EXPECT_FALSE(leggiFirmaCodice(t / "linux", true));
}

}  // namespace
}  // namespace velto::prova
