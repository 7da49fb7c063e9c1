/*
 * Turns the text of the dump into items in one pass over its lines. Lines with a key and a value
 * gather in a record; a separator line or the end of the text closes it, and chiudiElemento makes
 * at most one item of it before emptying it for the next. The helpers derive the program's path
 * and a short type from the fields, and a missing field leads to a fallback or an empty value, not
 * to an error.
 */
#include "motore/Antivirus/DumpBTM.h"

#include <cctype>
#include <charconv>
#include <regex>

#include "motore/Antivirus/TestoPercorsi.h"
#include "piattaforma/Utenti.h"

namespace velto {
namespace {

// The pointer leads into the record, so it must not be used once the record is cleared.
const std::string* campo(const RecordBTM& r, const char* chiave) {
    const auto i = r.find(chiave);
    return i == r.end() ? nullptr : &i->second;
}

// "file:///percorso" → "/percorso", with its %-escapes decoded.
std::optional<std::string> percorsoDaUrlFile(const std::string& url) {
    static constexpr std::string_view schema = "file://";
    if (url.size() < schema.size()) return std::nullopt;
    for (std::size_t i = 0; i < schema.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != schema[i]) return std::nullopt;
    std::string_view resto = std::string_view(url).substr(schema.size());
    const auto barra = resto.find('/');
    if (barra == std::string_view::npos) return std::nullopt;
    const std::string_view ospite = resto.substr(0, barra);
    if (!ospite.empty() && ospite != "localhost") return std::nullopt;
    resto.remove_prefix(barra);
    std::string percorso;
    for (std::size_t i = 0; i < resto.size(); ++i) {
        unsigned valore = 0;
        // An escape counts only when both characters after the sign are hex digits: "a%20b"
        // becomes "a b", while "%zz" or a "%2" at the end stays as written.
        if (resto[i] == '%' && i + 2 < resto.size() &&
            std::from_chars(resto.data() + i + 1, resto.data() + i + 3, valore, 16).ptr == resto.data() + i + 3) {
            percorso += static_cast<char>(valore);
            i += 2;
        } else {
            percorso += resto[i];
        }
    }
    return percorso;
}

// "/Users/501/resto" → the home of user 501 + "/resto", when the system knows it.
std::string conCasaDellUtente(const std::string& programma) {
    // For "/Users/501/Library/x" the empty piece before the first slash is skipped, parti becomes
    // Users and 501, and p stops after the next slash, leaving "Library/x" as resto.
    std::vector<std::string> parti;
    std::size_t p = 0;
    while (p < programma.size() && parti.size() < 2) {
        const auto q = programma.find('/', p);
        const std::string pezzo = programma.substr(p, q == std::string::npos ? std::string::npos : q - p);
        if (!pezzo.empty()) parti.push_back(pezzo);
        if (q == std::string::npos) { p = programma.size(); break; }
        p = q + 1;
    }
    if (parti.size() < 2) return programma;
    while (p < programma.size() && programma[p] == '/') ++p;
    const std::string resto = programma.substr(p);
    std::uint32_t uid = 0;
    const std::string& numero = parti[1];
    // The second part must be digits to its end; "/Users/name/x" already names its home and comes
    // back unchanged.
    if (std::from_chars(numero.data(), numero.data() + numero.size(), uid).ptr != numero.data() + numero.size())
        return programma;
    const auto casa = casaDellUtente(uid);
    if (!casa) return programma;
    return resto.empty() ? *casa : *casa + "/" + resto;
}

std::optional<std::string> programmaDi(const RecordBTM& r) {
    std::optional<std::string> programma;
    if (const auto* e = campo(r, "Executable Path")) programma = *e;
    else if (const auto* u = campo(r, "URL")) programma = u->starts_with("/") ? std::optional(*u) : percorsoDaUrlFile(*u);
    // A property list is not a program and a relative path cannot be placed, so either leaves the
    // item without a programma.
    if (!programma || programma->ends_with(".plist") || !programma->starts_with("/")) return std::nullopt;
    if (programma->starts_with("/Users/")) return conCasaDellUtente(*programma);
    return programma;
}

std::string tipoDi(const std::string& tipo) {
    std::size_t p = 0;
    while (p < tipo.size()) {
        const auto q = tipo.find('(', p);
        const std::string_view parte = std::string_view(tipo).substr(p, q == std::string::npos ? std::string::npos : q - p);
        // "agent (0x1)" is cut at the parenthesis and "agent " goes to senzaBordi. An empty piece,
        // as when the text begins with "(", is skipped.
        if (!parte.empty()) return senzaBordi(parte);
        if (q == std::string::npos) break;
        p = q + 1;
    }
    return {};
}

}  // namespace

void chiudiElemento(RecordBTM& record, std::vector<ElementoBTM>& elementi) {
    const std::string* tipo = campo(record, "Type");
    if (tipo && !tipo->starts_with("developer")) {
        ElementoBTM e;
        e.programma = programmaDi(record);
        if (const auto* n = campo(record, "Name")) e.nome = *n;
        else if (const auto* i = campo(record, "Identifier")) e.nome = *i;
        else if (e.programma) e.nome = ultimoComponente(*e.programma);
        else e.nome = "?";
        e.tipo = tipoDi(*tipo);
        const std::string* disposizione = campo(record, "Disposition");
        // "disabled" does not contain "enabled", so a plain search tells them apart. A missing
        // field counts as not active.
        e.attivo = disposizione && disposizione->find("enabled") != std::string::npos;
        elementi.push_back(std::move(e));
    }
    record.clear();
}

std::vector<ElementoBTM> leggiDumpBTM(std::string_view testo) {
    static const std::regex numeroRecord(R"(^#\d+:$)");
    std::vector<ElementoBTM> elementi;
    RecordBTM record;
    const auto chiudi = [&] {
        if (!record.empty()) chiudiElemento(record, elementi);
    };
    std::size_t p = 0;
    while (p <= testo.size()) {
        const auto fine = testo.find('\n', p);
        const std::string riga = senzaBordi(testo.substr(p, fine == std::string_view::npos ? std::string_view::npos : fine - p));
        // After the last line the position becomes size + 1, so a final line without a newline is
        // still read and the loop then ends.
        p = fine == std::string_view::npos ? testo.size() + 1 : fine + 1;
        if (std::regex_match(riga, numeroRecord) || riga.starts_with("Records for UID") || riga.starts_with("=====")) {
            chiudi();
            continue;
        }
        const auto due = riga.find(": ");
        if (due == std::string::npos) continue;
        // The split is at the first ": ", so the value may contain another. emplace keeps the
        // first value of a repeated key.
        record.emplace(riga.substr(0, due), riga.substr(due + 2));
    }
    chiudi();
    return elementi;
}

}  // namespace velto
