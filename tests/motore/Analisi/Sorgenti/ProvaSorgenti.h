#pragma once
// A fixture home and system root with the tables of an analysis run, for
// calling one source at a time; helpers to lay out apps and caches.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "motore/Analisi/SorgentiAnalisi.h"
#include "motore/Analisi/TabelleCorsa.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Analisi/ValoriAnalisi.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/Minuscolo.h"
#include "supporto/Fixture.h"

namespace velto::prova {

namespace fs = std::filesystem;

// Sets the modification time of the path (link itself untouched) to `secondi` ago.
inline void invecchia(const fs::path& p, double secondi) {
    const double quando = secondiDal1970(orologio().adesso()) - secondi;
    timespec t[2];
    t[0].tv_sec = t[1].tv_sec = static_cast<time_t>(quando);
    t[0].tv_nsec = t[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

// An environment variable set (or removed, with no value) while the object lives.
class VariabileDiProva {
public:
    VariabileDiProva(const char* nome, const std::optional<std::string>& valore) : nome_(nome) {
        if (const char* prima = std::getenv(nome)) prima_ = prima;
        if (valore) ::setenv(nome, valore->c_str(), 1);
        else ::unsetenv(nome);
    }
    ~VariabileDiProva() {
        if (prima_) ::setenv(nome_, prima_->c_str(), 1);
        else ::unsetenv(nome_);
    }
    VariabileDiProva(const VariabileDiProva&) = delete;
    VariabileDiProva& operator=(const VariabileDiProva&) = delete;

private:
    const char* nome_;
    std::optional<std::string> prima_;
};

inline std::string plistXml(const std::string& corpo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + corpo + "</dict></plist>\n";
}

class ProvaSorgenti : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    VariabileDiProva cacheUtente{"XDG_CACHE_HOME", (luoghi.casa() / ".cache").string()};
    VariabileDiProva temporanea{"TMPDIR", std::nullopt};
    std::unique_ptr<TabelleCorsa> a;

    void SetUp() override {
        impostaCartelleRiservate({});
        svuotaTabellaGemelle();
        impostaPrimaPuliziaProfonda(false);
        a = std::make_unique<TabelleCorsa>(tabelleDellaCorsa(GradoControllo::intermedio));
    }
    void TearDown() override { impostaPrimaPuliziaProfonda(std::nullopt); }

    fs::path casa() const { return luoghi.casa(); }
    fs::path radice() const { return luoghi.radice(); }

    // An app bundle under the system root with its Info.plist, known to the run
    // as the driver's gathering would know it.
    std::string installa(const std::string& dove, const std::string& id, const std::string& eseguibile = "") {
        const fs::path p = radice() / dove;
        std::string corpo = "<key>CFBundleIdentifier</key><string>" + id + "</string>";
        if (!eseguibile.empty()) corpo += "<key>CFBundleExecutable</key><string>" + eseguibile + "</string>";
        scriviFile(p / "Contents/Info.plist", plistXml(corpo));
        const std::string basso = minuscolo(id);
        a->app.ids[basso] = p.string();
        std::string nome = p.filename().string();
        nome = minuscolo(nome.substr(0, nome.rfind('.')));
        a->app.nomi.insert(nome);
        a->app.nomi.insert(soloLettereECifre(nome));
        const auto punto = basso.find('.', basso.find('.') + 1);
        a->app.fornitori.insert(basso.substr(0, punto));
        return p.string();
    }

    const VoceSpazio* voce(const std::string& titolo) const {
        for (const auto& v : a->voci.elenco())
            if (v.titolo == titolo) return &v;
        return nullptr;
    }
    std::string titoli() const {
        std::string t;
        for (const auto& v : a->voci.elenco()) t += v.titolo + "\n";
        return t;
    }
};

}  // namespace velto::prova
