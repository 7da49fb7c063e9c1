/*
 * Downloads a CSV of browser extensions, keeps the rows with an accepted id and category, and
 * saves them as tab-separated text. aggiornaEstensioni drives the work: it compares the download's
 * SHA-256 with the one in the state and, when there is something to do, has convertiLista check,
 * split and filter the text. The state changes only after the file is written, so a failure on the
 * way leaves the previous fingerprint and count in place.
 */
#include "motore/Antivirus/ListaEstensioni.h"

#include <system_error>
#include <unordered_set>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "motore/Antivirus/TestiRegole.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/TestoErrore.h"
#include "piattaforma/Testo.h"

namespace velto::RegoleAggiornate {
namespace fs = std::filesystem;
using namespace limitiAntivirus;

namespace {

// Lines split at every line-break character (LF, VT, FF, CR, NEL, LS, PS; CR LF
// counts as one), empty ones dropped. The text is valid UTF-8.
std::vector<std::string_view> righeNonVuote(std::string_view t) {
    std::vector<std::string_view> righe;
    std::size_t inizio = 0, i = 0;
    // Ends a line at `fine` and skips the `salto` bytes of its break. "a", CR LF, LF, "b" gives
    // "a" and "b": the second break closes an empty stretch, which is not kept. The lines are
    // views into `t`, which must outlive them.
    auto chiudi = [&](std::size_t fine, std::size_t salto) {
        if (fine > inizio) righe.push_back(t.substr(inizio, fine - inizio));
        i = fine + salto;
        inizio = i;
    };
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0x0A && c <= 0x0D) chiudi(i, (c == 0x0D && i + 1 < t.size() && t[i + 1] == '\n') ? 2 : 1);
        else if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x85) chiudi(i, 2);
        else if (c == 0xE2 && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(t[i + 2]) == 0xA8 || static_cast<unsigned char>(t[i + 2]) == 0xA9))
            chiudi(i, 3);
        else ++i;
    }
    chiudi(t.size(), 0);
    return righe;
}

// Chrome's extension ids are 32 letters from a to p, one for each hexadecimal digit of a 128-bit
// value.
bool idValido(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (c < 'a' || c > 'p') return false;
    return true;
}

// The first `n` characters (not bytes) of UTF-8 text.
std::string primiCaratteri(const std::string& t, std::size_t n) {
    std::size_t i = 0, contati = 0;
    while (i < t.size() && contati < n) {
        // Takes a character's first byte, then its continuation bytes (10xxxxxx), so the cut never
        // splits a character: "è" is two bytes and counts as one.
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
        ++contati;
    }
    return t.substr(0, i);
}

}  // namespace

std::vector<std::string> campiCSV(std::string_view riga) {
    std::vector<std::string> campi;
    std::string campo;
    bool virgolette = false;
    // The line a,"b,""c""",d gives three fields: a, then b,"c" and then d. Inside quotes a comma
    // is plain text and a doubled quote stands for one.
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const char c = riga[i];
        if (!virgolette) {
            if (c == '"') virgolette = true;
            else if (c == ',') campi.push_back(std::exchange(campo, {}));
            else campo += c;
        } else if (c != '"') {
            campo += c;
        } else if (i + 1 < riga.size() && riga[i + 1] == '"') {
            campo += '"';
            ++i;
        } else {
            virgolette = false;
        }
    }
    // The last field has no comma after it, so it is added here even when empty: "a," gives two
    // fields. An unclosed quote takes in the rest of the line.
    campi.push_back(std::move(campo));
    return campi;
}

ListaConvertita convertiLista(std::string_view csv) {
    if (!eUtf8Valido(csv)) throw Errore(erroreNonETesto);
    const auto righe = righeNonVuote(csv);
    if (righe.empty()) throw Errore(erroreFormaCambiata);
    const auto testa = campiCSV(righe.front());
    // Columns are read by position below, so their names are checked first; further columns after
    // these three are accepted.
    if (testa.size() < 3 || testa[0] != "extension_id" || testa[1] != "name" || testa[2] != "reason")
        throw Errore(erroreFormaCambiata);
    ListaConvertita lista;
    std::unordered_set<std::string> visti;
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto campi = campiCSV(righe[i]);
        // The id is recorded last, once the other tests have passed, so a rejected row does not
        // use up its id. Of several acceptable rows with one id, the first wins.
        if (campi.size() < 3 || !livelloCategoria(campi[2]) || !idValido(campi[0]) || !visti.insert(campi[0]).second)
            continue;
        std::string nome = campi[1];
        // A tab inside the name would add a column to the TSV.
        for (char& c : nome)
            if (c == '\t') c = ' ';
        lista.tsv += campi[0] + "\t" + campi[2] + "\t" + primiCaratteri(nome, massimoCaratteriNomeEstensione) + "\n";
        ++lista.righe;
    }
    // A list with 49 good rows is refused before anything is written, so the earlier TSV stays.
    if (lista.righe < minimoEstensioniGravi)
        throw Errore(erroreSoloEstensioni(lista.righe));
    return lista;
}

std::string aggiornaEstensioni(Stato& stato) {
    const std::string csv = scarica(rete().indirizzoEstensioni, massimoByteListaEstensioni);
    const std::string impronta = sha256Esadecimale(csv);
    std::error_code ec;
    // A failed lookup counts as a missing file and leads to a rewrite. The early return leaves the
    // state as it was, its date included.
    if (stato.sha256Estensioni == impronta && fs::exists(fileEstensioni(), ec))
        return rigaEstensioniGiaAggiornate(stato.estensioni.value_or(0));
    const ListaConvertita lista = convertiLista(csv);
    fs::create_directories(cartella(), ec);
    if (ec) throw Errore(erroreCartellaRegoleNonCreata(testoErroreSistema(ec)));
    if (!scriviFileAtomico(fileEstensioni(), lista.tsv)) throw Errore(erroreListaNonScritta);
    // The old count is taken before it is overwritten, since the log sentence needs both.
    const std::int64_t prima = stato.estensioni.value_or(0);
    stato.dataEstensioni = orologio().adesso();
    stato.estensioni = static_cast<std::int64_t>(lista.righe);
    stato.sha256Estensioni = impronta;
    return rigaEstensioniAggiornate(lista.righe, prima);
}

}  // namespace velto::RegoleAggiornate
