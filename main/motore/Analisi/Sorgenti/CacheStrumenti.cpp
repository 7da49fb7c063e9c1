#include "motore/Analisi/Sorgenti/CacheStrumenti.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "motore/Analisi/AnalisiProfonda.h"
#include "motore/Analisi/PesaturaParallela.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/Sorgenti/LimitiStrumenti.h"
#include "motore/Analisi/Sorgenti/ProprietariCacheXdg.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TestiAnalisi.h"
#include "motore/Formato/ConfrontaNumerico.h"
#include "motore/Analisi/LuoghiRigaDiComando.h"
#include "piattaforma/Minuscolo.h"

namespace velto {
namespace {

constexpr std::string_view gruppoModelli = "Modelli di intelligenza artificiale";
constexpr std::string_view gruppoCache = "Cache degli strumenti per programmare";

constexpr std::array<std::string_view, 4> cartelleModelli{"huggingface", "torch", "whisper", "lm-studio"};
constexpr std::array<std::string_view, 2> browserDiProva{"puppeteer", "ms-playwright"};
constexpr std::array<std::string_view, 23> cacheConsigliabili{
    "pip",    "uv",     "pre-commit", "go-build", "bazel",  "fontconfig", "mesa_shader_cache", "node-gyp",
    "typescript", "pnpm", "yarn",     "deno",     "prisma", "turbo",      "electron",          "electron-builder",
    "jedi",   "pylint", "mypy",       "ruff",     "black",  "pypoetry",   "sccache"};

struct Luogo {
    std::string_view cartella;
    std::string_view titolo;
    std::string_view cosaPerdi = {};
};

constexpr std::array<Luogo, 2> depositiModelli{{{luoghiRiga::modelliOllama, "Modelli di Ollama"},
                                                 {luoghiRiga::modelliLMStudio, "Modelli di LM Studio"}}};
constexpr std::array<Luogo, 3> cartelleCargo{{{".cargo/registry/cache", "Pacchetti Rust scaricati (archivi)"},
                                              {".cargo/registry/src", "Pacchetti Rust scompattati"},
                                              {".cargo/git/db", "Librerie Rust da git"}}};
constexpr std::array<Luogo, 5> cachePacchetti{{{luoghiRiga::cacheBun, "Cache di Bun"},
                                               {".gradle/caches", "Cache di Gradle"},
                                               {".yarn/cache", "Cache di Yarn"},
                                               {".yarn/berry/cache", "Cache di Yarn"},
                                               {".android/cache", "Cache di Android"}}};
constexpr std::string_view librerieMaven = ".m2";
constexpr std::array<Luogo, 7> cachePacchettiProprie{{
    {".npm", "Cache di npm (JavaScript)", "Si riscarica alla prossima installazione."},
    {librerieMaven, "Librerie Java scaricate (Maven)", "Si riscaricano alla prossima compilazione."},
    {".pnpm-store", "Cache di pnpm (JavaScript)", "Si riscarica alla prossima installazione."},
    {".nuget", "Pacchetti .NET scaricati", "Si riscaricano alla prossima compilazione."},
    {".expo", "Cache di Expo", "Si ricrea."},
    {".node-gyp", "Intestazioni di Node per compilare", "Si riscaricano."},
    {".electron-gyp", "Intestazioni di Electron per compilare", "Si riscaricano."},
}};

template <std::size_t N>
bool tra(const std::array<std::string_view, N>& tabella, const std::string& nome) {
    return std::find(tabella.begin(), tabella.end(), nome) != tabella.end();
}

// One folder, one item: the common fields of every row but the old versions.
Ritrovamento ritrovamento(const std::string& percorso, std::int64_t byte, std::int64_t grado,
                          std::string_view gruppo, std::string titolo) {
    Ritrovamento r;
    r.grado = grado;
    r.gruppo = gruppo;
    r.titolo = std::move(titolo);
    r.percorsi = {percorso};
    r.byte = byte;
    r.azione = VoceSpazio::Azione::elimina();
    r.data = ultimaModifica(percorso, 1);
    return r;
}

// The measure of one place: from the run's walk when it weighed it.
std::optional<PesoPercorso> pesoDi(const ContestoCorsa& corsa, const std::string& percorso) {
    if (!corsa.pesiDelGiro.contains(percorso)) return pesaPercorso(percorso);
    return std::move(pesaPercorsiInsieme({percorso}, corsa.pesiDelGiro)[0]);
}

void cartellaCache(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    const std::string cache = corsa.casa + "/.cache";
    // Velto's own cache, the entries an app owns, the browsers' and the
    // desktop's caches belong to others: only the rest is weighed, side by
    // side, so one large tool cache no longer holds up the others.
    std::vector<std::string> nomi;
    for (auto& nome : elencaCartella(cache))
        if (!tieneCacheDiVelto(cache + "/" + nome) && !appDellaCacheXdg(installate, nome) &&
            !browserDellaCacheXdg(nome) && !cacheDelDesktop(nome))
            nomi.push_back(std::move(nome));
    const auto pesi = pesaPercorsiInsieme(percorsiIn(nomi, cache), corsa.pesiDelGiro);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const std::string& nome = nomi[i];
        const std::string percorso = cache + "/" + nome;
        const auto& peso = pesi[i];
        if (!peso || peso->liberabile < limiti::sogliaCacheStrumentiByte) continue;
        const std::string basso = minuscolo(nome);
        Ritrovamento r;
        if (tra(cartelleModelli, basso)) {
            r = ritrovamento(percorso, peso->liberabile, 2, gruppoModelli, "Modelli scaricati in ~/.cache/" + nome);
            r.spiegazione = "Modelli di intelligenza artificiale scaricati da qualche programma.";
            r.cosaPerdi = "Il programma li riscarica alla prossima esecuzione (possono essere GB).";
        } else if (tra(browserDiProva, basso)) {
            r = ritrovamento(percorso, peso->liberabile, 2, gruppoCache, "Browser di prova in ~/.cache/" + nome);
            r.spiegazione = "Browser scaricati per test automatici.";
            r.cosaPerdi = "Si riscaricano al prossimo test.";
        } else {
            r = ritrovamento(percorso, peso->liberabile, 1, gruppoCache, "Cache in ~/.cache/" + nome);
            r.spiegazione = "Cache di uno strumento a riga di comando.";
            r.cosaPerdi = "Si ricrea quando serve.";
            r.consigliato = tra(cacheConsigliabili, basso);
        }
        voci.aggiungi(std::move(r));
    }
}

void depositi(const ContestoCorsa& corsa, VociDellaCorsa& voci) {
    for (const auto& d : depositiModelli) {
        const std::string percorso = corsa.casa + "/" + std::string(d.cartella);
        const auto peso = pesoDi(corsa, percorso);
        if (!peso) continue;
        auto r = ritrovamento(percorso, peso->liberabile, 2, gruppoModelli, std::string(d.titolo));
        r.spiegazione = notaModelliScaricati;
        r.cosaPerdi = "Per usarli di nuovo vanno riscaricati (spesso diversi GB).";
        voci.aggiungi(std::move(r));
    }
}

// A cache folder of the home that is a real folder (a link is skipped) and can be measured.
template <std::size_t N, typename Completa>
void cartelleVere(const ContestoCorsa& corsa, const std::array<Luogo, N>& tabella, VociDellaCorsa& voci,
                  Completa completa) {
    for (const auto& l : tabella) {
        const std::string percorso = corsa.casa + "/" + std::string(l.cartella);
        if (!haTipoFile(percorso, TipoFile::cartella)) continue;
        const auto peso = pesoDi(corsa, percorso);
        if (!peso) continue;
        auto r = ritrovamento(percorso, peso->liberabile, 1, gruppoCache, std::string(l.titolo));
        r.consigliato = true;
        completa(l, r);
        voci.aggiungi(std::move(r));
    }
}

void versioniVecchie(const std::string& casa, VociDellaCorsa& voci) {
    auto vecchie = versioniVecchieClaudeCode(casa + "/" + std::string(luoghiRiga::versioniClaudeCode),
                                             casa + "/" + std::string(luoghiRiga::lanciatoreClaudeCode));
    if (vecchie.empty()) return;
    Ritrovamento r;
    r.grado = 1;
    r.gruppo = "Vecchie versioni di programmi";
    r.titolo = "Vecchie versioni di Claude Code (" + std::to_string(vecchie.size()) + ")";
    r.byte = pesaPercorsi(vecchie);
    r.percorsi = std::move(vecchie);
    r.spiegazione = "Versioni precedenti già sostituite da quella in uso.";
    r.cosaPerdi = "Niente.";
    r.azione = VoceSpazio::Azione::elimina();
    r.consigliato = true;
    voci.aggiungi(std::move(r));
}

// Every link of the path resolved; the path as given when it cannot be (missing,
// a dangling link, a loop).
std::string risolto(const std::string& percorso) {
    std::error_code errore;
    auto vero = std::filesystem::canonical(percorso, errore);
    return errore ? percorso : vero.string();
}

}  // namespace

std::vector<std::string> versioniVecchieClaudeCode(const std::string& versioni, const std::string& lanciatore) {
    std::vector<std::string> nomi;
    for (auto& nome : elencaCartella(versioni))
        if (!nome.starts_with(".")) nomi.push_back(std::move(nome));
    std::stable_sort(nomi.begin(), nomi.end(),
                     [](const std::string& x, const std::string& y) { return confrontaNumerico(x, y) < 0; });
    if (nomi.size() < 2) return {};
    nomi.pop_back();
    // The launcher and the candidates are compared with their links resolved, so
    // that a home reached through a link still recognises the version in use.
    const std::string inUso = risolto(lanciatore);
    std::vector<std::string> vecchie;
    for (const auto& percorso : percorsiIn(nomi, versioni)) {
        const std::string vero = risolto(percorso);
        const bool lanciata = inUso == percorso || inUso.starts_with(percorso + "/") || inUso == vero ||
                              inUso.starts_with(vero + "/");
        if (!lanciata) vecchie.push_back(percorso);
    }
    return vecchie;
}

void luoghiDegliStrumenti(const std::string& casa, std::set<std::string>& dichiarati,
                          std::set<std::string>& conFigliPesati) {
    const auto aggiungi = [&](const auto& tabella) {
        for (const auto& l : tabella) dichiarati.insert(casa + "/" + std::string(l.cartella));
    };
    aggiungi(depositiModelli);
    aggiungi(cartelleCargo);
    aggiungi(cachePacchetti);
    aggiungi(cachePacchettiProprie);
    conFigliPesati.insert(casa + "/.cache");
}

bool nomeDegliStrumentiInCache(const std::string& basso) {
    return tra(cartelleModelli, basso) || tra(browserDiProva, basso) || tra(cacheConsigliabili, basso);
}

void guardaCacheStrumenti(const ContestoCorsa& corsa, const AppDellaCorsa& installate, VociDellaCorsa& voci) {
    const std::string& casa = corsa.casa;
    cartellaCache(corsa, installate, voci);
    depositi(corsa, voci);
    cartelleVere(corsa, cartelleCargo, voci, [](const Luogo&, Ritrovamento& r) {
        r.spiegazione = "Copie delle librerie Rust scaricate per compilare i progetti.";
        r.cosaPerdi = "La prossima compilazione le riscarica: qualche minuto in più.";
    });
    cartelleVere(corsa, cachePacchetti, voci, [](const Luogo&, Ritrovamento& r) {
        r.spiegazione = "Pacchetti scaricati da uno strumento di programmazione.";
        r.cosaPerdi = "Si riscaricano.";
    });
    cartelleVere(corsa, cachePacchettiProprie, voci, [](const Luogo& l, Ritrovamento& r) {
        r.spiegazione = "Pacchetti scaricati da uno strumento di programmazione.";
        r.cosaPerdi = l.cosaPerdi;
        if (l.cartella == librerieMaven) {
            r.spiegazione += " Può contenere anche librerie installate da te.";
            r.consigliato = false;
        }
    });
    versioniVecchie(casa, voci);
}

}  // namespace velto
