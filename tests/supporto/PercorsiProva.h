#pragma once
// Where the build put the programs and the data that the tests start or read.
// The paths live in one generated source, not in every test's compile line, so
// a clone in another folder rebuilds one object and the compiler cache serves
// the rest. Every test source sees this header (the build includes it).
namespace velto::prova::percorsi {

extern const char* const eseguibileProva;      // the product's entry on a fixture root
extern const char* const eseguibileProdotto;   // the product itself
extern const char* const programmaAnalisi;     // the product's program of the space children
extern const char* const catturaSchermo;
extern const char* const cartellaDatiProve;
extern const char* const spazzaturaAIProva;
extern const char* const restiProva;
extern const char* const monitorProva;         // the monitor's snapshot as JSON
extern const char* const aiutanteProva;
extern const char* const aiutanteProdotto;
extern const char* const cartellaAiutante;

}  // namespace velto::prova::percorsi

#define VELTO_ESEGUIBILE_PROVA (::velto::prova::percorsi::eseguibileProva)
#define VELTO_ESEGUIBILE_PRODOTTO (::velto::prova::percorsi::eseguibileProdotto)
#define VELTO_PROGRAMMA_ANALISI (::velto::prova::percorsi::programmaAnalisi)
#define VELTO_CATTURA_SCHERMO (::velto::prova::percorsi::catturaSchermo)
#define VELTO_CARTELLA_DATI_PROVE (::velto::prova::percorsi::cartellaDatiProve)
#define VELTO_SPAZZATURA_AI_PROVA (::velto::prova::percorsi::spazzaturaAIProva)
#define VELTO_RESTI_PROVA (::velto::prova::percorsi::restiProva)
#define VELTO_MONITOR_PROVA (::velto::prova::percorsi::monitorProva)
#define VELTO_AIUTANTE_PROVA (::velto::prova::percorsi::aiutanteProva)
#define VELTO_AIUTANTE_PRODOTTO (::velto::prova::percorsi::aiutanteProdotto)
#define VELTO_CARTELLA_AIUTANTE (::velto::prova::percorsi::cartellaAiutante)
