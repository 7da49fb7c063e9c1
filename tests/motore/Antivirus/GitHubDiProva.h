#pragma once
// A local stand-in of GitHub's two hosts for the rules updater: an HTTPS
// server on 127.0.0.1 that the updater reaches through its own host names,
// trusting only the test's CA; the updater's settings come back when it ends.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "supporto/ServerHttpsDiProva.h"

namespace velto::prova {

inline const std::string hostApi = "api.github.com";
inline const std::string hostGrezzo = "raw.githubusercontent.com";
inline const std::string baseApi = "/repos/elastic/protections-artifacts";

struct FileDiProva {
    FileDiProva(std::string n, std::string t, std::string s = {}, std::string k = "blob")
        : nome(std::move(n)), testo(std::move(t)), sha(std::move(s)), tipo(std::move(k)) {}
    std::string nome;
    std::string testo;
    std::string sha;   // the digest the tree declares; the real one when empty
    std::string tipo = "blob";
};

// A rule file shaped like the public macOS rules: metadata, hex strings with
// wildcards and jumps, a text and a regular expression.
inline std::string regolaDiForma(const std::string& famiglia, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        const std::string nome = "MacOS_Trojan_" + famiglia + "_" + std::to_string(1000 + i);
        t += "rule " + nome + " {\n    meta:\n        author = \"Velto (prova)\"\n"
             "        id = \"4b7f1a2c-0000-4000-8000-00000000000" + std::to_string(i % 10) + "\"\n"
             "        fingerprint = \"" + sha256Esadecimale(nome) + "\"\n"
             "        creation_date = \"2021-10-05\"\n        last_modified = \"2022-01-13\"\n"
             "        threat_name = \"MacOS.Trojan." + famiglia + "\"\n        severity = 100\n"
             "        arch_context = \"x86, arm64\"\n        scan_context = \"file, memory\"\n"
             "        license = \"Elastic License v2\"\n        os = \"macos\"\n"
             "    strings:\n        $a1 = { 48 8B 45 ?? 48 89 C7 E8 [4] 48 8B 7D ?? }\n"
             "        $a2 = \"" + famiglia + "-segno-" + std::to_string(i) + "\" ascii fullword\n"
             "        $a3 = /velto_[a-z]{3,8}_\\d+/\n"
             "    condition:\n        1 of them\n}\n\n";
    }
    return t;
}

// `quanti` files of two rules each, named as the public repository names them.
inline std::vector<FileDiProva> fileDiForma(int quanti) {
    std::vector<FileDiProva> f;
    for (int i = 0; i < quanti; ++i) {
        const std::string famiglia = "Famiglia" + std::string(1, static_cast<char>('A' + i));
        f.push_back({"MacOS_Trojan_" + famiglia + ".yar", regolaDiForma(famiglia, 2), {}});
    }
    return f;
}

class GitHubDiProva {
public:
    GitHubDiProva() : server_({hostApi, hostGrezzo}) {
        auto r = std::make_shared<RegoleAggiornate::Rete>();
        r->certificatiCA = server_.certificatoCA();
        r->collegaA = server_.collegamenti();
        r->eseguibileVerifica = VELTO_ESEGUIBILE_PROVA;
        r->attesaRichiestaSecondi = 10;
        r->attesaRisorsaSecondi = 60;
        r->attesaScaricamentoSecondi = 90;
        rete_ = r;
        RegoleAggiornate::impostaRete(r);
    }
    ~GitHubDiProva() { RegoleAggiornate::impostaRete(nullptr); }

    ServerHttpsDiProva& server() { return server_; }
    // Changes the updater's settings from the test's own.
    template <class F>
    void cambiaRete(F cambia) {
        auto r = std::make_shared<RegoleAggiornate::Rete>(*rete_);
        cambia(*r);
        rete_ = r;
        RegoleAggiornate::impostaRete(r);
    }

    // The repository at `commit` with these files in yara/rules.
    void pubblica(const std::string& commit, const std::vector<FileDiProva>& file) {
        using Json = nlohmann::json;
        server_.imposta(hostApi, baseApi + "/commits?path=yara/rules&per_page=1",
                        {200, Json::array({{{"sha", commit}, {"commit", {{"message", "prova"}}}}}).dump()});
        server_.imposta(hostApi, baseApi + "/git/commits/" + commit, {200, Json{{"tree", {{"sha", "albero0"}}}}.dump()});
        server_.imposta(hostApi, baseApi + "/git/trees/albero0",
                        {200, Json{{"tree", Json::array({{{"path", "README.md"}, {"type", "blob"}, {"sha", "x"}},
                                                         {{"path", "yara"}, {"type", "tree"}, {"sha", "albero1"}}})}}
                                  .dump()});
        server_.imposta(hostApi, baseApi + "/git/trees/albero1",
                        {200, Json{{"tree", Json::array({{{"path", "rules"}, {"type", "tree"}, {"sha", "albero2"}}})}}
                                  .dump()});
        Json voci = Json::array();
        for (const FileDiProva& f : file) {
            voci.push_back({{"path", f.nome}, {"type", f.tipo}, {"sha", f.sha.empty() ? improntaBlobGit(f.testo) : f.sha}});
            server_.imposta(hostGrezzo, "/elastic/protections-artifacts/" + commit + "/yara/rules/" + f.nome,
                            {200, f.testo});
        }
        server_.imposta(hostApi, baseApi + "/git/trees/albero2", {200, Json{{"tree", voci}}.dump()});
    }

    // The extension list's CSV on the raw-content host.
    void pubblicaEstensioni(const std::string& csv) {
        server_.imposta(hostGrezzo, "/mallorybowes/chrome-mal-ids/master/current-list.csv", {200, csv});
    }

private:
    ServerHttpsDiProva server_;
    std::shared_ptr<const RegoleAggiornate::Rete> rete_;
};

// A CSV of `quante` usable extensions (ids of 32 letters a-p) after the header.
inline std::string csvEstensioni(int quante) {
    std::string csv = "extension_id,name,reason\n";
    for (int i = 0; i < quante; ++i) {
        std::string id(32, 'a');
        id[0] = static_cast<char>('a' + i % 16);
        id[1] = static_cast<char>('a' + i / 16);
        csv += id + ",Estensione " + std::to_string(i) + "," + (i % 2 ? "Adware" : "Malware") + "\n";
    }
    return csv;
}

}  // namespace velto::prova
