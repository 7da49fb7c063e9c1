#include "piattaforma/ListeAiutante.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Velto asks no password for what root would refuse, so its check must refuse
// every tree root keeps out, not only what lies outside the listed folders.
TEST(ListeAiutante, LaQuarantenaDellaRadiceSoloNeiPostiCheLaScansioneSegnala) {
    struct Caso {
        const char* percorso;
        bool ammesso;
    };
    const Caso casi[] = {
        {"/opt/app/bin/minaccia", true},
        {"/tmp/minaccia", true},
        {"/Applications/Gioco.app", false},
        {"/opt/Gioco.app", true},
        {"/opt/velto/libexec/velto/velto-aiutante", false},
        {"/opt/velto", false},
        {"/opt/veltoaltro/minaccia", true},
        {"/usr/local/lib", false},
        {"/usr/local/bin/evil", false},
        {"/lib64/x", false},
        {"/etc/passwd", false},
        {"/opt/", false},
        {"/home/chi/minaccia", false},
        // A way up or a standstill in the text is no place of the list, whatever it seems to name.
        {"/opt/../etc/shadow", false},
        {"/tmp/./minaccia", false},
        {"/opt/app/..", false},
        {"/opt/..app/minaccia", true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(quarantenaDellaRadiceAmmette(c.percorso), c.ammesso) << c.percorso;
}

}  // namespace
}  // namespace velto
