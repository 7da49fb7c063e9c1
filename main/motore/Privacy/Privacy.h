#pragma once
// The privacy cleaner's engine: where the browsers keep history, cookies and
// site data, which of those files exist and weigh, and their removal. Reading
// changes nothing; removal deletes for good (nothing goes to the Trash).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "motore/Puntini/Verdetto.h"
#include "motore/Privacy/VocePrivacy.h"
#include "piattaforma/Processi.h"

namespace velto::Privacy {

struct Browser {
    enum class Famiglia { chromium, safari, firefox };

    std::string nome;
    std::string bundle;
    std::string radice;        // data folder under the home, macOS place
    Famiglia famiglia = Famiglia::chromium;
    std::vector<std::string> radiciLinux;   // the same data's Linux places under the home
    std::vector<std::string> eseguibili;   // program names that show it running here
};

// The desktop's list of recent files on Linux, under the home.
inline constexpr const char* fileRecentiLinux = ".local/share/recently-used.xbel";

// The browsers in reading order (also the order the panel asks which run).
const std::vector<Browser>& browser();
const Browser* browserDelBundle(const std::string& bundle);
// The data folders of a browser under the home: its macOS place, then its Linux places.
std::vector<std::string> radiciDelBrowser(const std::string& casa, const Browser& b);

// Trace file names inside one Chromium-family profile, by kind.
const std::map<VocePrivacy::Tipo, std::vector<std::string>>& fileChromium();

// (titolo, spiegazione) of a kind; only "Safari" changes the history text.
std::pair<std::string, std::string> testi(const std::optional<std::string>& nomeBrowser, VocePrivacy::Tipo tipo);

// Profile folders of a Chromium-family root: "Default" and "Profile …", in
// listing order; a profile that is a symbolic link is not read.
std::vector<std::string> profiliChromium(const std::string& radice);

// Appends one trace made of the candidate paths that exist as entries of their
// own (links left out), measured; nothing when none exists.
void aggiungiVoce(const Browser* browser, VocePrivacy::Tipo tipo, const std::vector<std::string>& candidati,
                  std::vector<VocePrivacy>& voci);

// Every trace under the home `casa`.
std::vector<VocePrivacy> leggi(const std::string& casa);

// Whether a browser runs now (one of its programs is in the process table).
// The table is an input: the kernel's in the program, a fixed one in tests, so
// that what runs on the machine decides nothing there.
using BrowserAperto = std::function<bool(const std::string& bundle)>;
bool browserAperto(const std::string& bundle);
BrowserAperto browserApertoIn(TabellaProcessi processi);
// The processes of a browser's programs.
std::vector<int> processiDelBrowser(const std::string& bundle, const TabellaProcessi& processi = TabellaProcessi());

struct Esito {
    std::vector<std::string> fatte;     // traces removed whole
    std::vector<std::string> inParte;   // traces of which something stayed: one line says both
    std::vector<std::string> saltate;
    std::int64_t byte = 0;   // bytes that actually went
    bool operator==(const Esito&) const = default;
};

inline Verdetto verdettoDi(const Esito& e) { return verdetto(e.fatte.size(), e.inParte.size(), e.saltate.size()); }

// Deletes the traces under `casa`. A trace of a running browser is refused
// whole; a path outside the places the traces come from, with "." or ".."
// components, with a linked parent or itself a link, is refused.
Esito togli(const std::vector<VocePrivacy>& voci, const std::string& casa,
            const BrowserAperto& aperto = browserAperto);

// The cleaning job of the panel: `togli` under the user's home and one section
// "Privacy" in the cleaning log.
Esito lavoroDiPulizia(const std::vector<VocePrivacy>& voci, const BrowserAperto& aperto = browserAperto);

}  // namespace velto::Privacy
