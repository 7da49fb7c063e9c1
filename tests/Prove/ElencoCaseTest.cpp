// The listing of the uninstaller's photo tour: counts, teams and vendor groups.
#include "Prove/ElencoCase.h"

#include <gtest/gtest.h>

namespace velto::Prove {
namespace {

AppDaTogliere app(std::string nome, std::string casa, bool tua = false) {
    AppDaTogliere a;
    a.percorso = "/Applications/" + nome + ".app";
    a.nome = std::move(nome);
    a.casa = std::move(casa);
    a.tua = tua;
    return a;
}

TEST(ElencoCase, NessunaAppDaSoloLeDueRighe) {
    EXPECT_EQ(righeCase({}, 0.004, {}), (std::vector<std::string>{"elenco: 0.00 s · 0 app · tue 0", "squadre del Mac: "}));
}

TEST(ElencoCase, GruppiPerCasaSenzaMaiuscoleNellOrdineDellElenco) {
    // The list as the reading returned it: names sorted, vendors mixed. Vendors
    // that differ only in case make one group, written as its first app writes
    // it; an empty vendor sorts first; inside a group the list's order stays.
    const std::vector<AppDaTogliere> elenco{
        app("Acrobat", "adobe"), app("Bloc", ""),          app("Cartella", "Zeta", true),
        app("Disegno", "Adobe"), app("Editor", "Ästhetik"), app("Foto", "ADOBE", true),
    };
    EXPECT_EQ(righeCase(elenco, 1.8412, {"ZZZ111", "ABC123"}),
              (std::vector<std::string>{
                  "elenco: 1.84 s · 6 app · tue 2",
                  "squadre del Mac: ABC123, ZZZ111",
                  "\t1\tBloc",
                  "adobe\t3\tAcrobat, Disegno, Foto (tua)",
                  "Zeta\t1\tCartella (tua)",
                  "Ästhetik\t1\tEditor",
              }));
    EXPECT_EQ(raggruppaPerCasa(elenco).at("ästhetik").front().nome, "Editor");
}

}  // namespace
}  // namespace velto::Prove
