/*
 * Lays out Xcode's developer folders in a test home with chosen ages and sizes, runs the Xcode
 * step and checks which items it offers, ticks or excludes. Ages are measured from the fixture's
 * fixed clock, so tests can sit exactly on a day limit.
 */
#include "motore/Analisi/Sorgenti/DatiXcode.h"

#include "motore/Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/Analisi/Sorgenti/ProvaSorgenti.h"

namespace velto::prova {
namespace {

class DatiXcode : public ProvaSorgenti {
protected:
    OrologioFermo fermo;
    fs::path xcode() const { return casa() / "Library/Developer/Xcode"; }
    void guarda() { sorgentiAnalisi().guardaXcode(*a); }
    // The file is written first and the folder dated last, since creating the file would refresh
    // the folder's date.
    fs::path ferma(const fs::path& cartella, double g, long long byte = 2 * MiB) {
        fileAllocato(cartella / "dati", byte);
        impostaModifica(cartella / "dati", fermo.fa(giorni(g)));
        impostaModifica(cartella, fermo.fa(giorni(g)));
        return cartella;
    }
};

TEST_F(DatiXcode, CompilazioniDeiProgetti) {
    const fs::path derivati = xcode() / "DerivedData";
    // One day apart across the limit: 7 days is offered, 6 is still in use. Only the part after
    // the last dash is dropped for the title, so Mia-App-abc becomes Mia-App.
    ferma(derivati / "MiaApp-abcdefghijkl", 7);
    ferma(derivati / "Mia-App-abc", 6);
    ferma(derivati / "Progetto", 30);
    // Neither this folder nor the loose file below makes an item, hence the total of three.
    ferma(derivati / "Altro.noindex", 30);
    fileAllocato(derivati / "file-sciolto", 2 * MiB);
    guarda();

    const auto* ferma7 = voce("compilazione Xcode di MiaApp");
    ASSERT_NE(ferma7, nullptr) << titoli();
    EXPECT_TRUE(ferma7->spiegazione.ends_with("fermo da 7 giorni.")) << ferma7->spiegazione;
    EXPECT_FALSE(ferma7->esclusa);
    const auto* inUso = voce("compilazione Xcode di Mia-App — in uso, la tolgo più tardi");
    ASSERT_NE(inUso, nullptr) << titoli();
    EXPECT_TRUE(inUso->esclusa);
    EXPECT_EQ(inUso->bloccata, "in uso");
    EXPECT_FALSE(inUso->consigliato);
    EXPECT_NE(voce("compilazione Xcode di Progetto"), nullptr) << titoli();
    EXPECT_EQ(a->voci.elenco().size(), 3u) << titoli();
}

TEST_F(DatiXcode, CacheSimboliEArchivi) {
    ferma(xcode() / "DerivedData/ModuleCache.noindex", 1);
    // Symbols are ticked from 90 days: at 89 they are offered unticked.
    ferma(xcode() / "iOS DeviceSupport/17.0 (21A)", 89);
    ferma(xcode() / "watchOS DeviceSupport/10.0", 90);
    ferma(xcode() / "Archives", 1);
    ferma(casa() / "Library/Developer/CoreSimulator/Caches", 1, MiB / 2);
    guarda();

    ASSERT_NE(voce("Moduli già compilati di Xcode"), nullptr) << titoli();
    EXPECT_TRUE(voce("Moduli già compilati di Xcode")->consigliato);
    ASSERT_NE(voce("Simboli per il debug di iPhone 17.0 (21A)"), nullptr) << titoli();
    EXPECT_FALSE(voce("Simboli per il debug di iPhone 17.0 (21A)")->consigliato);
    ASSERT_NE(voce("Simboli per il debug di Apple Watch 10.0"), nullptr) << titoli();
    EXPECT_TRUE(voce("Simboli per il debug di Apple Watch 10.0")->consigliato);
    const auto* archivi = voce("Archivi di Xcode");
    ASSERT_NE(archivi, nullptr) << titoli();
    EXPECT_EQ(archivi->azione, VoceSpazio::Azione::cestino());
    EXPECT_FALSE(archivi->consigliato);
    EXPECT_EQ(voce("Cache dei simulatori"), nullptr) << "under 1 MiB";
}

TEST_F(DatiXcode, CartellaSviluppoCollegamentoNessunaVoce) {
    ferma(casa() / "vero/Xcode/Archives", 1);
    fs::create_directories(casa() / "Library");
    // Library/Developer is itself a link, so the archives behind it, which would otherwise be
    // offered, must stay unseen.
    fs::create_directory_symlink(casa() / "vero", casa() / "Library/Developer");
    guarda();
    EXPECT_TRUE(a->voci.elenco().empty()) << titoli();
}

}  // namespace
}  // namespace velto::prova
