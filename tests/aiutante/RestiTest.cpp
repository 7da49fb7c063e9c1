#include <gtest/gtest.h>

#include "SupportoAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::scriviFile;

// Root takes no leftover of an uninstalled app on this system: every path is
// refused by its text, the other system's folders and this one's alike, and
// the reason is the same whatever stands at the path.
TEST(RestiAiutante, OgniRestoSiRifiutaPerLaSuaForma) {
    prova::AiutanteDiProva f;
    const auto a = f.aiutante();
    struct Caso {
        std::string percorso;
        std::string motivo;
    };
    const Caso casi[] = {
        {"Applications/x", "percorso non valido"},
        {"/opt/app/../../etc", "percorso non valido"},
        {"", "percorso non valido"},
        {"/Applications/Altro.app", "fuori dalla lista"},
        {"/Library/Caches/org.altro", "fuori dalla lista"},
        {"/Library/Application Support/App/dati", "fuori dalla lista"},
        {"/Users/Shared/x", "fuori dalla lista"},
        {"/opt/altro", "fuori dalla lista"},
        {"/usr/share/altro", "fuori dalla lista"},
        {"/etc/xdg/autostart/altro.desktop", "fuori dalla lista"},
        {"/var/lib/flatpak/app/org.altro", "fuori dalla lista"},
        {"/home/prova/.config/altro", "fuori dalla lista"},
    };
    for (const auto& c : casi) EXPECT_EQ(a.formaResto(c.percorso), c.motivo) << c.percorso;
}

// Removed or sent to the Trash, a leftover that exists stays where it is,
// and root's log says why.
TEST(RestiAiutante, NienteSiToglieNeVaNelCestino) {
    prova::AiutanteDiProva f;
    f.cercaUtente = [](uid_t) { return UtenteChiamante{"/home/prova", 65534}; };
    fs::create_directories(f / "home/prova");
    scriviFile(f / "opt/altro/dati", "resta");
    scriviFile(f / "Library/Caches/org.altro/cache.db", "resta");
    auto a = f.aiutante(65534);
    EXPECT_EQ(a.togliResto("/opt/altro").errore, "fuori dalla lista");
    EXPECT_EQ(f.registro().back(), "NON tolto /opt/altro: fuori dalla lista");
    EXPECT_EQ(a.cestinaResto("/Library/Caches/org.altro").errore, "fuori dalla lista");
    EXPECT_EQ(f.registro().back(), "NON nel Cestino /Library/Caches/org.altro: fuori dalla lista");
    EXPECT_EQ(prova::leggiFile(f / "opt/altro/dati"), "resta");
    EXPECT_EQ(prova::leggiFile(f / "Library/Caches/org.altro/cache.db"), "resta");
    EXPECT_FALSE(fs::exists(f / "home/prova/.local/share/Trash"));
}

}  // namespace
}  // namespace velto
