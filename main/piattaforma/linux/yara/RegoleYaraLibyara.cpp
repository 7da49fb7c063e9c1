// The rules module over libyara. Every object holds its own start of the
// library (libyara counts them), so the rules outlive the compiler that made
// them and the library ends with the last object.
#include <yara.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "piattaforma/linux/yara/ModuloYara.h"

namespace velto {
namespace {

// Compiles YARA rule texts, or reads a saved rule set through the caller's reader, and scans
// memory or open files with the result. Control enters by the exported functions at the end: a
// compiler takes sources and gives a rule set, a rule set gives scanners, and a scanner fills the
// caller's list of matches through one callback. A scanner points into the rule set it came from,
// so the set must outlive it. Failures come back as null, false, an empty value or an outcome
// code.
class Libreria {
public:
    Libreria() : avviata_(yr_initialize() == ERROR_SUCCESS) {}
    ~Libreria() {
        if (avviata_) yr_finalize();
    }
    // A copy would end the library twice for a single start.
    Libreria(const Libreria&) = delete;
    Libreria& operator=(const Libreria&) = delete;
    bool avviata() const { return avviata_; }

private:
    bool avviata_;
};

// libyara calls this for several kinds of message during a scan; `trovate` is the vector given
// with the callback, and must be of exactly that type because it arrives as a bare pointer.
int raccogli(YR_SCAN_CONTEXT*, int messaggio, void* dati, void* trovate) {
    if (messaggio != CALLBACK_MSG_RULE_MATCHING) return CALLBACK_CONTINUE;
    const auto* regola = static_cast<const YR_RULE*>(dati);
    std::string descrizione;
    const YR_META* meta;
    yr_rule_metas_foreach(regola, meta) {
        if (!meta->identifier || meta->type != META_TYPE_STRING || !meta->string) continue;
        // A description replaces whatever was found so far, while a threat name only fills an
        // empty text. So threat_name "A" followed by description "B" gives "B", and so does the
        // reverse order.
        if (std::strcmp(meta->identifier, "description") == 0)
            descrizione = meta->string;
        else if (std::strcmp(meta->identifier, "threat_name") == 0 && descrizione.empty())
            descrizione = meta->string;
    }
    static_cast<std::vector<CorrispondenzaYara>*>(trovate)->push_back(
        {regola->identifier, descrizione, regola->ns && regola->ns->name ? regola->ns->name : ""});
    return CALLBACK_CONTINUE;
}

// A timeout is kept apart from the other failures, so a caller can tell a slow scan from a broken
// one.
EsitoEsameYara esito(int codice) {
    if (codice == ERROR_SUCCESS) return EsitoEsameYara::completo;
    return codice == ERROR_SCAN_TIMEOUT ? EsitoEsameYara::tempoScaduto : EsitoEsameYara::errore;
}

class Esaminatore final : public EsaminatoreYara {
public:
    explicit Esaminatore(YR_SCAN_CONTEXT* s) : scanner_(s) {}
    ~Esaminatore() override { yr_scanner_destroy(scanner_); }
    Esaminatore(const Esaminatore&) = delete;
    Esaminatore& operator=(const Esaminatore&) = delete;

    EsitoEsameYara esaminaMemoria(const std::uint8_t* inizio, std::size_t byte,
                                  std::vector<CorrispondenzaYara>& trovate) override {
        prepara(trovate);
        return esito(yr_scanner_scan_mem(scanner_, inizio, byte));
    }
    EsitoEsameYara esaminaDescrittore(int descrittore, std::vector<CorrispondenzaYara>& trovate) override {
        prepara(trovate);
        return esito(yr_scanner_scan_fd(scanner_, descrittore));
    }

private:
    // Runs before each scan because the list belongs to that call alone: a callback left from an
    // earlier scan would write to a vector that may be gone. The list is not emptied, so new
    // matches are added after those already in it.
    void prepara(std::vector<CorrispondenzaYara>& trovate) {
        yr_scanner_set_callback(scanner_, raccogli, &trovate);
        // libyara keeps the entry point it found in the previous file; a rule
        // that asks for it must see this file's own.
        scanner_->entry_point = YR_UNDEFINED;
    }
    YR_SCAN_CONTEXT* scanner_;
};

// The library's streams: a read gives whole items from the caller's reader
// (fewer at the end, which the library calls a set cut short), a write
// appends to memory.
struct Flusso {
    LetturaModuloYara leggi = nullptr;
    void* contesto = nullptr;
    std::string scritto;
};

// Follows the contract of fread: the result counts whole items, not bytes. The reader may give
// less than asked, so it is called until the request is full or it returns 0. With items of 8
// bytes and 4 wanted, a reader that ends after 20 bytes gives 20 / 8 = 2.
std::size_t leggiDalFlusso(void* dove, std::size_t misura, std::size_t quanti, void* flusso) {
    auto& f = *static_cast<Flusso*>(flusso);
    if (misura == 0 || quanti == 0) return 0;
    auto* destinazione = static_cast<char*>(dove);
    const std::size_t voluti = misura * quanti;
    std::size_t dati = 0;
    while (dati < voluti) {
        const std::size_t n = f.leggi(destinazione + dati, voluti - dati, f.contesto);
        if (n == 0) break;
        dati += n;
    }
    return dati / misura;
}

std::size_t scriviNelFlusso(const void* da, std::size_t misura, std::size_t quanti, void* flusso) {
    static_cast<Flusso*>(flusso)->scritto.append(static_cast<const char*>(da), misura * quanti);
    return quanti;
}

class Regole final : public RegoleYara {
public:
    Regole() = default;
    explicit Regole(YR_RULES* r) : regole_(r) {}
    // Reads a saved set; false when the library did not start or the bytes are not one.
    bool carica(LetturaModuloYara leggi, void* contesto) {
        if (!libreria_.avviata()) return false;
        Flusso f{leggi, contesto, {}};
        // Loading only reads, so the stream has no write function; saving, in inByte, has no read
        // function.
        YR_STREAM flusso{&f, leggiDalFlusso, nullptr};
        return yr_rules_load_stream(&flusso, &regole_) == ERROR_SUCCESS && regole_;
    }
    ~Regole() override {
        // This body runs before the members are destroyed, so the rules are freed while libreria_
        // still holds the library open.
        if (regole_) yr_rules_destroy(regole_);
    }
    Regole(const Regole&) = delete;
    Regole& operator=(const Regole&) = delete;

    std::vector<RegolaYara> regolePubbliche() const override {
        std::vector<RegolaYara> elenco;
        const YR_RULE* regola;
        yr_rules_foreach(regole_, regola) {
            if (RULE_IS_PRIVATE(regola)) continue;
            elenco.push_back({regola->identifier ? regola->identifier : "",
                              regola->ns && regola->ns->name ? regola->ns->name : ""});
        }
        return elenco;
    }
    // Each call makes a separate scanner with its own time limit, over the same shared rules. Null
    // means that libyara could not create it.
    std::unique_ptr<EsaminatoreYara> esaminatore(int attesaSecondi) const override {
        YR_SCAN_CONTEXT* s = nullptr;
        if (yr_scanner_create(regole_, &s) != ERROR_SUCCESS || !s) return nullptr;
        yr_scanner_set_flags(s, SCAN_FLAGS_FAST_MODE);
        yr_scanner_set_timeout(s, attesaSecondi);
        return std::make_unique<Esaminatore>(s);
    }
    std::optional<std::string> inByte() const override {
        Flusso f;
        YR_STREAM flusso{&f, nullptr, scriviNelFlusso};
        if (yr_rules_save_stream(regole_, &flusso) != ERROR_SUCCESS) return std::nullopt;
        return std::move(f.scritto);
    }

    // Looks for one rule that runs out of time by itself, by scanning the same bytes with ever
    // smaller parts of the set. It switches rules in the shared set while it works, so no other
    // scan may use that set meanwhile. The result is empty when no single rule is found.
    std::string regolaLenta(const std::uint8_t* inizio, std::size_t byte, int attesaSecondi,
                            std::size_t gruppi) const override {
        // Only the rules switched on take part, and they are left so.
        std::vector<YR_RULE*> accese;
        YR_RULE* regola;
        yr_rules_foreach(regole_, regola) if (!RULE_IS_DISABLED(regola)) accese.push_back(regola);
        // With one group the part would be the whole range, and a timeout would never shrink it;
        // with zero the division below would fail.
        gruppi = std::max<std::size_t>(gruppi, 2);
        std::size_t da = 0, a = accese.size();
        bool provata = false;   // [da, a) ran out of time alone
        while (a - da > 1) {
            // Rounded up, so at most `gruppi` parts cover the range. Ten rules in 4 groups give
            // steps of 3: [0,3), [3,6), [6,9), [9,10). If rule 7 is slow, [6,9) is kept, the next
            // step is 1, and [7,8) ends the search.
            const std::size_t passo = (a - da + gruppi - 1) / gruppi;
            bool trovato = false;
            for (std::size_t inizioParte = da; inizioParte < a && !trovato; inizioParte += passo) {
                const std::size_t fineParte = std::min(a, inizioParte + passo);
                if (!lentaCon(accese, inizioParte, fineParte, inizio, byte, attesaSecondi)) continue;
                da = inizioParte;
                a = fineParte;
                trovato = provata = true;
            }
            if (!trovato) break;   // slow only together, or not at all
        }
        std::string lenta;
        // A set of one rule never enters the loop, so it still needs its own trial here; a range
        // narrowed by the loop has already had it.
        if (a - da == 1 && accese[da]->identifier &&
            (provata || lentaCon(accese, da, a, inizio, byte, attesaSecondi)))
            lenta = accese[da]->identifier;
        // The last trial left some of these rules off. Rules that were off at the start are not in
        // the list and stay off.
        for (YR_RULE* r : accese) yr_rule_enable(r);
        return lenta;
    }

    // Counts rules, not names: a name used in two namespaces switches off both and adds 2, and an
    // unknown name adds nothing. regolaLenta then leaves these rules out.
    std::size_t spegni(const std::vector<std::string>& nomi) override {
        std::size_t spente = 0;
        YR_RULE* regola;
        yr_rules_foreach(regole_, regola) {
            if (!regola->identifier || std::find(nomi.begin(), nomi.end(), regola->identifier) == nomi.end()) continue;
            yr_rule_disable(regola);
            ++spente;
        }
        return spente;
    }

private:
    // A scan with only the rules [da, a) of `accese` switched on runs out of time.
    bool lentaCon(const std::vector<YR_RULE*>& accese, std::size_t da, std::size_t a, const std::uint8_t* inizio,
                  std::size_t byte, int attesaSecondi) const {
        for (std::size_t i = 0; i < accese.size(); ++i) {
            if (i >= da && i < a) yr_rule_enable(accese[i]);
            else yr_rule_disable(accese[i]);
        }
        YR_SCAN_CONTEXT* s = nullptr;
        // A scanner that cannot be made counts as not slow, like any scan that ends otherwise than
        // by timeout.
        if (yr_scanner_create(regole_, &s) != ERROR_SUCCESS || !s) return false;
        std::vector<CorrispondenzaYara> trovate;
        yr_scanner_set_callback(s, raccogli, &trovate);
        yr_scanner_set_flags(s, SCAN_FLAGS_FAST_MODE);
        yr_scanner_set_timeout(s, attesaSecondi);
        const int codice = yr_scanner_scan_mem(s, inizio, byte);
        yr_scanner_destroy(s);
        return codice == ERROR_SCAN_TIMEOUT;
    }

    Libreria libreria_;
    YR_RULES* regole_ = nullptr;
};

// Drops the compiler's messages; a bad source shows only in the error count that aggiungi checks.
void senzaMessaggi(int, const char*, int, const YR_RULE*, const char*, void*) {}

class Compilatore final : public CompilatoreYara {
public:
    Compilatore() {
        // A null c_ is the one sign of a compiler that did not start; pronto and the destructor
        // both go by it.
        if (!libreria_.avviata() || yr_compiler_create(&c_) != ERROR_SUCCESS) c_ = nullptr;
        if (!c_) return;
        yr_compiler_set_callback(c_, senzaMessaggi, nullptr);
        // Without an include callback libyara refuses include statements, so a rule text cannot
        // pull in other files.
        yr_compiler_set_include_callback(c_, nullptr, nullptr, nullptr);
    }
    ~Compilatore() override {
        if (c_) yr_compiler_destroy(c_);
    }
    Compilatore(const Compilatore&) = delete;
    Compilatore& operator=(const Compilatore&) = delete;
    bool pronto() const { return c_ != nullptr; }

    // One bad source spoils the whole compiler: libyara takes no more sources after an error, so
    // later calls return false at once and regole gives null. An empty namespace becomes null,
    // which libyara reads as its default one.
    bool aggiungi(const std::string& testo, const std::string& spazio) override {
        if (fallito_) return false;
        fallito_ = yr_compiler_add_string(c_, testo.c_str(), spazio.empty() ? nullptr : spazio.c_str()) != 0;
        return !fallito_;
    }
    // Call it after the last aggiungi, since libyara accepts no sources once the rules have been
    // taken. The returned object owns the rules and frees them.
    std::unique_ptr<RegoleYara> regole() override {
        YR_RULES* r = nullptr;
        if (fallito_ || yr_compiler_get_rules(c_, &r) != ERROR_SUCCESS || !r) return nullptr;
        return std::make_unique<Regole>(r);
    }

private:
    Libreria libreria_;
    YR_COMPILER* c_ = nullptr;
    bool fallito_ = false;
};

}  // namespace
}  // namespace velto

// The caller owns the returned object. When the compiler did not start, the unique_ptr frees it
// here and the caller gets null.
extern "C" __attribute__((visibility("default"))) velto::CompilatoreYara* velto_nuovo_compilatore_yara() {
    auto c = std::make_unique<velto::Compilatore>();
    return c->pronto() ? c.release() : nullptr;
}

extern "C" __attribute__((visibility("default"))) velto::RegoleYara* velto_carica_regole_yara(
    velto::LetturaModuloYara leggi, void* contesto) {
    auto r = std::make_unique<velto::Regole>();
    return r->carica(leggi, contesto) ? r.release() : nullptr;
}

// Joins the library's version and the number of its saved-set format, parted by a space. libyara
// refuses to load a set saved with another format number. The text is a literal, so nobody frees
// it.
extern "C" __attribute__((visibility("default"))) const char* velto_versione_yara() {
    return YR_VERSION " " version_str(YR_ARENA_FILE_VERSION);
}
