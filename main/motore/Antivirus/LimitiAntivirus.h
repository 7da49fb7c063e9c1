#pragma once
// The numbers of the antivirus engine, the archive walk and the rules updater,
// in one place, each with its unit in the name.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace velto::limitiAntivirus {

// The YARA engine.
inline constexpr int attesaScansioneSecondi = 20;
// The downloaded rules' own time on one file, and how many files they may
// run out of it on before a worker reads the rest with the installed rules
// alone: a download (the user's file) never makes a scan crawl.
inline constexpr int attesaScaricateSecondi = 3;
inline constexpr int massimiFuoriTempoScaricate = 3;
// A stopped scan child has this long to write what it found and end; then it is killed.
inline constexpr std::chrono::milliseconds graziaFermataFiglio{5000};

// The preparation child (the installed texts and the download's, compiled
// once a run): the time it may take and its address space. A download of the
// updater's largest size (4 MiB of text, some 65,000 rules) compiles in a
// couple of seconds and peaks near 150 MiB; 360,000 rules, near 780 MiB. A
// text that outlasts either is given up until a new download.
inline constexpr std::chrono::minutes attesaPreparazioneRegole{10};
inline constexpr std::uint64_t memoriaMassimaPreparazioneByte = std::uint64_t{2} << 30;   // 2 GiB
// What Velto remembers of a download that costs too much (RegoleLente): the
// record's size, and how many of the download's rules it may name.
inline constexpr std::size_t massimoByteRegistroLente = 65'536;
inline constexpr std::size_t massimeRegoleLente = 32;
// The search of the download's one slow rule cuts the set in this many parts
// a round: some four rounds, four tries that time out, for 65,536 rules.
inline constexpr std::size_t partiRicercaLenta = 16;

// The file lists of a scan.
inline constexpr std::int64_t sogliaArriviByte = 10'485'760;               // 10 MiB
inline constexpr std::int64_t massimoByteDirettiDisco = 10'485'759;        // under 10 MiB
inline constexpr std::int64_t minimoByteTesta = 4;
inline constexpr std::int64_t massimoByteTesta = 209'715'200;              // 200 MiB
inline constexpr std::size_t fetteTesteFile = 2000;
// The temporary folders, per folder: this user's entries, entries read of
// anyone (other users' files are only counted, a few microseconds each), and
// folder levels below it.
inline constexpr std::int64_t massimeVociTemporanee = 20'000;
inline constexpr std::int64_t massimeVociLetteTemporanee = 1'000'000;
inline constexpr int massimaProfonditaTemporanee = 8;

// The file workers and the driver.
inline constexpr std::int64_t massimoByteEsame = 209'715'200;              // 200 MiB; "#!" scripts beyond it too
// Files up to this size are read into each worker's own buffer, larger ones
// mapped: a mapping per small file costs the whole process a flush of every
// processor's address cache when it goes.
inline constexpr std::int64_t massimoByteLettiInMemoria = 8'388'608;       // 8 MiB
inline constexpr double sogliaLentoSecondi = 0.5;
inline constexpr std::int64_t passoAvanzamentoFile = 150;
inline constexpr int lavoratoriMinimi = 4;
inline constexpr std::size_t massimoFileLenti = 16;
inline constexpr std::size_t budgetImpronte = 150;
inline constexpr std::size_t budgetImpronteTotale = 400;

// The quarantine: how long the helper may take to move an item, and the
// mode of an item in quarantine (owner read and write, nothing to run).
inline constexpr double attesaAiutanteQuarantenaSecondi = 120;
inline constexpr unsigned modoInQuarantena = 0600;

// The deep checks of a whole-disk scan.
inline constexpr double attesaLetturaSistemaSecondi = 90;
inline constexpr int massimoLavoratoriSigilli = 6;
inline constexpr std::size_t caratteriRigaShell = 90;
inline constexpr std::size_t massimoElementiLogin = 60;
// lsof run as the user, for the listening programs.
inline constexpr std::chrono::milliseconds attesaLsof{30'000};

// The configuration checks: a file of settings read whole, a tool of the
// desktop's asked for its settings, the scheduled commands shown before
// "e altri N", the certificate folders walked.
inline constexpr std::size_t massimoByteFileConfigurazione = 16u << 20;
inline constexpr std::chrono::milliseconds attesaStrumentoConfigurazione{5000};
inline constexpr std::size_t massimeRigheCron = 10;
inline constexpr std::size_t caratteriRigaCron = 90;
inline constexpr int massimaProfonditaCertificati = 4;
inline constexpr std::size_t massimiFileCertificati = 2000;

// The archive walk: per archive, shared with the archives nested in it.
inline constexpr int massimoVociArchivio = 5000;
inline constexpr std::size_t massimoByteVoce = 64u << 20;                // 67,108,864
inline constexpr std::int64_t massimoByteArchivio = 512ll << 20;         // 536,870,912
// Archives inside archives are opened down to this level (1: the archive
// itself); each level holds one entry in memory, and the shared byte budget
// above bounds them all. An archive deeper than this is left shut, and the
// walk says it was cut short.
inline constexpr int massimaProfonditaArchivio = 8;
inline constexpr std::size_t bloccoLetturaByte = 64u << 10;              // 65,536
inline constexpr std::size_t sogliaArchiviTrovati = 2000;
inline constexpr double etaMassimaArriviSecondi = 2'592'000;             // 30 days
inline constexpr std::size_t massimoNomiCifrati = 12;

// The rules updater.
inline constexpr std::size_t massimoByteRisposteApi = 8'388'608;
inline constexpr std::size_t massimoByteFileRegola = 1'048'576;
inline constexpr std::size_t massimoByteListaEstensioni = 41'943'040;
inline constexpr std::size_t massimoByteRegoleUnite = 4'194'303;
inline constexpr std::size_t minimoFileRegoleMacOS = 10;
inline constexpr std::size_t minimoEstensioniGravi = 50;
inline constexpr std::size_t massimoCaratteriNomeEstensione = 120;
inline constexpr long attesaRichiestaSecondi = 20;     // no byte for this long ends a request
inline constexpr long attesaRisorsaSecondi = 120;      // a whole request
inline constexpr long attesaScaricamentoSecondi = 150; // the caller's own wait
inline constexpr int massimoRinvii = 5;                 // redirects followed, each one checked

}  // namespace velto::limitiAntivirus
