#pragma once
// A fixture home with the tables of an analysis run, seen by the tour of the
// user's files as the run would show it: tests call the walk or one step at a
// time and read the items the run kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AiutiSorgenti.h"
#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/FileUtente.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "supporto/Fixture.h"

namespace velto::prova {

namespace fs = std::filesystem;

class ProvaGiro : public ::testing::Test {
public:
    LuoghiDiProva luoghi;
    OrologioFermo orologio;
    std::unique_ptr<TabelleCorsa> a;
    std::set<std::string> alLavoro;
    std::vector<std::pair<std::string, double>> avanzamenti;

    void SetUp() override {
        impostaCartelleRiservate({});
        svuotaTabellaGemelle();
        impostaPrimaPuliziaProfonda(false);
        conGrado(GradoControllo::intermedio);
    }
    void TearDown() override {
        impostaPrimaPuliziaProfonda(std::nullopt);
        impostaCartelleRiservate({});
        svuotaTabellaGemelle();
    }
    void conGrado(GradoControllo g) { a = std::make_unique<TabelleCorsa>(tabelleDellaCorsa(g)); }

    CorsaDelGiro corsa() {
        CorsaDelGiro c = corsaDelGiro(a->contesto, a->voci, [this](const std::string& t, double f) { avanzamenti.emplace_back(t, f); });
        c.cartelleDiLavoro = [this] { return alLavoro; };
        return c;
    }

    fs::path casa() const { return luoghi.casa(); }
    std::string in(const std::string& relativo) const { return (casa() / relativo).string(); }
    // A file of `byte` allocated bytes changed `eta` ago.
    void file(const std::string& relativo, long long byte, std::chrono::seconds eta = giorni(30)) {
        fileAllocato(casa() / relativo, byte);
        impostaModifica(casa() / relativo, orologio.fa(eta));
    }
    // A file with the given bytes, changed `eta` ago.
    void contenuto(const std::string& relativo, const std::string& byte, std::chrono::seconds eta = giorni(30)) {
        scriviFile(casa() / relativo, byte);
        impostaModifica(casa() / relativo, orologio.fa(eta));
    }
    // An item of an earlier source that holds `relativo`.
    void offerto(const std::string& relativo, std::int64_t byte) {
        Ritrovamento r;
        r.grado = 3;
        r.gruppo = "Prova";
        r.titolo = "già offerto: " + relativo;
        r.percorsi = {in(relativo)};
        r.byte = byte;
        r.azione = VoceSpazio::Azione::cestino();
        a->voci.aggiungi(std::move(r));
    }
    const VoceSpazio* voce(const std::string& titolo) const { return voceConTitolo(a->voci.elenco(), titolo); }
    std::string titoli() const {
        std::string t;
        for (const auto& v : a->voci.elenco()) t += v.titolo + "\n";
        return t;
    }
};

}  // namespace velto::prova
