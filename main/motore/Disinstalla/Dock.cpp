// The desktop's favourite apps (GNOME Shell's "favorite-apps"), the ones
// pinned to its launcher: read and written with gsettings, the list passed
// as one argument, never through a shell.
#include <algorithm>
#include <chrono>

#include "motore/Disinstalla/AiutiEsecutore.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/StrumentiDiSistema.h"

namespace velto::Disinstalla {
namespace {

constexpr auto attesaGsettings = std::chrono::seconds(5);
constexpr const char* gsettings = strumentiDiSistema::gsettings;

// Nothing when gsettings fails or its answer is not a list of strings; an empty list is a valid
// answer and stays distinct from that.
std::optional<std::vector<std::string>> preferiti() {
    const auto esito = eseguiComandoEntro(gsettings, {"get", "org.gnome.shell", "favorite-apps"}, attesaGsettings);
    if (esito.stato != 0) return std::nullopt;
    return leggiListaGsettings(esito.uscita);
}

}  // namespace

// Reads a list such as "['a.desktop', 'b.desktop']" with one index that moves over blanks, a
// quoted entry and a comma in turn. Text that breaks this form gives nothing rather than a partial
// list, since togliDalDock writes back what it read and a short reading would drop favourites.
std::optional<std::vector<std::string>> leggiListaGsettings(const std::string& testo) {
    std::string_view t(testo);
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.remove_suffix(1);
    // GVariant text puts the type before an empty array of strings, "@as []", because its elements
    // cannot show it.
    if (t.starts_with("@as ")) t.remove_prefix(4);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    t = t.substr(1, t.size() - 2);
    std::vector<std::string> voci;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        if (i == t.size()) break;
        const char virgolette = t[i];
        if (virgolette != '\'' && virgolette != '"') return std::nullopt;
        std::string voce;
        bool chiusa = false;
        for (++i; i < t.size(); ++i) {
            // The character after a backslash is taken as it stands, which undoes the escapes
            // scriviListaGsettings puts before quotes and backslashes.
            if (t[i] == '\\' && i + 1 < t.size()) voce += t[++i];
            else if (t[i] == virgolette) {
                chiusa = true;
                ++i;
                break;
            } else voce += t[i];
        }
        if (!chiusa) return std::nullopt;
        voci.push_back(std::move(voce));
        while (i < t.size() && t[i] == ' ') ++i;
        if (i < t.size() && t[i] != ',') return std::nullopt;
        ++i;
    }
    return voci;
}

// Writes the form leggiListaGsettings reads back; no entries give "[]".
std::string scriviListaGsettings(const std::vector<std::string>& voci) {
    std::string testo = "[";
    for (std::size_t n = 0; n < voci.size(); ++n) {
        if (n > 0) testo += ", ";
        testo += '\'';
        for (const char c : voci[n]) {
            // Without the backslash a quote in an entry would end it early: it's becomes 'it\'s'.
            if (c == '\'' || c == '\\') testo += '\\';
            testo += c;
        }
        testo += '\'';
    }
    return testo + "]";
}

// Keeps the order of the ids asked for, not the dock's. An unreadable list gives the same empty
// answer as no match.
std::vector<std::string> nelDock(const std::vector<std::string>& idDesktop) {
    const auto lista = preferiti();
    std::vector<std::string> presenti;
    if (!lista) return presenti;
    for (const auto& id : idDesktop)
        if (std::find(lista->begin(), lista->end(), id) != lista->end()) presenti.push_back(id);
    return presenti;
}

// Reads the favourites, writes them back without the given ids in their old order, then reads them
// again to count. The result is 0 also when either reading fails.
int togliDalDock(const std::vector<std::string>& idDesktop) {
    if (idDesktop.empty()) return 0;
    const auto lista = preferiti();
    if (!lista) return 0;
    std::vector<std::string> restano;
    for (const auto& voce : *lista)
        if (std::find(idDesktop.begin(), idDesktop.end(), voce) == idDesktop.end()) restano.push_back(voce);
    // No favourite matched, so the setting is not written at all.
    if (restano.size() == lista->size()) return 0;
    // The shell reads the setting's change itself: nothing needs restarting.
    eseguiComandoEntro(gsettings, {"set", "org.gnome.shell", "favorite-apps", scriviListaGsettings(restano)},
                       attesaGsettings);
    // What counts is the list read back, not the tool's word.
    const auto dopo = preferiti();
    if (!dopo) return 0;
    // An entry counts when it was in the first reading, was asked to go and is missing from the
    // second; if the write failed, the entries are still there and nothing is counted.
    int tolte = 0;
    for (const auto& voce : *lista)
        if (std::find(idDesktop.begin(), idDesktop.end(), voce) != idDesktop.end() &&
            std::find(dopo->begin(), dopo->end(), voce) == dopo->end())
            ++tolte;
    return tolte;
}

}  // namespace velto::Disinstalla
