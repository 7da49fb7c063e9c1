/*
 * Lists the font files of the resource folder, registers each with Qt's font database and keeps a
 * result line for it.
 */
#include "app/Caratteri.h"

#include <QFontDatabase>
#include <QString>

#include <algorithm>

#include "piattaforma/Luoghi.h"

namespace velto {
namespace fs = std::filesystem;

namespace {
std::vector<std::string>& righe() {
    static std::vector<std::string> r;
    return r;
}
}  // namespace

std::vector<fs::path> fileCaratteri(const fs::path& cartella) {
    std::vector<fs::path> file;
    std::error_code ec;
    // With the error code a missing or unreadable folder ends the loop instead of throwing, and
    // the files found so far are returned.
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const std::string estensione = it->path().extension().string();
        if (estensione == ".otf" || estensione == ".ttf") file.push_back(it->path());
    }
    // Directory iteration has no guaranteed order; sorting makes registration and its lines
    // repeatable.
    std::sort(file.begin(), file.end(),
              [](const fs::path& x, const fs::path& y) { return x.filename().string() < y.filename().string(); });
    return file;
}

void registraCaratteri() {
    const fs::path cartella = luoghi().risorse / "Caratteri";
    std::vector<std::string> nuove;
    for (const fs::path& f : fileCaratteri(cartella)) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(f.string()));
        // addApplicationFont returns -1 on failure and no reason, so the code in the line is
        // fixed.
        nuove.push_back(f.filename().string() + (id >= 0 ? ": registrato" : ": errore 0"));
    }
    // Replaces the earlier lines, so a second registration does not add to them.
    righe() = std::move(nuove);
}

const std::vector<std::string>& righeRegistrazioneCaratteri() { return righe(); }

}  // namespace velto
