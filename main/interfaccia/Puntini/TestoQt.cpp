/*
 * Escapes the engines' bytes first and decodes the result as UTF-8 after, and builds the spoken
 * name of an action on one thing.
 */
#include "interfaccia/Puntini/TestoQt.h"

#include "piattaforma/Testo.h"

namespace velto {
namespace {

QString daUtf8(const std::string& testo) { return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())); }

}  // namespace

QString testoQt(std::string_view testo) { return daUtf8(conByteVisibili(testo)); }

QString nomeQt(std::string_view nome) { return daUtf8(senzaACapo(nome)); }

QString nomeDistintoQt(std::string_view nome) { return daUtf8(nomeSenzaEquivoci(nome)); }

QString nomeDiAzioneSu(const QString& azione, const QString& cosa) {
    if (cosa.isEmpty()) return azione;
    // "Dettagli →" loses its arrow, then the space before it, and with "fattura.com" gives
    // "Dettagli: fattura.com". A closing parenthesis ends the trimming.
    QString parole = azione.trimmed();
    while (!parole.isEmpty() && !parole.back().isLetterOrNumber() && parole.back() != u')') parole.chop(1);
    return parole.trimmed() + QStringLiteral(": ") + cosa;
}

}  // namespace velto
