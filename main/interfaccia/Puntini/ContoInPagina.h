#pragma once
// A headline that says how many things its page lists ("3 file da guardare",
// "2,1 GB da togliere senza rischi") and the rows it counts carry the same
// name of their list, with what each row adds to the count: whatever checks
// the page (a person's eyes, the suite's audit) can then set the figure beside
// the rows the page shows. The marks are dynamic properties and draw nothing.
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace velto {

// The lists more than one view counts.
inline const QString listaTrovati = QStringLiteral("trovati");           // the last scan's findings
inline const QString listaQuarantena = QStringLiteral("quarantena");     // what is in the quarantine
inline const QString listaArrivi = QStringLiteral("arrivi da guardare"); // arrivals the watchdog asks to look at
inline const QString listaConsigliati = QStringLiteral("spazio consigliato");   // recommended space items, by group
inline const QString listaSceltiSpazio = QStringLiteral("spazio scelto");       // the chosen space items, by section

// What a headline claims of its list.
struct ContoDelTitolo {
    QString elenco;              // the list it counts, as its rows name it
    std::int64_t quanti = 0;     // the things, or the bytes when `inByte`
    bool inByte = false;
    bool soloScelti = false;     // it counts only the rows that are ticked
    QString cifra = {};          // the byte figure it prints, when it prints one
};

// The names of the marks, read by whatever checks them.
inline constexpr const char* segnoTitoloElenco = "veltoTitoloElenco";
inline constexpr const char* segnoTitoloQuanti = "veltoTitoloQuanti";
inline constexpr const char* segnoTitoloInByte = "veltoTitoloInByte";
inline constexpr const char* segnoTitoloSoloScelti = "veltoTitoloSoloScelti";
inline constexpr const char* segnoTitoloCifra = "veltoTitoloCifra";
inline constexpr const char* segnoElenco = "veltoElenco";
inline constexpr const char* segnoRigaElenco = "veltoRigaElenco";
inline constexpr const char* segnoRigaQuante = "veltoRigaQuante";
inline constexpr const char* segnoRigaByte = "veltoRigaByte";
inline constexpr const char* segnoRigaScelte = "veltoRigaScelte";
inline constexpr const char* segnoRigaCifra = "veltoRigaCifra";

// Marks `titolo` with what it now claims; none takes the mark off (its words
// no longer state a count).
void segnaTitolo(QWidget* titolo, const std::optional<ContoDelTitolo>& conto);

// Marks `elenco` as where the page shows the list `nome` (one view may show
// several), even while it holds no row: a headline then has its rows to answer to.
void segnaElenco(QWidget* elenco, const QString& nome);

// Marks `riga` as `quante` things of `elenco` holding `byte` bytes (a row that
// stands for several, as «e altri 3 nei Dettagli», says how many, and how many
// of them are ticked in `scelte`: a row with a tick of its own says it by its tick).
void segnaRiga(QWidget* riga, const QString& elenco, std::int64_t byte = 0, std::int64_t quante = 1,
               std::optional<std::int64_t> scelte = std::nullopt);

// Marks the byte figure `riga` prints for what it adds to its headline: a
// reader then adds the rows' printed figures up against the headline's.
void segnaCifraRiga(QWidget* riga, const QString& cifra);

}  // namespace velto
