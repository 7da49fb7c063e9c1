/*
 * Checks that the two stores of remembered fingerprints, for photos and for duplicates, touch
 * their file only when its content would differ. Each test fills a store and saves it, then opens
 * new ones on the same path, which load, look up or learn, and save. The inode of the file tells
 * whether the save replaced it. Loading comes before any lookup, and what a run looks up decides
 * what is kept, so a file not asked for drops out at the next save.
 */
#include "motore/Analisi/Sorgenti/ImpronteRicordate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "motore/Analisi/Sorgenti/ImpronteDoppioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::scriviFile;

// Gives 0 when the file is missing.
ino_t inodeDi(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A run that looked up exactly what the file holds leaves it as it is (an
// atomic write would give it a new inode); one that learnt, changed or left
// out a file writes it again, and the next run reads that.
TEST(ImpronteRicordate, IlFileSiRiscriveSoloSeCambia) {
    CartellaTemporanea t;
    scriviFile(t / "a.jpg", "a");
    scriviFile(t / "b.jpg", "b");
    const auto a = chiaveFoto((t / "a.jpg").string());
    const auto b = chiaveFoto((t / "b.jpg").string());
    ASSERT_TRUE(a && b);
    const fs::path file = t / "cache/impronte-foto.bin";
    {
        ImpronteRicordate r(file);
        r.carica();
        r.ricorda(*a, ImprontaFoto{{1}});
        // No value is stored as an answer too: b was examined and is not a photo, so it need not
        // be decoded again.
        r.ricorda(*b, std::nullopt);
        ASSERT_TRUE(r.salva());
    }
    const auto corsa = [&](auto&& cosa) {
        ImpronteRicordate r(file);
        r.carica();
        cosa(r);
        EXPECT_TRUE(r.salva());
        return inodeDi(file);
    };
    const ino_t prima = inodeDi(file);
    EXPECT_EQ(corsa([&](ImpronteRicordate& r) {
                  // The outer optional says whether the file is remembered, the inner one whether
                  // it has a fingerprint.
                  EXPECT_EQ(r.cerca(*a), std::optional<std::optional<ImprontaFoto>>(ImprontaFoto{{1}}));
                  const auto rb = r.cerca(*b);   // remembered as not a photo
                  EXPECT_TRUE(rb && !*rb);
              }),
              prima);
    // b is neither looked up nor learnt in this run, so the save leaves it out and the next load
    // finds one record.
    EXPECT_NE(corsa([&](ImpronteRicordate& r) { r.cerca(*a); }), prima) << "b left out";
    ImpronteRicordate dopo(file);
    dopo.carica();
    EXPECT_EQ(dopo.caricate(), 1u);
    // The file was replaced just above, so its new inode is the one to compare with.
    const ino_t soloA = inodeDi(file);
    EXPECT_NE(corsa([&](ImpronteRicordate& r) { r.ricorda(*a, ImprontaFoto{{2}}); }), soloA) << "a changed";
}

TEST(ImpronteDoppioni, IlFileSiRiscriveSoloSeCambia) {
    CartellaTemporanea t;
    scriviFile(t / "x.bin", "x");
    const auto x = chiaveDoppione((t / "x.bin").string());
    ASSERT_TRUE(x);
    const fs::path file = t / "cache/impronte-doppioni.bin";
    {
        ImpronteDoppioni r(file);
        r.carica();
        r.ricorda(*x, std::string(64, 'a'), "");
        ASSERT_TRUE(r.salva());
    }
    const ino_t prima = inodeDi(file);
    const auto corsa = [&](auto&& cosa) {
        ImpronteDoppioni r(file);
        r.carica();
        cosa(r);
        EXPECT_TRUE(r.salva());
        return inodeDi(file);
    };
    EXPECT_EQ(corsa([&](ImpronteDoppioni& r) { EXPECT_EQ(r.cerca(*x).estremi, std::string(64, 'a')); }), prima);
    // The same key gets a whole fingerprint it did not have, which is a change and must reach the
    // disk.
    EXPECT_NE(corsa([&](ImpronteDoppioni& r) {
                  r.cerca(*x);
                  r.ricorda(*x, "", std::string(64, 'b'));
              }),
              prima)
        << "the whole fingerprint learnt";
    ImpronteDoppioni dopo(file);
    dopo.carica();
    EXPECT_EQ(dopo.cerca(*x).intera, std::string(64, 'b'));
}

}  // namespace
}  // namespace velto
