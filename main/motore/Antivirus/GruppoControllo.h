#pragma once
// The group a check row belongs to. Code picks rows by this name; the text a
// group shows (and crosses the scan's wire as) comes from testoGruppo.
namespace velto {

enum class GruppoControllo {
    app,
    serviziAllAvvio,
    nascondigli,
    configurazioni,
    fileScaricati,
    impronteInRete,
    nonControllato,
    file,
    archivi,
    permessiPrivacy,
    firmeProfonde,
    tuttoIlDisco,
    rete,
    elementiDiLogin,
    chiSiInstalla,
    estensioni,   // the last: the tests walk every group up to it
};

}  // namespace velto
