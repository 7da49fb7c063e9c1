/*
 * Writes counts and list names onto widgets as dynamic properties. Titles, list containers and
 * rows use separate property names, and a list's name is what ties them together. Null widgets are
 * ignored.
 */
#include "interfaccia/Puntini/ContoInPagina.h"

#include <QStringList>
#include <QVariant>

namespace velto {

// The marks are written together so none survives from an earlier claim; an invalid QVariant
// removes a dynamic property. An empty figure counts as none.
void segnaTitolo(QWidget* titolo, const std::optional<ContoDelTitolo>& conto) {
    if (!titolo) return;
    titolo->setProperty(segnoTitoloElenco, conto ? QVariant(conto->elenco) : QVariant());
    titolo->setProperty(segnoTitoloQuanti, conto ? QVariant(qlonglong(conto->quanti)) : QVariant());
    titolo->setProperty(segnoTitoloInByte, conto ? QVariant(conto->inByte) : QVariant());
    titolo->setProperty(segnoTitoloSoloScelti, conto ? QVariant(conto->soloScelti) : QVariant());
    titolo->setProperty(segnoTitoloCifra, conto && !conto->cifra.isEmpty() ? QVariant(conto->cifra) : QVariant());
}

void segnaElenco(QWidget* elenco, const QString& nome) {
    if (!elenco) return;
    // A property not yet set reads as an empty list, and a name already there is not added twice.
    QStringList nomi = elenco->property(segnoElenco).toStringList();
    if (!nomi.contains(nome)) nomi.push_back(nome);
    elenco->setProperty(segnoElenco, nomi);
}

void segnaRiga(QWidget* riga, const QString& elenco, std::int64_t byte, std::int64_t quante,
               std::optional<std::int64_t> scelte) {
    if (!riga) return;
    // No value removes the mark, which keeps "not stated" apart from a stated 0.
    riga->setProperty(segnoRigaScelte, scelte ? QVariant(qlonglong(*scelte)) : QVariant());
    riga->setProperty(segnoRigaElenco, elenco);
    riga->setProperty(segnoRigaQuante, qlonglong(quante));
    riga->setProperty(segnoRigaByte, qlonglong(byte));
}

void segnaCifraRiga(QWidget* riga, const QString& cifra) {
    if (riga) riga->setProperty(segnoRigaCifra, cifra);
}

}  // namespace velto
