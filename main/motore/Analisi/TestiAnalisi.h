#pragma once
// The fixed sentences of the space analysis's findings and steps, kept
// together so that a wording change is made here once.

namespace velto {

// The group of the Trash's own item: emptied, it never comes back.
inline constexpr const char* gruppoCestino = "Cestino";

// Rows of the disk map. The last holds what no named row does, so that the
// rows add up to the used space.
inline constexpr const char* nomeFilePersonali = "File personali";
inline constexpr const char* nomeAltroSulDisco = "Altro sul disco";

inline constexpr const char* passoCacheDiSistema = "Guardo le cache di sistema";
inline constexpr const char* inizioTitoloTemporanei = "File temporanei vecchi del sistema e delle app (";
inline constexpr const char* perdiTemporaneiVecchi =
    "Niente: sono avanzi di lavori già finiti. Il sistema stesso li toglierebbe al prossimo riavvio.";
inline constexpr const char* notaPasswordCacheDiSistema =
    "Le apre solo l'amministratore: le peso e le svuoto quando dai la password di amministratore. ";
inline constexpr const char* perdiCacheDiSistema =
    "Niente di tuo: il sistema le ricrea. Per qualche minuto qualche icona può sembrare generica, e il primo "
    "resoconto di un crash ci mette un po' di più.";
inline constexpr const char* perdiCacheServizi =
    "Niente di tuo: il sistema le ricrea. Per qualche ora il computer lavora un po' di più per rifarle.";
inline constexpr const char* spiegaCacheBrowser = "Cache del browser: copie delle pagine già viste per aprirle prima.";
inline constexpr const char* perdiCacheBrowser =
    "Niente di tuo: il browser la ricrea, e le pagine si aprono un po' più lente la prima volta.";
inline constexpr const char* titoloMiniature = "Miniature dei file";
inline constexpr const char* spiegaMiniature = "Le anteprime di immagini e video che il desktop crea per mostrare le cartelle.";
inline constexpr const char* perdiMiniature = "Niente di tuo: il desktop le ricrea quando riapri le cartelle.";
inline constexpr const char* notaModelliScaricati = "Modelli di intelligenza artificiale scaricati per usarli sul computer.";
inline constexpr const char* notaCopiaDispositivo = "Copia completa di un iPhone o iPad fatta sul computer.";
inline constexpr const char* scaricatiSulComputer =
    " scaricati sul computer. Si alleggeriscono dalla sua app (tasto destro › Rimuovi download), restano nel cloud.";
inline constexpr const char* notaICloudNonAperti =
    "File di iCloud Drive scaricati sul computer e non aperti da almeno due settimane.";
inline constexpr const char* perdiICloud =
    "Restano in iCloud: li tolgo solo dal computer. Quando li riapri si riscaricano (serve la rete); intanto non "
    "li hai senza internet.";
inline constexpr const char* notaChatTrovata =
    "Foto, video, audio e documenti di questa chat salvati sul computer. I messaggi restano.";
inline constexpr const char* notaChatPersa =
    "Non è più fra le tue chat di WhatsApp (forse l'hai cancellata), ma le sue foto e i suoi video "
    "sono rimasti sul computer.";

}  // namespace velto
