// Velto's polkit actions: one for each verb of the root program, each naming
// that program (never a shell) and saying in Italian what the password is for.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>

#include "piattaforma/ProgrammaRadice.h"

namespace velto {
namespace {

TEST(AzioniPolkit, UnaPerVerboConIlProgrammaDiVeltoEUnMessaggioItaliano) {
    pugi::xml_document documento;
    const std::string file = std::string(VELTO_CARTELLA_AIUTANTE) + "/polkit/com.zelk.velto.policy";
    ASSERT_TRUE(documento.load_file(file.c_str())) << file;
    std::set<std::string> verbi;
    for (const auto azione : documento.child("policyconfig").children("action")) {
        const std::string id = azione.attribute("id").value();
        EXPECT_TRUE(id.starts_with("com.zelk.velto.")) << id;
        const std::string messaggio = azione.child_value("message");
        EXPECT_TRUE(messaggio.starts_with("Velto chiede la password di amministratore per ")) << id;
        std::string percorso, verbo;
        for (const auto nota : azione.children("annotate")) {
            const std::string chiave = nota.attribute("key").value();
            if (chiave == "org.freedesktop.policykit.exec.path") percorso = nota.child_value();
            if (chiave == "org.freedesktop.policykit.exec.argv1") verbo = nota.child_value();
        }
        EXPECT_EQ(percorso, ProgrammaRadice::percorso) << id;
        EXPECT_TRUE(verbi.insert(verbo).second) << id << ": " << verbo;
        const auto predefiniti = azione.child("defaults");
        for (const char* chi : {"allow_any", "allow_inactive", "allow_active"})
            EXPECT_STREQ(predefiniti.child_value(chi), "auth_admin") << id << " " << chi;
    }
    EXPECT_EQ(verbi, (std::set<std::string>{std::string(ProgrammaRadice::quarantena), std::string(ProgrammaRadice::rimetti),
                                            std::string(ProgrammaRadice::pulisci), std::string(ProgrammaRadice::disinstalla),
                                            std::string(ProgrammaRadice::aiutante), std::string(ProgrammaRadice::rimedio)}));
}

}  // namespace
}  // namespace velto
